#pragma once

#include <QLabel>

// A one-line, left-aligned label without border, painted opaque in the colour of its parent
// (the button face on a panel) with black text. It takes no focus.
class TStaticText : public QLabel {
    Q_OBJECT
public:
    explicit TStaticText(const QString& caption, QWidget* parent = nullptr);
};
