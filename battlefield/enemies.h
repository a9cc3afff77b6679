// Hostile units and the ground units: turn to the target, drive, avoid larger neighbours,
// attack, freeze while stunned, and die with their reward. Each class shares one mesh.
#pragma once

#include "battlefield/bunker.h"
#include "battlefield/objects.h"

#include <cstdint>
#include <string_view>
#include <vector>

class Mesh;
class Renderer;
class Weapon;

// The enemy class names the wave files use, in the order the game's enemy factory
// (Game::CreateEnemy) tries them: every one of them makes a unit, any other name none.
inline constexpr const char* kEnemyClassNames[] = {"Kestrel", "ThermalDroid", "ThermalDart", "Tank",
                                                   "HeavyTank", "Nightjar", "Cormorant"};
inline constexpr int kEnemyClassCount = int(sizeof kEnemyClassNames / sizeof kEnemyClassNames[0]);

// One row of a class's constants; a class leaves a value it does not set at the Enemy default.
struct EnemyStats {
    float health;
    float moveSpeed;
    float turnSpeed;
    float reward;
    float spawnSpread;
};

// Every hostile unit: registered with the game on construction, attacking its target by id.
class Enemy : public GameObject {
public:
    static constexpr float kDeathDelay = 0.25f;
    // Heard from the bunker up to this distance.
    static constexpr float kExplodeSoundDistance = 1000.0f;

    // A null target leaves targetId 0: such a unit never thinks, moves or attacks (the enemy
    // viewer's units).
    Enemy(Game* game, GameObject* target);

    // The class mesh's radius, or the object's own without a mesh.
    float GetRadius() const override;
    // Think and Attack unless stunned or without a target, then the object update.
    bool Update(float dt) override;
    void Draw(Renderer& r) override { DrawModel(r, 1.0f); }
    bool IsDamageable() const override { return true; }
    bool IsTargetable() const override { return true; }
    bool IsEnemy() const override { return true; }
    uint32_t GetTargetId() const override { return targetId; }
    // The class mesh's main colour, white without a mesh.
    uint32_t GetColor() const override;
    float GetTargetDistance() const override { return targetDistance; }
    // Stops, starts the short death delay, glows, rewards the player's kill, explodes.
    void Destroy(bool byPlayer) override;
    Vector3 GetFacing() const override;

    virtual float GetCruiseHeight() const { return 0; }
    // The unit's mesh at its pose; opacity is what the enemy viewer fades it with (1 in play).
    virtual void DrawModel(Renderer& r, float opacity);
    // The mining rule reads it: units on the field for over a minute stall the income.
    virtual float GetAge() const { return age; }
    virtual void Think(float dt);
    virtual bool ShouldSteer() { return true; }
    virtual float GetRethinkInterval() const { return 2.0f; }
    virtual float GetAvoidanceWeight() const { return 0; }
    virtual void Attack(float /*dt*/) {}
    virtual float GetMaxBank() const { return 0; }

    // Quick spawning turns a new unit to face the bunker at once (sides 0 to 3).
    void SetSpawnFacing(int side);

    TurnEngine turner;  // the heading: 0 faces +z, 90 faces +x
    float turnSpeed = 25.0f;
    float moveSpeed = 100.0f;  // 0 stops the unit
    float rethinkTimer = 0;
    float bank = 0;  // roll when drawn
    Vector3 avoidance;
    float spawnSpread = 200.0f;
    float reward = 100.0f;
    uint32_t targetId = 0;
    float targetDistance = 999999.0f;

protected:
    // Every class's LoadMesh: loads the named mesh into its class pointer when forced or when
    // there is none yet, releasing the one it replaces.
    static void LoadClassMesh(Mesh*& classMesh, const char* meshName, bool force);
    // Sets the class constants of a stats row.
    void ApplyStats(const EnemyStats& stats);
    // The push away from larger enemies nearby, into avoidance.
    void ComputeAvoidance();
    // Points the heading turner at the target, bent by the avoidance.
    void Steer();
    // Bearing in degrees (0 faces +z, negative towards -x) from the unit towards a point.
    float BearingTo(const Vector3& point) const;

    // How a suicide unit's blast shows when it reaches the bunker.
    struct ContactBlast {
        float damage;      // to the target, before difficulty scaling
        float shake;       // the screen shake's strength and how fast it fades
        float shakeFade;
        bool flash;        // a flash in the unit's colour
    };
    // The suicide units' attack: once the unit touches its living target it blows up (its own
    // blast goes first and is no kill of the player's: it awards nothing) and damages the
    // target; at the bunker the screen shakes and the impact is heard.
    void DetonateOnContact(const ContactBlast& blast);
};

// One row of a tank class's engagement constants.
struct TankStats {
    float cruiseSpeed;
    float engageMin;
    float engageMax;
    bool periodicEvade;
    float evadeInterval;
    bool evadeWhenHit;
};

// The Talwar: drives in, stops within its stop distance and fires; base of every tank.
class Tank : public Enemy {
public:
    static constexpr EnemyStats kStats{40, 125, 50, 50, 500};
    static constexpr TankStats kTankStats{125, 200, 400, false, 5, false};
    static constexpr const char* kName = "Talwar Tank";
    static constexpr const char* kDescription =
        "A moderately armored fighting vehicle designed for frontline combat. One rocket should "
        "be sufficient to take out a Talwar, although they can also be destroyed with your "
        "primary weapon.";
    static constexpr const char* kMeshName = "tank";
    static inline Mesh* classMesh = nullptr;
    static void LoadMesh(bool force);

    // Kills by the player in this game, all three tank classes together; the game resets it.
    static inline int32_t killCount = 0;
    static constexpr int32_t kKillsForAchievement = 20;
    static constexpr std::string_view kKillAchievement = "tankbuster";

