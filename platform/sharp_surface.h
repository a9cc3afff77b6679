// The device surface: an offscreen framebuffer that stands for the phone's framebuffer 0, at
// the phone's size or at a whole multiple of it. At a multiple k the game still draws in the
// phone's pixels: its viewport is multiplied by k, and so are its line widths and point sizes,
// so that lines keep their thickness on the picture and are drawn k times as finely. Pictures
// and text, enlarged from their textures, are filtered smoothly there.
#pragma once

namespace standin {

class DeviceSurface {
public:
    // The phone's portrait size in pixels; false when OpenGL cannot draw offscreen.
    bool Create(int width, int height);
    // The largest multiple that this OpenGL can draw at with the lines' thickness kept.
    int ScaleLimit() const { return scaleLimit_; }
    // Changes the multiple (clamped to 1..ScaleLimit). The framebuffer keeps its name, so a
    // game that has it bound goes on drawing into it; what it held is lost.
    void SetScale(int scale);
    // The game's textures, from now on: the phone's sharp ones (nearest filtering) are
    // enlarged smoothly too.
    void SmoothAllTextures(bool on) { smoothAll_ = on; }
    bool SmoothAllTextures() const { return smoothAll_; }

    unsigned Framebuffer() const { return framebuffer_; }
    unsigned Texture() const { return colour_; }
    int Scale() const { return scale_; }
    int Width() const { return width_ * scale_; }   // in texels
    int Height() const { return height_ * scale_; }

    // Sets OpenGL's viewport, line width and point size again from what the game last asked
    // for (a change of window may have touched them).
    void Reapply();

    // The game's state in the phone's pixels, multiplied out on the way to OpenGL.
    void Viewport(int x, int y, int w, int h);
    void LineWidth(float width);
    void PointSize(float size);

private:
    void Allocate();

    int width_ = 0, height_ = 0;
    int scale_ = 1;
    int scaleLimit_ = 1;
    bool smoothAll_ = false;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
    bool viewportSet_ = false;
    float lineWidth_ = 1, pointSize_ = 1;
};

DeviceSurface& TheDeviceSurface();

// The viewport as given, for the stand-in's own drawing.
void RealViewport(int x, int y, int w, int h);

}  // namespace standin
