#include "battlefield/explosions.h"

#include "engine/renderer.h"
#include "game/game.h"

#include <algorithm>

namespace {

// A blast makes room at its creation for everything on the field, as much again spawned
// while it grows and this many more, so that even a sweep over the whole field (EMP, nuke)
// does not grow its list in the frames that follow.
constexpr size_t kAffectedReserve = 64;

// The growth of a radius over one step; a zero duration reaches the end at once rather than
// dividing by zero.
float Growth(float startRadius, float endRadius, float duration, float dt) {
    if (!(duration > 0)) return endRadius - startRadius;
    return (endRadius - startRadius) / duration * dt;
}

// Sphere rings are batched into draws of this many rings.
constexpr int kRingPoints = 12;
constexpr int kRingsPerDraw = 16;

struct RingIndices {
    uint16_t index[kRingsPerDraw * kRingPoints * 2];
};

constexpr RingIndices MakeRingIndices() {
    RingIndices out{};
    int n = 0;
    for (int ring = 0; ring < kRingsPerDraw; ++ring) {
        for (int i = 0; i < kRingPoints; ++i) {
            out.index[n++] = uint16_t(ring * kRingPoints + i);
            out.index[n++] = uint16_t(ring * kRingPoints + (i + 1) % kRingPoints);
        }
    }
    return out;
}

constexpr RingIndices kRingIndices = MakeRingIndices();

// The rings of one sphere, gathered and drawn a batch at a time.
class RingBatch {
public:
    RingBatch(Renderer& r, float width, uint32_t colour, float alpha)
        : r_(r), width_(width), colour_(colour), alpha_(alpha) {}
    ~RingBatch() { Flush(); }

    // The ring at this pitch (positive tips below the centre) of a sphere of radius radius.
    void Add(const Vector3& centre, float radius, float pitchDegrees) {
        if (rings_ == kRingsPerDraw) Flush();
        float sinPitch, cosPitch;
        sincosf(pitchDegrees * kDegreesToRadians, &sinPitch, &cosPitch);
        Vector3* out = points_ + rings_ * kRingPoints;
        for (int i = 0; i < kRingPoints; ++i) {
            float sinYaw, cosYaw;
            sincosf(float(i * 30) * kDegreesToRadians, &sinYaw, &cosYaw);
            out[i] = Vector3(centre.x + radius * cosPitch * sinYaw, centre.y - radius * sinPitch,
                             centre.z + radius * cosPitch * cosYaw);
        }
        ++rings_;
    }

private:
    void Flush() {
        if (rings_ == 0) return;
        r_.DrawLines3D(points_, kRingIndices.index, rings_ * kRingPoints * 2, width_, colour_,
                       alpha_, false);
        rings_ = 0;
    }

    Renderer& r_;
    float width_;
    uint32_t colour_;
    float alpha_;
    int rings_ = 0;
    Vector3 points_[kRingsPerDraw * kRingPoints];
};

}  // namespace

Explosion::Explosion(Game* game_, uint32_t owner) : GameObject(game_), ownerId(owner) {
    const size_t onField = game && game->scene ? game->scene->objects.Size() : 0;
    affected.reserve(kAffectedReserve + 2 * onField);
    affected.push_back(id);
}

void Explosion::Setup(const Vector3& at, float start, float end, float seconds, float amount) {
    position = at;
    startRadius = start;
    size = start;
    endRadius = end;
    duration = seconds;
    damage = amount;
    // Set directly, and the total with it, so that the life fraction never divides by zero.
    lifetimeLeft = seconds;
    lifetimeTotal = seconds;
}

bool Explosion::Update(float dt) {
    size += Growth(startRadius, endRadius, duration, dt);

    const GameObject* owner = game->FindObject(ownerId);
    const bool ownerIsEnemy = owner && owner->IsEnemy();

    // First only note what the front has newly reached, then act on it: acting reaches the
    // damage and death code of other classes, and the game's query list must not be walked
    // across that.
    const size_t firstNew = affected.size();
    for (const SceneObject* candidate : game->QuerySphere(position, size, this)) {
        // The scene's main list holds battlefield objects only.
        const uint32_t candidateId = static_cast<const GameObject*>(candidate)->id;
        if (std::find(affected.begin(), affected.end(), candidateId) == affected.end()) {
            affected.push_back(candidateId);
        }
    }
    for (size_t i = firstNew; i < affected.size(); ++i) {
        // Whatever can be damaged (the bunker, the enemies) is in the registry.
        GameObject* object = game->FindObject(affected[i]);
        if (!object || !object->IsDamageable() || object->id == ownerId) continue;
        if (ownerIsEnemy && object->IsEnemy()) continue;
        Apply(object);
    }

    return GameObject::Update(dt);
}

