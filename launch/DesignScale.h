#pragma once

// The screen density rule: sizes of the window at 96 dots per inch, where the window font's text
// height is 13 pixels, turned into sizes for the font's actual text height: each multiplied by
// height / 13 and rounded to the nearest integer, unchanged where the height is 13.
class Scale {
public:
    static constexpr int kDesignTextHeight = 13;

    explicit Scale(int textHeight = kDesignTextHeight) : textHeight_(textHeight) {}
    int operator()(int pixels) const;
    int TextHeight() const { return textHeight_; }

private:
    int textHeight_;
};
