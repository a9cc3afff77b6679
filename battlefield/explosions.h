// Area effects, three separate objects placed together: an invisible growing blast that acts
// once on each object its front reaches, a fading wire sphere and a screen-space glow.
#pragma once

#include "battlefield/objects.h"
#include "engine/sprite_effect.h"

#include <cstdint>
#include <vector>

// A blast in the scene's objects list: its radius (the inherited size) grows from start to end
// over its duration, which is also its lifetime; it draws nothing.
class Explosion : public GameObject {
public:
    // ownerId 0, or an owner that has gone, makes the blast the player's.
    Explosion(Game* game, uint32_t ownerId);

    // Also starts the lifetime at the duration.
    void Setup(const Vector3& position, float startRadius, float endRadius, float duration,
               float damage);
    // Grows, then acts on each object newly reached, then the object update.
    bool Update(float dt) override;

    // What the blast does to one damageable object it reaches.
    virtual void Apply(GameObject* object);

    uint32_t ownerId;
    float startRadius = 0;
    float endRadius = 10.0f;
    float damage = 50.0f;
    float duration = 1.0f;
    // Ids, not pointers, of the objects already reached (the blast's own among them): an
    // object deleted while the blast grows could otherwise hand its address to a newcomer,
    // which the blast would then skip.
    std::vector<uint32_t> affected;
};

// The EMP's blast: stuns instead of damaging.
class EMP : public Explosion {
public:
    EMP(Game* game_, uint32_t owner) : Explosion(game_, owner) {}
    void Apply(GameObject* object) override;
};

// The nuke's blast: marks each object it reaches as nuked this frame, then damages it.
class NukeExplosion : public Explosion {
public:
    NukeExplosion(Game* game_, uint32_t owner) : Explosion(game_, owner) {}
    void Apply(GameObject* object) override;
};

// A wire-frame sphere of latitude rings that grows and fades linearly; an overlay, never
// found by the scene's queries. Uses the inherited color and, as its radius, size.
class ExplosionSphere : public GameObject {
public:
    explicit ExplosionSphere(Game* game_) : GameObject(game_) {}

    // Also starts the lifetime at the duration.
    void Setup(const Vector3& position, float startRadius, float endRadius, float duration,
               uint32_t colour, float lineWidth, float opacity);
    void SetShrink(float s) { shrink = s; }
    // Both keep the whole part of the value.
    void SetMaxRings(float n) { maxRings = int32_t(n); }
    void SetDivisions(float n) { divisions = int32_t(n); }

    bool Update(float dt) override;
    void Draw(Renderer& r) override;

    float startRadius = 0;
    float endRadius = 10.0f;
    float duration = 1.0f;
    float lineWidth = 2.0f;
    float opacity = 1.0f;  // at the start; falls to 0 over the duration
    float shrink = 0;      // each ring's radius is the previous one's times (1 - shrink)
    int32_t divisions = 5;  // latitude steps per quarter circle
    int32_t maxRings = 0;   // 0 or less: no limit
};

// A glow sprite that follows a world point on the screen and shrinks with distance; reaches
// the game's camera through the process-wide game pointer.
class ExplosionGlow : public SpriteEffect {
public:
    ExplosionGlow() = default;

    // Full glows use "explosion_full.png"; half glows "explosion_half.png", lowered by 2.
    void Setup(const Vector3& position, bool full, float startSize, float endSize, float duration,
               uint32_t colour);
    bool Update(float dt) override;
    void Draw(Renderer& r) override;

    Vector3 worldPosition;
    bool fullSize = false;
    float startSize = 0;
    float endSize = 0;
    float baseScale = 1.0f;  // always 1
};
