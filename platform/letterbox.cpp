#include "platform/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace standin {
namespace {

// Floor division: a point a few pixels left of the picture is left of its first column, not
// in it, however the window's coordinates were rounded.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int Letterbox::WholeScale() const {
    if (!HasPicture() || pictureWidth % landscapeWidth != 0) return 0;
    const int s = pictureWidth / landscapeWidth;
    return pictureHeight == s * landscapeHeight ? s : 0;
}

Letterbox FitLetterbox(int landscapeWidth, int landscapeHeight, int windowWidth, int windowHeight) {
    Letterbox box;
    box.windowWidth = windowWidth;
    box.windowHeight = windowHeight;
    box.landscapeWidth = landscapeWidth;
    box.landscapeHeight = landscapeHeight;
    if (landscapeWidth <= 0 || landscapeHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return box;
    const int64_t lw = landscapeWidth, lh = landscapeHeight, ww = windowWidth, wh = windowHeight;
    if (ww * lh <= wh * lw) {
        // The width is what limits it: the picture spans the window, bars above and below.
        box.pictureWidth = windowWidth;
        box.pictureHeight = int(std::min(wh, (2 * ww * lh + lw) / (2 * lw)));
    } else {
        box.pictureHeight = windowHeight;
        box.pictureWidth = int(std::min(ww, (2 * wh * lw + lh) / (2 * lh)));
    }
    if (!box.HasPicture()) {
        box.pictureWidth = box.pictureHeight = 0;
        return box;
    }
    box.left = (windowWidth - box.pictureWidth) / 2;
    box.top = (windowHeight - box.pictureHeight) / 2;
    return box;
}

bool WindowToLandscape(const Letterbox& box, int wx, int wy, int& lx, int& ly) {
    lx = ly = 0;
    if (!box.HasPicture()) return false;
    const int64_t x = FloorDiv(int64_t(wx - box.left) * box.landscapeWidth, box.pictureWidth);
    const int64_t y = FloorDiv(int64_t(wy - box.top) * box.landscapeHeight, box.pictureHeight);
    lx = int(std::clamp<int64_t>(x, 0, box.landscapeWidth - 1));
    ly = int(std::clamp<int64_t>(y, 0, box.landscapeHeight - 1));
    return x == lx && y == ly;
}

void LandscapeToWindow(const Letterbox& box, int lx, int ly, int& wx, int& wy) {
    wx = box.left;
    wy = box.top;
    if (!box.HasPicture()) return;
    // The smallest window pixel whose left edge lies at or right of the landscape pixel's.
    wx = box.left + int((int64_t(lx) * box.pictureWidth + box.landscapeWidth - 1) / box.landscapeWidth);
    wy = box.top + int((int64_t(ly) * box.pictureHeight + box.landscapeHeight - 1) / box.landscapeHeight);
}

}  // namespace standin
