// Every gun, launcher and bomb rack, the player's and the enemies': a held trigger becomes shots
// at a fixed interval. Owned and updated by their carrier (bunker or enemy), never by the scene.
#pragma once

#include "battlefield/objects.h"
#include "engine/held_number.h"

#include <cstdint>

class Base;
class CameraEffect;

// Shots at a fixed interval while the trigger is held, with optional ammunition.
class Weapon : public GameObject {
public:
    // lastFireTime starts at the game's play clock.
    Weapon(Game* game, GameObject* owner);

    // Fires at most one shot per update, or clicks "no_ammo" once per trigger pull when empty;
    // then the object update.
    bool Update(float dt) override;

    virtual void Fire() {}
    virtual void Upgrade() {}
    virtual void OnStartFiring() {}
    virtual void OnStopFiring() {}

    // Both are idempotent.
    void StartFiring();
    // Also re-arms the empty click for the next trigger pull.
    void StopFiring();
    // The most ammunition a weapon holds: far more than any game hands out, and far enough
    // from the integer's end that adding to it stays defined.
    static constexpr int32_t kMaxAmmo = 1000000;

    // Either ends unlimited ammunition for good; the count is held to [0, kMaxAmmo].
    void SetAmmo(int32_t n) {
        ammo = HeldInteger(n, 0, kMaxAmmo);
        unlimitedAmmo = false;
    }
    void AddAmmo(int32_t n) {
        unlimitedAmmo = false;
        ammo = HeldInteger(static_cast<long long>(ammo) + n, 0, kMaxAmmo);
    }
    // 0 while unlimited: a count, not "infinite", is what the HUD and the saved game show.
    int32_t GetAmmo() const { return unlimitedAmmo ? 0 : ammo; }

    float intervalMs = 0;  // least time between two shots, in milliseconds
    GameObject* owner;     // not owned; it owns this weapon and outlives it
    bool firing = false;
    float lastFireTime = 0;  // play clock, seconds
    bool unlimitedAmmo = true;
    bool noAmmoSoundArmed = true;
    int32_t ammo = 0;
};

// The bunker's primary gun: tracers and invisible bullets in turn, a sound loop and a shake.
class Weapon1 : public Weapon {
public:
    // One row per gun level; Upgrade moves 1 -> 2 -> 4.
    struct Level {
        int32_t level;
        float intervalMs;
        float tracerSpeed;
        Vector3 shakeAxis;
        float shakeFrequency;
        float shakeAmplitude;
    };
    static constexpr Level kLevels[3] = {
        {1, 75.0f, 1000.0f, {0.75f, 0.7f, 0}, 16.0f, 1.2f},
        {2, 50.0f, 1200.0f, {0.85f, 0.7f, 0}, 18.0f, 1.5f},
        {4, 30.0f, 1500.0f, {1.0f, 0.7f, 0}, 20.0f, 2.0f},
    };

    // Only the bunker carries it: the barrel pattern turns with the bunker's heading.
    Weapon1(Game* game, Base* owner);

    // Fades the firing loop first, then the weapon update.
    bool Update(float dt) override;
    void Fire() override;
    void Upgrade() override;
    void OnStartFiring() override;
    void OnStopFiring() override;

    int32_t tracerEvery = 2;
    int32_t shotIndex = 0;
    int32_t barrelIndex = 0;  // counts tracers for the barrel pattern
    int32_t level = 1;
    float tracerSpeed = 1000.0f;
    // Owned by the camera, which keeps looping effects until its effects are cleared; the gun
    // only re-arms it.
    CameraEffect* shake = nullptr;
    int32_t loopChannel = -1;
    float loopStartVolume = 0.4f;
    float loopEndVolume = 0.2f;
    float loopFadeSeconds = 10.0f;
    float loopVolume = 0;
};

// Rockets at the selected target, or along the touch ray without one.
class RocketLauncher : public Weapon {
public:
    static constexpr float kIntervalMs = 300.0f;

    RocketLauncher(Game* game, GameObject* owner);
    void Fire() override;
};

// The EMP: a blast from the bunker out to the spawn distance that stuns ground units.
class EMPGenerator : public Weapon {
public:
    static constexpr float kIntervalMs = 4000.0f;

    EMPGenerator(Game* game, GameObject* owner);
    void Fire() override;
};

// The nuke: a blast out to the spawn distance that hurts every enemy it reaches.
class NukeLauncher : public Weapon {
public:
    static constexpr float kIntervalMs = 4000.0f;
    static constexpr float kDamage = 750.0f;

    NukeLauncher(Game* game, GameObject* owner);
    void Fire() override;
};

// A tank's main gun: a shell straight at the target every 3 seconds, with a placed sound.
class TankCannon : public Weapon {
public:
    static constexpr float kIntervalMs = 3000.0f;

    TankCannon(Game* game, GameObject* owner);
    void Fire() override;
};

// The Mark II's front gun: a bullet straight at the target every half second.
class TankGun : public Weapon {
public:
    static constexpr float kIntervalMs = 500.0f;

    TankGun(Game* game, GameObject* owner);
    void Fire() override;
};

// The Nightjar's cannon: a shell that fades in as it closes on the target.
class NightjarCannon : public Weapon {
public:
    static constexpr float kIntervalMs = 2000.0f;

    NightjarCannon(Game* game, GameObject* owner);
    void Fire() override;
};

// The Kestrel's autocannon: slightly scattered shells from below the drone.
class KestrelGun : public Weapon {
public:
    static constexpr float kIntervalMs = 600.0f;

    KestrelGun(Game* game, GameObject* owner);
    void Fire() override;
};

// The bomber's bomb rack: bombs that fall straight down from a scatter under the bomber.
class CormorantBombLauncher : public Weapon {
public:
    static constexpr float kIntervalMs = 500.0f;

    CormorantBombLauncher(Game* game, GameObject* owner);
    void Fire() override;
};
