#pragma once

#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

// Shows the hint texts of controls: a hint comes up in a small hint window just below the
// pointer once the pointer has rested on its control for restPause while the control's window is
// the active window, and goes away after showPause or as soon as the pointer leaves the control.
// It comes up once per stay: only a new entry into the control shows it again. Controls without a
// hint text show nothing, and Qt's own tooltips of the watched controls are suppressed.
class HintController : public QObject {
public:
    static constexpr int restPause = 500;  // ms the pointer rests before the hint shows
    static constexpr int showPause = 2500; // ms the hint stays up

    explicit HintController(QObject* parent = nullptr);
    ~HintController() override;

    // Gives control the hint text; an empty text takes its hint away.
    void SetHint(QWidget* control, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Enter(QWidget* control, QPoint globalPos);
    void Leave();
    void Show();
    void Hide();

    QHash<const QObject*, QString> hints_;
    QPointer<QWidget> current_; // the watched control under the pointer
    QPoint pointer_;            // the pointer's last global position on it
    bool shown_ = false;        // the hint came up during this stay
    QTimer rest_;
    QTimer expiry_;
    QLabel hintWindow_;
};
