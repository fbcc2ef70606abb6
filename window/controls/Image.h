#pragma once

#include <QPixmap>
#include <QWidget>

// Draws one picture with its top-left corner at the control's, at the picture's own pixel size
// whatever the screen's scale: not stretched, not centred. Takes no input and never the focus.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
