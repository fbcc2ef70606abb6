#pragma once

#include <QWidget>

// A container filled with the button face colour inside a raised bevel one pixel wide. It
// takes no focus; hiding it takes the focus away from the control inside it, leaving the window
// with no focused control, as a classic form does. Screen readers see a pane (GroupAccessible).
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
