// Where the phone's landscape picture sits in the game's window: as large as the window allows
// while keeping the phone's shape, centred, with black bars round it. The same layout serves
// the presents, the mouse and the keys' gestures, so a pixel is touched where it is seen.
#pragma once

namespace standin {

struct Letterbox {
    int windowWidth = 0;
    int windowHeight = 0;
    int landscapeWidth = 0;  // the phone's picture, in its own pixels
    int landscapeHeight = 0;
    int left = 0;            // the picture's top-left corner in the window
    int top = 0;
    int pictureWidth = 0;    // its size in window pixels; 0 when there is no room at all
    int pictureHeight = 0;

    bool HasPicture() const { return pictureWidth > 0 && pictureHeight > 0; }
    // Window pixels per landscape pixel, across and down (equal but for the rounding of the
    // picture's size to whole pixels).
    double ScaleX() const { return landscapeWidth > 0 ? double(pictureWidth) / landscapeWidth : 0; }
    double ScaleY() const { return landscapeHeight > 0 ? double(pictureHeight) / landscapeHeight : 0; }
    // The whole number of window pixels per landscape pixel, or 0 when the scale has a fraction:
    // then each landscape pixel covers a whole block and the picture is an exact copy.
    int WholeScale() const;
};

// The largest picture of the landscape's shape that fits the window, centred (an odd leftover
// pixel goes to the right and bottom bars). Its longer fitting side fills the window; the
// other is rounded to the nearest whole pixel.
Letterbox FitLetterbox(int landscapeWidth, int landscapeHeight, int windowWidth, int windowHeight);

// The landscape pixel under a window pixel. A point in the bars or outside the window maps to
// the nearest pixel on the picture's edge; the result says whether it lay on the picture.
bool WindowToLandscape(const Letterbox& box, int wx, int wy, int& lx, int& ly);

// The first window pixel (top left) that shows a landscape pixel; WindowToLandscape takes it
// back to the same landscape pixel whenever the picture is at least the landscape's size.
void LandscapeToWindow(const Letterbox& box, int lx, int ly, int& wx, int& wy);

}  // namespace standin
