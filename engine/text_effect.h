// A timed, fading line of text for the scene graph: a SpriteEffect whose position (pixels),
// colour, lifetime and fades it reuses, with its height as the text size (a fraction of the
// landscape height). It keeps its own copy of the text; the font is not owned.
#pragma once

#include "engine/font.h"
#include "engine/sprite_effect.h"

#include <cstdint>

class TextEffect : public SpriteEffect {
public:
    static constexpr int kTextCapacity = 512;  // with the terminator

    // Copies at most kTextCapacity - 1 characters of text (a null text is empty).
    void SetText(const char* text, Font* font);
    void Draw(Renderer& r) override;

    Font* font = nullptr;
    int32_t alignment = 2;  // TextDesc's horizontalAlign
    char text[kTextCapacity] = {};

private:
    // Reused by every draw, so the string keeps its capacity and drawing allocates nothing.
    TextDesc desc_;
};