void Explosion::Apply(GameObject* object) {
    object->OnBlast();
    object->TakeDamage(damage);
}

void EMP::Apply(GameObject* object) { object->Stun(); }

void NukeExplosion::Apply(GameObject* object) {
    // Set before the damage: a kill by the nuke pays no recycled resources in onslaught.
    object->nukedThisFrame = true;
    object->OnBlast();
    object->TakeDamage(damage);
}

void ExplosionSphere::Setup(const Vector3& at, float start, float end, float seconds,
                            uint32_t colour, float width, float startOpacity) {
    position = at;
    startRadius = start;
    size = start;
    endRadius = end;
    duration = seconds;
    color = colour;
    lineWidth = width;
    opacity = startOpacity;
    lifetimeLeft = seconds;
    lifetimeTotal = seconds;
}

bool ExplosionSphere::Update(float dt) {
    size += Growth(startRadius, endRadius, duration, dt);
    return GameObject::Update(dt);
}

void ExplosionSphere::Draw(Renderer& r) {
    const float alpha = duration > 0 ? (1.0f - age / duration) * opacity : opacity;
    // At least one division and a step of at least a degree: 0 would divide by zero, and above
    // 90 divisions the whole-number step is 0 and the latitudes would never reach the pole.
    const int32_t steps = divisions > 1 ? divisions : 1;
    const int32_t step = std::max(90 / steps, 1);

    if (!IsIdentity(r.model)) r.SetModel(kIdentityMatrix);
    r.SetBlendMode(kBlendAdditive);
    RingBatch batch(r, lineWidth, color, alpha);
    float ringRadius = size;
    int32_t drawn = 0;
    for (int32_t latitude = 0; latitude < 90; latitude += step) {
        ringRadius *= 1.0f - shrink;
        batch.Add(position, ringRadius, float(-latitude));
        if (latitude != 0) {
            // The lower ring's first point, at yaw 0; rings under the ground are left out.
            const float lowest = position.y - ringRadius * sinf(float(latitude) * kDegreesToRadians);
            if (!(lowest < -0.1f)) batch.Add(position, ringRadius, float(latitude));
        }
        ++drawn;
        if (maxRings >= 1 && drawn >= maxRings) break;
    }
}

void ExplosionGlow::Setup(const Vector3& at, bool full, float startSize_, float endSize_,
                          float duration, uint32_t colour_) {
    worldPosition = at;
    // The half glow sits on the ground under a ground unit's wreck.
    if (!full) worldPosition.y -= 2.0f;
    fullSize = full;
    startSize = startSize_;
    endSize = endSize_;
    float screenX = 0, screenY = 0;
    if (g_game) {
        const Vector4 projected = g_game->renderer.Project(worldPosition);
        screenX = projected.x;
        screenY = projected.y;
    }
    Start(screenX, screenY, 150.0f, 150.0f, duration, colour_, 1.0f);
    if (g_game) {
        texture = g_game->renderer.GetTexture(full ? "explosion_full.png" : "explosion_half.png",
                                              false, true);
    }
    SetFades(0.2f * duration, 0, 0.5f * duration);
}

bool ExplosionGlow::Update(float dt) {
    if (g_game) {
        const Renderer& r = g_game->renderer;
        const Vector4 projected = r.Project(worldPosition);
        x = projected.x;
        y = projected.y;
        hidden = !(projected.z >= 0 && projected.z < 1.0f);
        const float lifeShare = lifetime > 0 ? age / lifetime : 0;
        const float grown = startSize + lifeShare * (endSize - startSize);
        const float depth = r.camera.NearPlaneDistance(worldPosition);
        const float reach = g_game->spawnDistance - r.camera.near;
        float shrinkByDistance = reach > 0 ? 1.0f - depth / reach : 1.0f;
        // Beyond the spawn distance the factor would turn negative and flip the glow back to
        // full size; there it has simply shrunk away.
        if (shrinkByDistance < 0) shrinkByDistance = 0;
        scale = grown * shrinkByDistance * baseScale;
    }
    // The sprite's own update ages it once and ends it after its lifetime.
    return SpriteEffect::Update(dt);
}

void ExplosionGlow::Draw(Renderer& r) {
    if (hidden || finished) return;
    r.SetBlendMode(kBlendAdditive);
    SpriteEffect::Draw(r);
}
