/*
 * Age drives the effect: Start resets it, Update adds each time step to it, and CurrentAlpha turns
 * it into the opacity Draw hands to the renderer; Start leaves the fades as they were, so SetFades
 * comes last when its envelope should set the lifetime.
 */
#include "engine/sprite_effect.h"

#include "engine/renderer.h"

void SpriteEffect::Start(float x_, float y_, float w, float h, float lifetime_, uint32_t colour_,
                         float alpha_) {
    x = x_;
    y = y_;
    width = w;
    height = h;
    lifetime = lifetime_;
    colour = colour_;
    alpha = alpha_;
    age = 0;
    finished = false;
}

void SpriteEffect::SetFades(float fadeIn_, float hold_, float fadeOut_) {
    fadeIn = fadeIn_;
    hold = hold_;
    fadeOut = fadeOut_;
    lifetime = fadeIn + hold + fadeOut;
}

float SpriteEffect::CurrentAlpha() const {
    if (fadeIn <= 0 && hold <= 0 && fadeOut <= 0) {
        return lifetime > 0 ? alpha * (lifetime - age) / lifetime : alpha;
    }
    // With fades of 1, 2 and 1, age 0.25 gives 0.25, age 2 gives 1 and age 3.5 gives 1 - 0.5 / 1 =
    // 0.5; alpha plays no part in the envelope.
    if (age < fadeIn) return age / fadeIn;
    if (age < fadeIn + hold) return 1.0f;
    // A Start after SetFades may have lengthened the life past an envelope without a fade-out.
    if (age < lifetime && fadeOut > 0) return 1.0f - (age - fadeIn - hold) / fadeOut;
    return 0;
}

bool SpriteEffect::Update(float dt) {
    age += dt;
    if (lifetime > 0 && age > lifetime) {
        finished = true;
        return true;
    }
    return false;
}

void SpriteEffect::Draw(Renderer& r) {
    if (finished || hidden) return;
    const float halfW = scale * width / 2, halfH = scale * height / 2;
    r.BindTexture(texture);
    r.Set2DMode(true, false);
    r.DrawQuad2D(x - halfW, y - halfH, x + halfW, y + halfH, colour, CurrentAlpha(), 0, 0, 0, 1, 1);
    r.Set2DMode(false, false);
    if (texture) r.BindTexture(nullptr);
}
