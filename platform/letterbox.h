// Where the phone's landscape picture sits in the game's window: scaled by a whole number so
// that nearest filtering copies every pixel exactly, centred, with black bars round it. The
// same layout serves both presents and the mouse, so a pixel is touched where it is seen.
#pragma once

namespace standin {

struct Letterbox {
    int windowWidth = 0;
    int windowHeight = 0;
    int scale = 0;           // window pixels per landscape pixel; 0 when the picture cannot fit
    int left = 0;            // the picture's top-left corner in the window
    int top = 0;
    int pictureWidth = 0;    // landscape size times the scale
    int pictureHeight = 0;
};

// The largest whole scale at which a landscape picture fits the window, centred (an odd
// leftover pixel goes to the right and bottom bars). A window smaller than the picture itself
// gives scale 0 and no picture.
Letterbox FitLetterbox(int landscapeWidth, int landscapeHeight, int windowWidth, int windowHeight);

// The window at exactly the picture's size: no bars.
Letterbox ExactLetterbox(int landscapeWidth, int landscapeHeight, int scale);

// The landscape pixel under a window pixel. A point in the bars or outside the window maps to
// the nearest pixel on the picture's edge; the result says whether it lay on the picture.
bool WindowToLandscape(const Letterbox& box, int wx, int wy, int& lx, int& ly);

}  // namespace standin
