// Every shot in flight: launched by a weapon into the scene, it homes, moves, sweeps its path
// through the scene and hits the first qualifying object in scene order. Never registered.
#pragma once

#include "battlefield/objects.h"

#include <cstdint>

// One row of a shot class's constants: speed in units a second, spin in degrees a second. A
// class that draws a value for each shot instead (the tracer's speed and length, the Kestrel
// shell's length) leaves it 0 here, and the defaults below stand until it does.
struct ProjectileStats {
    float speed;
    float trailLength;
    float damage;
    uint32_t colour;
    // The wire cube of a spinning shot.
    float spinRate;
    float halfSize;
    float lineWidth;
};

// A shot: flies from its launch point, optionally homing on a target id, until a hit, the
// ground, the spawn distance around its start or 10 seconds of age.
class Projectile : public GameObject {
public:
    static constexpr float kMaxAge = 10.0f;

    // Reads the owner's id and whether it is an enemy; the owner pointer is not kept. The stats
    // row is the class's own, kept for the shot's life.
    Projectile(Game* game, GameObject* owner, uint32_t targetId, const ProjectileStats& stats);

    bool Update(float dt) override;

    // Once, when the shot hits an object (given) or the ground (null); the hit test has
    // already dealt the damage.
    virtual void Impact(GameObject* /*hit*/) {}
    virtual float GetDamage() const { return stats.damage; }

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
    const ProjectileStats& stats;

protected:
    // One line from the position to the tail in the class's colour, at 1 minus the fog factor.
    void DrawTrail(Renderer& r) const;
};

// A shot that spins while it flies and is drawn as a wire cube.
class SpinningProjectile : public Projectile {
public:
    SpinningProjectile(Game* game_, GameObject* owner, uint32_t target,
                       const ProjectileStats& stats_)
        : Projectile(game_, owner, target, stats_), spinRate(stats_.spinRate) {}

    // Advances the spin, then the projectile update.
    bool Update(float dt) override;

    float spin = 0;      // degrees
    float spinRate = 0;  // degrees per second

protected:
    // The twelve edges of a cube with corners at +-halfSize, turned by spin about
    // (0.71, 0, 0.71) and moved to the position, in the class's colour and line width.
    void DrawWireCube(Renderer& r, float opacity) const;
};

// The primary gun's invisible bullet, every other shot.
class Projectile1 : public Projectile {
public:
    static constexpr ProjectileStats kStats{5000.0f, 50.0f, 0.5f, 0, 0, 0, 0};

    Projectile1(Game* game, GameObject* owner, uint32_t targetId);
};

// The primary gun's visible shot: a white streak whose speed, length and width vary a little.
class Tracer : public Projectile {
public:
    // Speed, length and width are drawn for each shot.
    static constexpr ProjectileStats kStats{0, 0, 1.0f, 0xFFFFFF, 0, 0, 0};

    Tracer(Game* game, GameObject* owner, uint32_t targetId, float tracerSpeed);
    void Draw(Renderer& r) override;
};

// The player's homing rocket; its impact is a blast, a glow and a sphere.
class Rocket : public SpinningProjectile {
public:
    static constexpr ProjectileStats kStats{500.0f, 25.0f, 10.0f, 0xAAAAAA,
                                            286.48f /* 5 radians a second */, 1.0f, 1.0f};

    Rocket(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
};

// The Mark II's front-gun bullet: a white line.
class TankBullet : public Projectile {
public:
    static constexpr ProjectileStats kStats{1000.0f, 20.0f, 2.0f, 0xFFFFFF, 0, 0, 0};

    TankBullet(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
};

// A tank's shell; hitting the bunker shakes the view.
class TankShell : public SpinningProjectile {
public:
    static constexpr ProjectileStats kStats{200.0f, 10.0f, 15.0f, 0xAA0000, 286.48f, 1.0f, 1.0f};

    TankShell(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
};

// The Nightjar's shell: it becomes visible only as it closes in on its target.
class NightjarShell : public SpinningProjectile {
public:
    static constexpr ProjectileStats kStats{200.0f, 10.0f, 10.0f, 0x8ECEFF,
                                            572.96f /* 10 radians a second */, 0.5f, 2.0f};

    NightjarShell(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
};

// The Kestrel's shell: a pale green line.
class KestrelShell : public Projectile {
public:
    // The length is drawn for each shot.
    static constexpr ProjectileStats kStats{1500.0f, 0, 5.0f, 0xDDFFAA, 0, 0, 0};

    KestrelShell(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
};

// The bomber's bomb: falls without a target; its impact is a blast and a sphere.
class CormorantBomb : public SpinningProjectile {
public:
    static constexpr ProjectileStats kStats{100.0f, 25.0f, 10.0f, 0xFFAA33,
                                            114.59f /* 2 radians a second */, 1.0f, 1.0f};
    // Bombs landing nearer the bunker than this shake the view, harder the nearer.
    static constexpr float kShakeDistance = 700.0f;

    CormorantBomb(Game* game, GameObject* owner, uint32_t targetId);
    void Draw(Renderer& r) override;
    void Impact(GameObject* hit) override;
};
