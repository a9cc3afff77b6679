// The aircraft: they keep a cruise height, sink towards the target, bank in turns and fly
// strafing passes; the EMP cannot stun them. Each owns its weapon.
#pragma once

#include "battlefield/enemies.h"

#include <cstdint>
#include <string_view>

class CormorantBombLauncher;
class KestrelGun;

// One row of a flying class's height constants.
struct FlightStats {
    float cruiseHeight;
    float diveFraction;
};

// Base of the aircraft: approach, overfly within 100, run out to the pass distance, turn back.
class FlyingEnemy : public Enemy {
public:
    FlyingEnemy(Game* game, GameObject* target);

    bool IsAirborne() const override { return true; }
    // Stops the fly-by sound first, then the enemy destroy.
    void Destroy(bool byPlayer) override;
    float GetCruiseHeight() const override { return cruiseHeight; }
    // Turns steering back on once the run-out has reached the pass distance.
    bool ShouldSteer() override;
    float GetMaxBank() const override { return 90.0f; }
    // The enemy think, then height, overflight and bank.
    void Think(float dt) override;

    float cruiseHeight = 200.0f;
    float diveFraction = 0.6f;  // share of the cruise height given up right over the target
    float diveDistance = 1000.0f;
    TurnEngine bankTurner;  // speed 30
    bool steering = true;   // false during the run-out after an overflight
    float passDistance = 1200.0f;
    bool flybySoundArmed = false;
    int32_t soundChannel = -1;

protected:
    void ApplyFlightStats(const FlightStats& stats);
};

// The Kestrel drone: fires its autocannon on the approach only, with a fly-by sound per pass.
class Kestrel : public FlyingEnemy {
public:
    static constexpr EnemyStats kStats{20, 400, 50, 75, 200};
    static constexpr FlightStats kFlightStats{200, 0.6f};
    static constexpr const char* kName = "Kestrel";
    static constexpr const char* kDescription =
        "The Kestrel is a moderately armored aerial drone designed to provide close air support "
        "to ground units. It is equipped with a powerful high caliber autocannon.";
    static constexpr const char* kMeshName = "kestrel";
    static inline Mesh* classMesh = nullptr;
    static void LoadMesh(bool force);

    Kestrel(Game* game, GameObject* target);
    // Deletes the gun.
    ~Kestrel() override;

    Mesh* GetMesh() const override { return classMesh; }
    float GetDeathGlowSize() const override { return GetRadius() / 50.0f; }
    float GetDeathGlowDuration() const override { return 1.5f; }
    float GetAvoidanceWeight() const override { return 0.3f; }
    void Attack(float dt) override;

    float fireRange = 700.0f;
    bool gunFiring = false;
    KestrelGun* gun = nullptr;  // owned
};

// The Thermal Dart: the flying suicide charge; contact damages and flashes, awards nothing.
class ThermalDart : public FlyingEnemy {
public:
    static constexpr EnemyStats kStats{5, 350, 30, 30, 200};
    static constexpr FlightStats kFlightStats{200, 0.8f};
    static constexpr const char* kName = "Thermal Dart";
    static constexpr const char* kDescription =
        "The aerial equivalent to the Thermal Droid, the Dart will lock-on and fly directly into "
        "you with its explosive payload.";
    static constexpr const char* kMeshName = "thermaldart";
    static inline Mesh* classMesh = nullptr;
    static void LoadMesh(bool force);
    static constexpr float kContactDamage = 20.0f;

    ThermalDart(Game* game, GameObject* target);

    Mesh* GetMesh() const override { return classMesh; }
    bool IsSmallTarget() const override { return true; }
    float GetDeathGlowSize() const override { return GetRadius() / 50.0f; }
    void Attack(float dt) override;
};

// The Cormorant bomber: slow, very hard to down, bombs within range and drones louder as it
// nears the bunker.
class Cormorant : public FlyingEnemy {
public:
    static constexpr EnemyStats kStats{10000, 100, 10, 1000, 200};
    static constexpr FlightStats kFlightStats{400, 0.6f};
    static constexpr const char* kName = "Cormorant Bomber";
    static constexpr const char* kDescription =
        "The Cormorant is a massive subsonic strategic bomber that carries a huge payload of deep "
        "penetration bombs. The Cormorant is slow, but incredibly hard to take down.";
    static constexpr const char* kMeshName = "cormorant";
    static inline Mesh* classMesh = nullptr;
    static void LoadMesh(bool force);
    // The engine is silent from this far from the bunker.
    static constexpr float kEngineSilentDistance = 1500.0f;
    // The engine loop's level (0 to 1) at a distance from the bunker.
    static float EngineLevel(float distance);

    static inline int32_t killCount = 0;
    static constexpr int32_t kKillsForAchievement = 1;
    static constexpr std::string_view kKillAchievement = "jackal";

    // Starts the engine loop at volume 0.
    Cormorant(Game* game, GameObject* target);
    // Deletes the bomb launcher.
    ~Cormorant() override;

    Mesh* GetMesh() const override { return classMesh; }
    float GetDeathGlowSize() const override { return GetRadius() / 50.0f; }
    // Stops the engine loop; a player's kill counts towards "jackal".
    void Destroy(bool byPlayer) override;
    void StopSounds() override;
    float GetDeathGlowDuration() const override { return 5.0f; }
    // A bomber never counts as old for the mining rule.
    float GetAge() const override { return 0; }
    float GetRethinkInterval() const override { return 0.5f; }
    float GetMaxBank() const override { return 50.0f; }
    void Attack(float dt) override;

    float bombRange = 400.0f;
    int32_t engineChannel = -1;
    bool bombing = false;
    CormorantBombLauncher* launcher = nullptr;  // owned
};
