#include "battlefield/bunker.h"

#include "battlefield/weapons.h"
#include "game/game.h"

#include <cmath>

namespace {

// fmodf rather than repeated steps of 360: an infinite or huge angle would never get there.
float WrapDegrees(float degrees) {
    float wrapped = fmodf(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
        // A tiny negative remainder rounds up to exactly 360, which is outside the range.
        if (wrapped >= 360.0f) wrapped = 0;
    }
    return wrapped;
}

// The bunker is built to take less punishment on the easier settings: the other way round
// from the enemies.
float BunkerDamageScale(int32_t difficulty) {
    if (difficulty == 0) return 0.5f;
    if (difficulty == 1) return 0.8f;
    return 1.0f;
}

constexpr size_t kTurnQueueReserve = 16;

}  // namespace

void TurnEngine::Update(float dt) {
    if (target == angle) return;
    target = WrapDegrees(target);
    angle = WrapDegrees(angle);

    bool upwards;
    if (target < angle) {
        if ((target - (angle - 360.0f)) < (angle - target)) {
            angle -= 360.0f;
            upwards = true;
        } else {
            upwards = false;
        }
    } else if (target > angle) {
        if ((target - angle) <= (angle - (target - 360.0f))) {
            upwards = true;
        } else {
            target -= 360.0f;
            upwards = false;
        }
    } else {
        return;  // the same direction once wrapped (0 and 360): already there
    }

    if (upwards) {
        angle += dt * speed;
        if (angle > target) angle = target;
    } else {
        angle -= dt * speed;
        if (angle < target) angle = target;
    }
}

Base::Base(Game* game_) : GameObject(game_) {
    size = kRadius;
    turner.SetSpeed(turnSpeed);
    // Swipes append during play; room for them up front keeps a press from allocating.
    turnQueue.reserve(kTurnQueueReserve);
    weapons.reserve(4);
    weapons.push_back(new Weapon1(game, this));
    weapons.push_back(new RocketLauncher(game, this));
    weapons.push_back(new EMPGenerator(game, this));
    weapons.push_back(new NukeLauncher(game, this));
    weapons[kRocketLauncher]->SetAmmo(kStartRockets);
    weapons[kEmpGenerator]->SetAmmo(kStartEmps);
    // A count of 0, not unlimited: the nuke clicks until an upgrade adds one.
    weapons[kNukeLauncher]->SetAmmo(kStartNukes);
    if (game) {
        game->RegisterObject(this);
        registered = true;
    }
}

Base::~Base() {
    for (Weapon* weapon : weapons) delete weapon;
    weapons.clear();
}

const Matrix4* Base::GetWorldMatrix() const {
    RotationY(worldMatrix_, backdropMode ? backdropAngle : turner.GetAngle());
    return &worldMatrix_;
}

void Base::SwivelMinus(bool pressed) { OnTurnGesture(kTurnMinus, pressed); }
void Base::SwivelPlus(bool pressed) { OnTurnGesture(kTurnPlus, pressed); }
void Base::SwivelAround(bool pressed) { OnTurnGesture(kTurnAround, pressed); }

void Base::OnTurnGesture(int32_t command, bool pressed) {
    if (command < kTurnMinus || command > kTurnAround) return;
    if (!pressed) {
        turnHeld[command] = false;
        return;
    }
    if (command == kTurnAround) {
        if (!turnQueue.empty()) turnQueue.clear();
    } else if (!turnQueue.empty() && turnQueue.back() != command) {
        // A swipe the other way drops what is pending; the turn under way still completes.
        turnQueue.clear();
    }
    if (!turnHeld[command]) {
        turnQueue.push_back(command);
        turnHeld[command] = true;
    }
}

void Base::SetTarget(GameObject* object) {
    if (!object) {
        ClearTarget();
        return;
    }
    targetId = object->id;
}

void Base::ClearTarget() {
    targetId = 0;
    weapons[kPrimaryGun]->StopFiring();
}

void Base::SetRocketTrigger(bool on) {
    if (on) weapons[kRocketLauncher]->StartFiring();
    else weapons[kRocketLauncher]->StopFiring();
}

void Base::SetEmpTrigger(bool on) {
    if (on) weapons[kEmpGenerator]->StartFiring();
    else weapons[kEmpGenerator]->StopFiring();
}

void Base::SetNukeTrigger(bool on) {
    if (on) weapons[kNukeLauncher]->StartFiring();
    else weapons[kNukeLauncher]->StopFiring();
}

void Base::Recycle(float value) { AddResources(value * recyclingRate); }

