// Every shot in flight: launched by a weapon into the scene, it homes, moves, sweeps its path
// through the scene and hits the first qualifying object in scene order. Never registered.
#pragma once

#include "battlefield/objects.h"

#include <cstdint>

// A shot: flies from its launch point, optionally homing on a target id, until a hit, the
// ground, the spawn distance around its start or 10 seconds of age.
class Projectile : public GameObject {
public:
    static constexpr float kMaxAge = 10.0f;

    // Reads the owner's id and whether it is an enemy; the owner pointer is not kept.
    Projectile(Game* game, GameObject* owner, uint32_t targetId);

    bool Update(float dt) override;

    // Once, when the shot hits an object (given) or the ground (null); the hit test has
    // already dealt the damage.
    virtual void Impact(GameObject* /*hit*/) {}
    virtual float GetDamage() const { return 0; }

    // Weapons pass a unit vector, or zero when they have no direction to give.
    void Launch(const Vector3& startPoint, const Vector3& launchDirection) {
        start = startPoint;
        position = startPoint;
        previous = startPoint;
        direction = launchDirection;
    }
    void SetHoming(bool flag) { homing = flag; }

    uint32_t ownerId;
    bool hostile;  // fired by an enemy: never hurts an enemy
    uint32_t targetId;
    bool homing = true;
    float width = 1.0f;
    float trailLength = 25.0f;  // mirrored in the inherited size
    Vector3 start;
    Vector3 direction;
    Vector3 tail;
    Vector3 previous;
    float speed = 1000.0f;

protected:
    // One line from the position to the tail, at 1 minus the fog factor.
    void DrawTrail(Renderer& r, uint32_t colour) const;
};

// A shot that spins while it flies and is drawn as a wire cube.
class SpinningProjectile : public Projectile {
public:
    SpinningProjectile(Game* game_, GameObject* owner, uint32_t target)
        : Projectile(game_, owner, target) {}

    // Advances the spin, then the projectile update.
    bool Update(float dt) override;

    float spin = 0;      // degrees
    float spinRate = 0;  // degrees per second

protected:
    // The twelve edges of a cube with corners at +-halfSize, turned by spin about
    // (0.71, 0, 0.71) and moved to the position.
    void DrawWireCube(Renderer& r, float halfSize, uint32_t colour, float lineWidth,
                      float opacity) const;
};

// The primary gun's invisible bullet, every other shot.
class Projectile1 : public Projectile {
public:
    static constexpr float kSpeed = 5000.0f;
    static constexpr float kTrailLength = 50.0f;
    static constexpr float kDamage = 0.5f;

    Projectile1(Game* game, GameObject* owner, uint32_t targetId);
    float GetDamage() const override { return kDamage; }
};

// The primary gun's visible shot: a white streak whose speed, length and width vary a little.
class Tracer : public Projectile {
public:
    static constexpr float kDamage = 1.0f;

    Tracer(Game* game, GameObject* owner, uint32_t targetId, float tracerSpeed);
    void Draw(Renderer& r) override;
    float GetDamage() const override { return kDamage; }
};

// The player's homing rocket; its impact is a blast, a glow and a sphere.
class Rocket : public SpinningProjectile {
public:
    static constexpr float kSpeed = 500.0f;
    static constexpr float kTrailLength = 25.0f;
    static constexpr float kDamage = 10.0f;
    static constexpr float kSpinRate = 286.48f;  // 5 radians per second
    static constexpr float kHalfSize = 1.0f;
    static constexpr uint32_t kColour = 0xAAAAAA;
    static constexpr float kLineWidth = 1.0f;

    Rocket(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
    float GetDamage() const override { return kDamage; }
};

// The Mark II's front-gun bullet: a white line.
class TankBullet : public Projectile {
public:
    static constexpr float kSpeed = 1000.0f;
    static constexpr float kTrailLength = 20.0f;
    static constexpr float kDamage = 2.0f;

    TankBullet(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    float GetDamage() const override { return kDamage; }
};

// A tank's shell; hitting the bunker shakes the view.
class TankShell : public SpinningProjectile {
public:
    static constexpr float kSpeed = 200.0f;
    static constexpr float kTrailLength = 10.0f;
    static constexpr float kDamage = 15.0f;
    static constexpr float kSpinRate = 286.48f;
    static constexpr float kHalfSize = 1.0f;
    static constexpr uint32_t kColour = 0xAA0000;
    static constexpr float kLineWidth = 1.0f;

    TankShell(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
    float GetDamage() const override { return kDamage; }
};

// The Nightjar's shell: it becomes visible only as it closes in on its target.
class NightjarShell : public SpinningProjectile {
public:
    static constexpr float kSpeed = 200.0f;
    static constexpr float kTrailLength = 10.0f;
    static constexpr float kDamage = 10.0f;
    static constexpr float kSpinRate = 572.96f;  // 10 radians per second
    static constexpr float kHalfSize = 0.5f;
    static constexpr uint32_t kColour = 0x8ECEFF;
    static constexpr float kLineWidth = 2.0f;

    NightjarShell(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
    float GetDamage() const override { return kDamage; }
};

// The Kestrel's shell: a pale green line.
class KestrelShell : public Projectile {
public:
    static constexpr float kSpeed = 1500.0f;
    static constexpr float kDamage = 5.0f;
    static constexpr uint32_t kColour = 0xDDFFAA;

    KestrelShell(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
    float GetDamage() const override { return kDamage; }
};

// The bomber's bomb: falls without a target; its impact is a blast and a sphere.
class CormorantBomb : public SpinningProjectile {
public:
    static constexpr float kSpeed = 100.0f;
    static constexpr float kTrailLength = 25.0f;
    static constexpr float kDamage = 10.0f;
    static constexpr float kSpinRate = 114.59f;  // 2 radians per second
    static constexpr float kHalfSize = 1.0f;
    static constexpr uint32_t kColour = 0xFFAA33;
    static constexpr float kLineWidth = 1.0f;
    // Bombs landing nearer the bunker than this shake the view, harder the nearer.
    static constexpr float kShakeDistance = 700.0f;

    CormorantBomb(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
    float GetDamage() const override { return kDamage; }
};
