#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <vector>

// What a test saw of one message box.
struct SeenMessageBox {
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    const QWidget* owner = nullptr; // the box's parent when it came up; only to compare with
};

// While it exists, records every modal message box that comes up and presses its OK button (or,
// on a box without one, ends it), so that a test can trigger errors and then look at the boxes.
// It looks for boxes from a timer, which runs inside the box's own event loop.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();

    const std::vector<SeenMessageBox>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }

private:
    void Look();

    QTimer timer_;
    std::vector<SeenMessageBox> boxes_;
};