void Base::AddResources(float amount) {
    const float old = resources;
    resources += amount;
    if (old < kMiserResources && resources >= kMiserResources && game) {
        game->UnlockAchievement("miser");
    }
}

void Base::SetBackdropMode(bool on) {
    // The menus switch it on every frame; only the switch itself starts from the turret.
    if (on && !backdropMode) backdropAngle = turner.GetAngle();
    backdropMode = on;
}

bool Base::Update(float dt) {
    if (IsDeadOrDying() || !game) return GameObject::Update(dt);

    const bool current = game->IsCurrentBunker(this);
    Camera& camera = game->renderer.camera;
    if (current && introPending) {
        camera.AddEffect(kCameraEffectRotation, kAxisX, 4.0f, 0.05f, false, 2.0f);
        introPending = false;
    }

    if (game->IsMiningActive()) AddResources(dt * miningRate);

    if (turner.IsIdle()) {
        if (!turnQueue.empty()) {
            const int32_t command = turnQueue.back();
            turnQueue.pop_back();
            if (command == kTurnMinus) heading -= 90.0f;
            else if (command == kTurnPlus) heading += 90.0f;
            else heading += 180.0f;
            heading = WrapDegrees(heading);
            turner.SetTarget(heading);
            turner.SetSpeed(command == kTurnAround ? 2.0f * turnSpeed : turnSpeed);
            turnStarted[command] = true;
            if (command == kTurnAround) game->PlaySound("fast_swivel", false, 1.0f, 0);
            game->PlaySound("swivel", false, 1.0f, 0);
        }
        // Tested after taking the next command, so a chain of turns settles once, at its end.
        if (turner.IsIdle() && (turnStarted[0] || turnStarted[1] || turnStarted[2])) {
            if (current) {
                float roll, yaw;
                if (turnStarted[kTurnAround]) {
                    roll = -0.0225f;
                    yaw = -0.105f;
                } else {
                    const float d = turnStarted[kTurnMinus] ? 1.0f : -1.0f;
                    roll = d * 0.015f;
                    yaw = d * 0.07f;
                }
                camera.AddEffect(kCameraEffectRotation, kAxisZ, 6.0f, roll, false, 0.65f);
                camera.AddEffect(kCameraEffectRotation, kAxisY, 6.0f, yaw, false, 0.65f);
            }
            turnStarted[0] = turnStarted[1] = turnStarted[2] = false;
        }
    }

    turner.Update(dt);
    Matrix4 rotation;
    RotationY(rotation, turner.GetAngle());
    facing = kAxisZ;
    TransformPoint(facing, rotation);

    UpdateShield(dt);

    GameObject* target = targetId != 0 ? game->FindObject(targetId) : nullptr;
    if (target) {
        if (camera.IsSphereVisible(target->position, target->GetRadius())) {
            weapons[kPrimaryGun]->StartFiring();
        } else {
            ClearTarget();
        }
    } else {
        weapons[kPrimaryGun]->StopFiring();
    }

    for (Weapon* weapon : weapons) weapon->Update(dt);

    return GameObject::Update(dt);
}

void Base::UpdateShield(float dt) {
    if (shieldDownTimer <= 0) {
        const float regenerated = shield + dt * shieldRegen;
        shield = regenerated < maxShield ? regenerated : maxShield;
        return;
    }
    shieldDownTimer -= dt;
    if (shieldDownTimer <= 0) {
        shield = maxShield * 0.5f;
        // The game owns the message and the warning loop that the break started.
        game->OnShieldStateChanged(true);
    }
}

void Base::TakeDamage(float amount) {
    // Once destroyed the bunker takes nothing more: a late hit must not break the shield and
    // start the warning loop during the death sequence.
    if (IsDeadOrDying() || !game) return;
    amount *= BunkerDamageScale(game->difficulty);

    if (shield <= 0) {
        game->FlashBunkerHit(amount * 10.0f / maxIntegrity);
        DamageIntegrity(amount);
        return;
    }
    const float remaining = shield - amount;
    game->FlashShieldHit(amount * 5.0f / maxShield);
    if (remaining < 0) {
        const float excess = -remaining;
        DamageIntegrity(excess);
        game->FlashBunkerHit(excess * 10.0f / maxIntegrity);
        shieldDownTimer = shieldDownDelay;
        game->OnShieldStateChanged(false);
        shield = 0;
    } else {
        // Exactly 0 is not a break: no timer, and the shield regenerates from there.
        shield = remaining;
    }
}

void Base::DamageIntegrity(float amount) {
    if (IsDeadOrDying()) return;
    integrity -= amount;
    if (integrity <= 0) {
        dead = true;
        game->StartDeathSequence();
    }
}
