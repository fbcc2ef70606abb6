/*
 * Holds one bitmap from loading to destruction and copies it, unscaled, onto the device context
 * that the parent hands to Paint.
 */
#include "win32/controls/Image.h"

#include "launch/Exception.h"

#include <algorithm>

TImage::~TImage() {
    if (picture_) {
        DeleteObject(picture_);
    }
}

void TImage::LoadPicture(HINSTANCE instance, const char* name) {
    picture_ =
        static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!picture_) {
        throw Exception("The background picture cannot be read");
    }
}

SIZE TImage::PictureSize() const {
    BITMAP info{};
    if (!picture_ || !GetObjectA(picture_, sizeof info, &info)) {
        return SIZE{0, 0};
    }
    return SIZE{info.bmWidth, info.bmHeight};
}

void TImage::Paint(HDC dc) const {
    if (!picture_) {
        return;
    }
    const SIZE size = PictureSize();
    // Each axis takes the smaller of picture and control: a picture 300 wide in a control 200 wide
    // shows its left 200 columns.
    const int width = std::min<int>(size.cx, bounds_.right - bounds_.left);
    const int height = std::min<int>(size.cy, bounds_.bottom - bounds_.top);
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, picture_);
    BitBlt(dc, bounds_.left, bounds_.top, width, height, source, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before that context is deleted.
    SelectObject(source, old);
    DeleteDC(source);
}
