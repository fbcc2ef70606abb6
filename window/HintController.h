#pragma once

#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

// How long the pointer rests on a control before its hint shows, and how long the hint stays up.
struct HintTimes {
    int restMs = 500;
    int shownMs = 2500;
};

// Shows the hint texts of controls: a hint comes up in a small hint window just below the
// pointer once the pointer has rested on its control for the rest time while the control's window
// is the active window, and goes away after the shown time or as soon as the pointer leaves the
// control. It comes up once per stay: only a new entry into the control shows it again. Controls
// without a hint text show nothing, and Qt's own tooltips of the watched controls are suppressed.
//
// Qt's own tooltips (QToolTip::showText with a display time, the wake-up delay from the style)
// would give all of this but one rule: a tooltip stays some 300 ms after the pointer has left its
// control, while a hint goes at once.
class HintController : public QObject {
public:
    explicit HintController(QObject* parent = nullptr, HintTimes times = {});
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
