// A HUD bar: a filled part for the value, an optional soft highlight over the whole bar and a
// thin border, drawn in landscape pixels with normal alpha blending. It can follow the screen
// shake. The bar owns nothing; its highlight picture comes from the renderer's cache.
#pragma once

#include <cstdint>

class Renderer;

class ProgressBar {
public:
    // Also empties the bar.
    void Setup(float x, float y, float width, float height, uint32_t fillColour, float fillAlpha,
               uint32_t borderColour, float borderWidth, bool highlight, bool vertical);
    // Clamped to [0, 1].
    void SetValue(float v);
    // alpha scales the whole bar. A vertical bar fills upward from its bottom edge.
    virtual void Draw(Renderer& r, float alpha);

    float x = 0;
    float y = 0;
    float width = 100;
    float height = 10;
    float fillAlpha = 1.0f;
    uint32_t fillColour = 0xFF0000;
    uint32_t borderColour = 0x555555;
    float borderWidth = 1.0f;
    bool highlight = true;
    float value = 0;
    bool hidden = false;
    bool vertical = false;
    bool followsShake = false;
};
