/*
 * Works out how the landscape picture sits in the window and maps window points back through the
 * same numbers. FitLetterbox computes the layout once, and WindowToLandscape inverts it from the
 * stored corner and scale. A layout with scale 0 marks no picture, and the mapping refuses it
 * before dividing.
 */
#include "platform/letterbox.h"

#include <algorithm>

namespace standin {
namespace {

// Floor division: a point a few pixels left of the picture is left of its first column, not
// in it, however the window's coordinates were rounded.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

Letterbox FitLetterbox(int landscapeWidth, int landscapeHeight, int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    if (landscapeWidth <= 0 || landscapeHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return box;
    // Whole division drops the remainder, and the tighter side decides: 480 x 320 in a 1000 x 700
    // window gives min(2, 2) = 2, so a 960 x 640 picture at (20, 30).
    box.scale = std::min(windowWidth / landscapeWidth, windowHeight / landscapeHeight);
    if (box.scale < 1) {
        box.scale = 0;
        return box;
    }
    box.pictureWidth = landscapeWidth * box.scale;
    box.pictureHeight = landscapeHeight * box.scale;
    box.left = (windowWidth - box.pictureWidth) / 2;
    box.top = (windowHeight - box.pictureHeight) / 2;
    return box;
}

Letterbox ExactLetterbox(int landscapeWidth, int landscapeHeight, int scale) {
    return FitLetterbox(landscapeWidth, landscapeHeight, landscapeWidth * scale, landscapeHeight * scale);
}

bool WindowToLandscape(const Letterbox& box, int wx, int wy, int& lx, int& ly) {
    lx = ly = 0;
    if (box.scale < 1) return false;
    const int maxX = box.pictureWidth / box.scale - 1, maxY = box.pictureHeight / box.scale - 1;
    // With left 20 and scale 2, wx 19 gives column -1, which clamps to 0 and so returns false.
    const int x = FloorDiv(wx - box.left, box.scale), y = FloorDiv(wy - box.top, box.scale);
    lx = std::clamp(x, 0, maxX);
    ly = std::clamp(y, 0, maxY);
    return x == lx && y == ly;
}

}  // namespace standin
