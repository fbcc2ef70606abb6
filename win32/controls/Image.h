#pragma once

#include <windows.h>

// A picture drawn on its parent's own surface (TImage): its top-left corner at the control's
// top-left corner, at the picture's own size, cut off where the control is smaller. It takes no
// input and never the focus, so it has no window of its own.
class TImage {
public:
    TImage() = default;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;
    ~TImage();

    // Takes the bitmap resource `name` of the program as the picture.
    void LoadPicture(HINSTANCE instance, const char* name);
    void SetBounds(const RECT& bounds) { bounds_ = bounds; }
    const RECT& Bounds() const { return bounds_; }
    SIZE PictureSize() const;

    // Draws the picture into `dc`, whose origin is the parent's.
    void Paint(HDC dc) const;

private:
    HBITMAP picture_ = nullptr;
    RECT bounds_{};
};
