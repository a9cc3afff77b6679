// A timed 2D sprite in landscape pixels: invisible until Start, then drawn centred on its
// position with a linear fade over its lifetime or an optional fade-in / hold / fade-out
// envelope. With a lifetime it reports itself finished once that has passed, so the scene
// graph holding it deletes it; without one (lifetime 0 or less) it lives until its owner ends
// it. The texture belongs to the renderer's cache.
#pragma once

#include "engine/scene_object.h"

#include <cstdint>

class Texture;

class SpriteEffect : public SceneObject2D {
public:
    void Start(float x, float y, float w, float h, float lifetime, uint32_t colour, float alpha);
    // The envelope also sets the lifetime to its whole length.
    void SetFades(float fadeIn, float hold, float fadeOut);
    float CurrentAlpha() const;

    bool Update(float dt) override;
    void Draw(Renderer& r) override;

    float width = 0.25f;
    float height = 0.25f;
    float alpha = 1.0f;  // replaced by Start before the sprite is ever drawn
    float lifetime = -1.0f;
    float age = 0;
    bool finished = true;
    bool hidden = false;
    uint32_t colour = 0xFFFFFF;
    float scale = 1.0f;
    Texture* texture = nullptr;
    float fadeIn = 0;
    float hold = 0;
    float fadeOut = 0;
};
