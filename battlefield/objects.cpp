#include "battlefield/objects.h"

#include "game/game.h"

namespace {

// Enemies are tougher on the harder settings: the amount an object takes per point of damage.
float EnemyDamageScale(int32_t difficulty) {
    if (difficulty == 0) return 2.0f;
    if (difficulty == 1) return 1.4f;
    return 1.0f;
}

}  // namespace

GameObject::~GameObject() {
    if (registered && game) game->UnregisterObject(id);
}

bool GameObject::Update(float dt) {
    age += dt;
    if (stunTimer >= 0) stunTimer -= dt;
    if (lifetimeLeft >= 0) {
        lifetimeLeft -= dt;
        if (lifetimeLeft < 0) dead = true;
        // A zero lifetime (die on the next update) has no share left to show.
        lifeFraction = lifetimeTotal > 0 ? lifetimeLeft / lifetimeTotal : 0;
    }
    if (dead && !LingersAfterDeath()) return true;
    nukedThisFrame = false;
    return false;
}

void GameObject::TakeDamage(float amount) {
    if (game) amount *= EnemyDamageScale(game->difficulty);
    // A dying object keeps its reward from being paid twice: its countdown ends all damage.
    if (!IsDamageable() || dead || lifetimeLeft >= 0) return;
    health -= amount;
    if (health <= 0) Destroy(true);
}

void GameObject::SetLifetime(float seconds) {
    if (lifetimeLeft >= 0) return;
    lifetimeTotal = seconds;
    lifetimeLeft = seconds;
}

float GameObject::GetLifeFraction() const {
    if (lifetimeLeft < 0 || !(lifetimeTotal > 0)) return 0;
    return lifetimeLeft / lifetimeTotal;
}

void GameObject::Stun() {
    if (!IsDamageable() || dead || lifetimeLeft >= 0 || IsAirborne()) return;
    const float f = RandomFraction();
    stunTimer = kStunBase + kStunSpread * f;
}