    // Carries one TankCannon.
    Tank(Game* game, GameObject* target);
    // Deletes the weapons.
    ~Tank() override;

    Mesh* GetMesh() const override { return classMesh; }
    float GetDeathGlowSize() const override { return GetRadius() / 50.0f; }
    // A class that evades when hit plans an evasion a tenth of a second after a hit taken
    // while engaging; then the object damage.
    void TakeDamage(float amount) override;
    void Destroy(bool byPlayer) override;
    // The turret's pose, then the hull as for every enemy.
    void DrawModel(Renderer& r, float opacity) override;
    bool ShouldSteer() override { return !evading; }
    float GetAvoidanceWeight() const override { return 0.75f; }
    void Attack(float dt) override;

    // Called at the end of every Attack.
    virtual void TankUpdateExtra(float /*dt*/) {}

    float nextEvadeTime = -1.0f;  // play clock; not positive: none planned
    float evadeEndTime = -1.0f;   // play clock; not positive: none running
    float cruiseSpeed = 125.0f;
    float engageMax = 400.0f;
    float engageMin = 200.0f;
    float stopDistance = 200.0f;  // drawn between engageMin and engageMax
    bool engaging = false;
    bool evading = false;
    bool periodicEvade = false;
    bool evadeWhenHit = false;
    float evadeInterval = 5.0f;
    float evadeDuration = 3.0f;
    std::vector<Weapon*> weapons;  // owned
    TurnEngine turretTurner;       // relative to the hull
    float turretSpeed = 120.0f;

protected:
    // Sets the engagement constants and draws a stop distance from them.
    void ApplyTankStats(const TankStats& stats);
    void StartEngaging();
    void StartEvasion();
    void EndEvasion();
    // engageMin + (engageMax - engageMin) x a random fraction.
    void DrawStopDistance();
};

// The Talwar Mark II: slower, twice the armour, two cannons and a front gun, evades at times.
class HeavyTank : public Tank {
public:
    static constexpr EnemyStats kStats{110, 100, 60, 150, 500};
    static constexpr TankStats kTankStats{100, 400, 600, true, 7, false};
    static constexpr const char* kName = "Talwar Mark II";
    static constexpr const char* kDescription =
        "Although the Mark II Talwar is slightly slower than its predecessor, it has over double "
        "the armor as well as a front mounted turret to back up its main cannon.";
    static constexpr const char* kMeshName = "heavytank";
    static inline Mesh* classMesh = nullptr;
    static void LoadMesh(bool force);

    // Adds a second TankCannon and a TankGun to the one every tank carries.
    HeavyTank(Game* game, GameObject* target);

    Mesh* GetMesh() const override { return classMesh; }
    float GetDeathGlowDuration() const override { return 2.0f; }
};

// The Nightjar: cloaked from radar and (above the easiest difficulty) from sight; a hit or an
// EMP reveals it for a while.
class StealthTank : public Tank {
public:
    static constexpr EnemyStats kStats{30, 150, 60, 100, 500};
    static constexpr TankStats kTankStats{150, 300, 700, true, 5, true};
    static constexpr const char* kName = "Nightjar Tank";
    // The description is the start, then the eye part unless the difficulty is 0, then the end.
    static constexpr const char* kDescriptionStart =
        "The Nightjar Tank employs advanced battlefield cloaking technology which makes it "
        "invisible to radar";
    static constexpr const char* kDescriptionEye = " and the naked eye";
    static constexpr const char* kDescriptionEnd =
        ". EMP blasts will temporarily disable the Nightjar's cloak.";
    static constexpr const char* kMeshName = "stealthtank";
    static inline Mesh* classMesh = nullptr;
    static void LoadMesh(bool force);
    // Radar stealth while cloaked: above every radar level, so it never shows.
    static constexpr int32_t kCloakedStealth = 2;

    // Its NightjarCannon replaces (and deletes) the TankCannon every tank starts with.
    StealthTank(Game* game, GameObject* target);

    Mesh* GetMesh() const override { return classMesh; }
    // A hit reveals it (longer on easier difficulties), then the tank damage.
    void TakeDamage(float amount) override;
    // Flickers while revealed; hidden while cloaked unless stunned or in the enemy viewer.
    void DrawModel(Renderer& r, float opacity) override;
    int32_t GetRadarStealth() const override;
    // Counts the reveal down; cloaking again drops the bunker's lock on it.
    void TankUpdateExtra(float dt) override;

    float revealTimer = -1.0f;
};

// The Thermal Droid: a small charge that drives into its target and detonates on contact.
class ThermalDroid : public Enemy {
public:
    static constexpr EnemyStats kStats{2, 200, 25, 20, 200};
    static constexpr const char* kName = "Thermal Droid";
    static constexpr const char* kDescription =
        "A small automated droid packed with high yield explosives. The Thermal Droid has little "
        "to no combat intelligence - it simply approaches its target and detonates upon impact.";
    static constexpr const char* kMeshName = "thermaldroid";
    static inline Mesh* classMesh = nullptr;
    static void LoadMesh(bool force);
    // Damage to the target on contact, before difficulty scaling; the droid awards nothing.
    static constexpr float kContactDamage = 12.0f;

    static inline int32_t killCount = 0;
    static constexpr int32_t kKillsForAchievement = 40;
    static constexpr std::string_view kKillAchievement = "therminator";

    ThermalDroid(Game* game, GameObject* target);

    Mesh* GetMesh() const override { return classMesh; }
    bool IsSmallTarget() const override { return true; }
    void Destroy(bool byPlayer) override;
    // Avoids larger units only while far out, none within 1000 of its target.
    float GetAvoidanceWeight() const override;
    void Attack(float dt) override;
};
