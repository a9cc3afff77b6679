// Base of every battlefield object: an id others hold across frames (never a pointer), health,
// a timed death, the EMP stun and the hooks play uses; the scene owns the objects it holds.
#pragma once

#include "engine/math.h"
#include "engine/scene_object.h"

#include <cstdint>
#include <string>

class Game;
class Mesh;

// The unit vector from `from` towards `to`; the zero vector when the two points coincide, so
// that no direction is ever taken from a zero vector (a shot launched from its target's own
// position gets no direction, exactly like a shot without a target).
inline Vector3 DirectionTowards(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    const float length = d.Length();
    if (!(length > 0)) return kVectorZero;
    return Vector3(d.x / length, d.y / length, d.z / length);
}

// Every battlefield object: bunker, weapons, projectiles, blasts, spheres and enemies. Objects
// that hold another keep its id and look it up in the game's registry each time (null: gone).
class GameObject : public SceneObject3D {
public:
    // Ids are never reused or reset while the process runs: 0 never names an object.
    static inline uint32_t nextObjectId = 1;

    // Stun length from an EMP: kStunBase + kStunSpread x a random fraction.
    static constexpr float kStunBase = 12.0f;
    static constexpr float kStunSpread = 6.0f;

    explicit GameObject(Game* game_) : game(game_) {}
    // Unregisters the object when it was registered.
    ~GameObject() override;

    // Ages the object, runs its stun and death timers; true once it is dead and does not
    // linger, which asks the scene to release and delete it. Subclasses do their own work
    // first and end with this.
    bool Update(float dt) override;

    virtual bool IsDamageable() const { return false; }
    virtual bool IsTargetable() const { return false; }
    // Enemy shots and enemy blasts never hurt an object for which this is true.
    virtual bool IsEnemy() const { return false; }
    virtual bool IsAirborne() const { return false; }
    // A dead object that does not linger is removed by its next Update.
    virtual bool LingersAfterDeath() const { return false; }
    // Small targets need a tighter and quicker double tap to launch a rocket at them.
    virtual bool IsSmallTarget() const { return false; }
    virtual Mesh* GetMesh() const { return nullptr; }
    virtual uint32_t GetTargetId() const { return 0; }
    virtual uint32_t GetColor() const { return 0xFFFFFF; }
    virtual float GetTargetDistance() const { return 1000000.0f; }
    // Called by a blast just before it damages the object.
    virtual void OnBlast() {}
    virtual void Destroy(bool /*byPlayer*/) { dead = true; }
    // Scales by the game's difficulty, then hurts a damageable object that is neither dead
    // nor dying; reaching 0 health destroys it as the player's kill.
    virtual void TakeDamage(float amount);
    virtual float GetDeathGlowSize() const { return GetRadius() / 20.0f; }
    virtual Vector3 GetFacing() const { return kAxisZ; }
    // The radar shows an enemy only while this is not above the radar's level.
    virtual int32_t GetRadarStealth() const { return 0; }
    // Ends looping sounds; the game calls it on every object when play stops.
    virtual void StopSounds() {}
    virtual float GetDeathGlowDuration() const { return 1.0f; }

    // Starts a countdown to death, only when none runs yet: the first lifetime wins.
    void SetLifetime(float seconds);
    // Dead, or a death countdown runs (which also ends all further damage).
    bool IsDeadOrDying() const { return dead || lifetimeLeft >= 0; }
    // Remaining share of the death countdown while it runs, else 0.
    float GetLifeFraction() const;
    // The EMP's effect; airborne, dying and undamageable objects are immune.
    void Stun();
    void SetInViewer(bool flag) { inViewer = flag; }
    // By reference rather than by copy: the enemy viewer reads them every frame it draws.
    const std::string& GetName() const { return name; }
    const std::string& GetDescription() const { return description; }

    uint32_t id = nextObjectId++;
    bool registered = false;
    std::string name = "GameObject";
    std::string description;
    float lifeFraction = 1.0f;
    bool dead = false;
    float lifetimeLeft = -1.0f;  // negative: no death countdown runs
    float lifetimeTotal = 0;
    float age = 0;
    float health = 0;
    float stunTimer = -1.0f;  // 0 or less: not stunned
    bool inViewer = false;
    // Set by a nuke on each object it reaches, cleared by every Update that keeps the object.
    bool nukedThisFrame = false;
    uint32_t color = 0xFFFFFF;
    // Meaning belongs to the subclass: a blast's radius, a shot's trail length, the bunker's 40.
    float size = 0;
    Game* game;  // not owned

private:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
};
