// The OpenGL half of the present: the device surface turned upright and scaled by the plan's
// filter, into the window or into an offscreen picture that the software present reads back.
// Every call leaves OpenGL's state and bindings as it found them.
#pragma once

#include "platform/letterbox.h"

namespace standin {

class GlPresent {
public:
    // The surface's texture and its size in texels (portrait), and the whole multiple of the
    // phone's pixels it is drawn at.
    void SetSurface(unsigned texture, int width, int height, int scale);

    // Into the window's own framebuffer, the bars black.
    void ToWindow(const Letterbox& box);
    // Into an offscreen framebuffer of exactly the picture's size, whose rows read back top
    // row first; returns it, or 0 when it cannot be made.
    unsigned ToPicture(const Letterbox& box);

private:
    struct Target {
        unsigned framebuffer = 0;
        unsigned texture = 0;
        int width = 0;
        int height = 0;
        bool Ensure(int w, int h);
    };
    void Draw(const Letterbox& box, unsigned framebuffer, bool window);

    unsigned surface_ = 0;
    int surfaceWidth_ = 0, surfaceHeight_ = 0, surfaceScale_ = 1;
    Target blocks_;   // the surface enlarged by whole pixels, upright, before the last step
    Target picture_;
};

}  // namespace standin
