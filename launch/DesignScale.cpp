/*
 * Multiplies as double before dividing, so 21 pixels at text height 16 give 26.
 */
#include "launch/DesignScale.h"

#include <cmath>

int Scale::operator()(int pixels) const {
    if (textHeight_ == kDesignTextHeight) {
        return pixels;
    }
    return static_cast<int>(
        std::lround(static_cast<double>(pixels) * textHeight_ / kDesignTextHeight));
}
