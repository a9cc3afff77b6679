/*
 * Draws the bar in layers, fill first, then highlight, then border, so that each lies over the one
 * before. The shake is added to local copies, never to the stored position. Drawing leaves the
 * renderer in 2D mode with normal blending and no texture bound.
 */
#include "engine/progress_bar.h"

#include "engine/camera.h"
#include "engine/renderer.h"

#include <string>

void ProgressBar::Setup(float x_, float y_, float width_, float height_, uint32_t fillColour_,
                        float fillAlpha_, uint32_t borderColour_, float borderWidth_,
                        bool highlight_, bool vertical_) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    fillColour = fillColour_;
    fillAlpha = fillAlpha_;
    borderColour = borderColour_;
    borderWidth = borderWidth_;
    highlight = highlight_;
    vertical = vertical_;
    value = 0;
}

void ProgressBar::SetValue(float v) {
    // Written so that a NaN reading ends up as an empty bar.
    value = v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
}

void ProgressBar::Draw(Renderer& r, float a) {
    if (hidden) return;
    // Made once: a name built per frame would allocate.
    static const std::string kHighlightName = "progressbar_highlight.png";

    float left = x, top = y;
    if (followsShake) {
        left += g_shakeOffset[0] * g_shakeScale;
        top += g_shakeOffset[1] * g_shakeScale;
    }
    const float right = left + width, bottom = top + height;
    r.Set2DMode(true, false);
    r.BindTexture(nullptr);
    r.SetAlphaBlend(true);

    // y grows downward, so a vertical fill is measured back from the bottom: height 10 and value
    // 0.25 give a quad from top + 7.5 to bottom.
    if (vertical) {
        r.DrawQuad2D(left, bottom - height * value, right, bottom, fillColour, a * fillAlpha, 0, 0,
                     0, 1, 1);
    } else {
        r.DrawQuad2D(left, top, left + width * value, bottom, fillColour, a * fillAlpha, 0, 0, 0,
                     1, 1);
    }

    if (highlight) {
        // GetTexture binds only when it first loads, so the picture is bound here on every draw.
        // With height 10 it spans top + 2 to top + 7.
        r.BindTexture(r.GetTexture(kHighlightName, false, true));
        r.DrawQuad2D(left + 2, top + 2, right - 2, top + 2 + height / 2, 0xFFFFFF, a * 0.3f, 0, 0,
                     0, 1, 1);
        // The border lines pass no texture coordinates, so a texture left on would tint them.
        r.BindTexture(nullptr);
    }

    if (borderWidth > 0) {
        r.DisableLineSmoothing();
        r.DrawLine2D(left, top, right, top, borderWidth, borderColour, a);
        r.DrawLine2D(left, bottom, right, bottom, borderWidth, borderColour, a);
        // The extra half pixel closes the bottom-left corner.
        r.DrawLine2D(left, top, left, bottom + 0.5f, borderWidth, borderColour, a);
        r.DrawLine2D(right, top, right, bottom, borderWidth, borderColour, a);
    }
}
