// The player's bunker and turret: queued swivels, the selected target, integrity behind a
// regenerating shield, resources; it owns its four weapons and the scene owns it.
#pragma once

#include "battlefield/objects.h"
#include "engine/held_number.h"

#include <cstdint>
#include <vector>

class Weapon;

// Turns an angle (degrees) towards a target angle at a constant speed, the shorter way round.
class TurnEngine {
public:
    virtual ~TurnEngine() = default;

    void SetSpeed(float degreesPerSecond) { speed = degreesPerSecond; }
    float GetAngle() const { return angle; }
    void SetAngle(float degrees) { angle = degrees; }
    void SetTarget(float degrees) { target = degrees; }
    // Target minus angle, as stored (both may have been wrapped by the last Update).
    float GetRemaining() const { return target - angle; }
    bool IsIdle() const { return target == angle; }
    // Wraps both angles into [0, 360) and moves the angle towards the target, never past it.
    void Update(float dt);

    float angle = 0;
    float target = 0;
    float speed = 0;
};

// The bunker with its gun turret, the one object the player controls; it never moves.
class Base : public GameObject {
public:
    enum WeaponIndex : int32_t {
        kPrimaryGun = 0,
        kRocketLauncher = 1,
        kEmpGenerator = 2,
        kNukeLauncher = 3,
    };
    // Turn commands, the entries of turnQueue.
    enum TurnCommand : int32_t {
        kTurnMinus = 0,   // heading -90
        kTurnPlus = 1,    // heading +90
        kTurnAround = 2,  // heading +180 at twice the turn speed
    };

    static constexpr float kRadius = 40.0f;
    // The shield's base regeneration, also the unit of the shield upgrade.
    static constexpr float kShieldRegenBase = 2.0f;
    static constexpr int32_t kStartRockets = 10;
    static constexpr int32_t kStartEmps = 3;
    static constexpr int32_t kStartNukes = 0;
    // Crossing this many resources upwards in one addition unlocks "miser".
    static constexpr float kMiserResources = 500.0f;

    // Creates the four weapons and registers the bunker with the game.
    explicit Base(Game* game);
    // Deletes the four weapons.
    ~Base() override;

    bool Update(float dt) override;
    // Nothing: the view is the turret's own.
    void Draw(Renderer&) override {}
    float GetRadius() const override { return kRadius; }
    // The rotation about y by backdropAngle in backdrop mode, else by the turret's angle; the
    // camera riding the turret follows it.
    const Matrix4* GetWorldMatrix() const override;
    bool IsDamageable() const override { return true; }
    // A destroyed bunker stays in the scene; the game ends play instead.
    bool LingersAfterDeath() const override { return true; }
    uint32_t GetTargetId() const override { return targetId; }
    // Scaled the other way round from the enemies' damage, then taken by the shield first.
    void TakeDamage(float amount) override;
    Vector3 GetFacing() const override { return facing; }

    // Swipe gestures: each press queues its turn once until released.
    void SwivelMinus(bool pressed);
    void SwivelPlus(bool pressed);
    void SwivelAround(bool pressed);
    // Null acts as ClearTarget.
    void SetTarget(GameObject* object);
    // Also stops the primary gun.
    void ClearTarget();
    void SetRocketTrigger(bool on);
    void SetEmpTrigger(bool on);
    void SetNukeTrigger(bool on);
    // Null for an index outside 0 to 3.
    Weapon* GetWeapon(int index) const {
        return index >= 0 && index < int(weapons.size()) ? weapons[size_t(index)] : nullptr;
    }
    float GetHeading() const { return turner.GetAngle(); }

    static float HeldRate(float rate) { return HeldReal(rate, -kMaxRate, kMaxRate); }

    float GetIntegrityFraction() const { return integrity / maxIntegrity; }
    void SetIntegrityFraction(float f) { integrity = maxIntegrity * f; }
    // Never above full integrity.
    void Repair(float f) {
        const float repaired = integrity + maxIntegrity * f;
        integrity = repaired < maxIntegrity ? repaired : maxIntegrity;
    }
    float GetShieldFraction() const { return (shield > 0 ? shield : 0) / maxShield; }
    float GetShieldRechargeProgress() const {
        const float progress = 1.0f - shieldDownTimer / shieldDownDelay;
        return progress > 0 ? progress : 0;
    }
    bool IsShieldUp() const { return shield > 0; }
    void RestoreShield() {
        shieldDownTimer = 0;
        shield = maxShield;
    }
    // The rates grow with every purchase, and a saved campaign may replay any number of them:
    // each is held to kMaxRate, so that resources and the shield stay finite numbers.
    static constexpr float kMaxRate = 1.0e6f;
    void AddShieldRegen(float f) { shieldRegen = HeldRate(shieldRegen + f * kShieldRegenBase); }
    void AddMiningRate(float x) { miningRate = HeldRate(miningRate + x); }
    // Compounding: the bonus is a share of the current rate.
    void AddRecyclingBonus(float f) { recyclingRate = HeldRate(recyclingRate + recyclingRate * f); }
    void SpendResources(float x) { resources -= x; }
    // Adds value x recyclingRate to the resources.
    void Recycle(float value);
    // Mining and recycling both come through here, so that either can unlock "miser".
    void AddResources(float amount);
    // Switching on takes the turret's current angle as the backdrop's starting point.
    void SetBackdropMode(bool on);
    // The menus turn the view at 5 degrees per second.
    void AdvanceBackdrop(float dt) { backdropAngle += 5.0f * dt; }

    bool introPending = true;
    TurnEngine turner;
    Vector3 facing{0, 0, 1};
    float turnSpeed = 150.0f;
    float heading = 0;  // the heading ordered so far, in [0, 360)
    std::vector<int32_t> turnQueue;  // pending TurnCommands, taken from the back
    bool turnHeld[3] = {false, false, false};
    bool turnStarted[3] = {false, false, false};  // its settle wobble is still to come
    uint32_t targetId = 0;
    float maxIntegrity = 1000.0f;
    float maxShield = 75.0f;
    float shield = 75.0f;
    float integrity = 1000.0f;
    float shieldRegen = kShieldRegenBase;
    float shieldDownTimer = 0;
    float shieldDownDelay = 10.0f;
    std::vector<Weapon*> weapons;  // owned, by WeaponIndex
    float resources = 0;
    float miningRate = 0.5f;
    float recyclingRate = 0.05f;
    bool backdropMode = false;
    float backdropAngle = 0;

private:
    // One swipe command pressed or released.
    void OnTurnGesture(int32_t command, bool pressed);
    void UpdateShield(float dt);
    // Integrity damage after the shield; the first hit that reaches 0 starts the game's end.
    void DamageIntegrity(float amount);

    // Filled by GetWorldMatrix, which hands the camera a pointer to it.
    mutable Matrix4 worldMatrix_;
};
