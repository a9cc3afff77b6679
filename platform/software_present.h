// Showing the device surface without a graphics card: Mesa's software rasterizer spends as
// much time filling the scaled-up landscape window as the game spends drawing its frame, so on
// X11 the processor turns and scales the surface itself and puts it into the window, a third
// of the cost. With a graphics card the ordinary textured present stays cheaper and is used.
#pragma once

#include "platform/letterbox.h"

#include <cstdint>
#include <vector>

namespace standin {

class SoftwarePresent {
public:
    // True when the window is an X11 window that this path can fill and OpenGL draws in
    // software; otherwise the caller presents through OpenGL. Called again whenever the
    // window changes its layout (the full screen and back); the old buffers are let go.
    bool Start(int surfaceWidth, int surfaceHeight, const Letterbox& box);
    bool Active() const { return active_; }
    // Reads the surface from the framebuffer and shows it, turned and scaled, in the window's
    // picture area, the bars round it black.
    void Present(unsigned framebuffer);

private:
    void Release();

    bool active_ = false;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    Letterbox box_;
    void* display_ = nullptr;
    unsigned long window_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;
    std::vector<uint32_t> surface_;
    std::vector<uint32_t> picture_;
};

}  // namespace standin
