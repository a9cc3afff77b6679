// Onslaught play set up for pictures of the heads-up display: as soon as the menus are entered a
// game starts without its wave script, with enemies before the turret (one of them locked on,
// too tough to die) and more all round it for the radar, the counters and bars part-way, a score
// on the board, and later a broken shield. The test mode's script opens the accessory panel
// with a press on the corner button and saves the frames.
#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "battlefield/weapons.h"
#include "game/game.h"
#include "quiet_battle.h"
#include "shell/main_loop.h"

namespace {

// Frames of play before the shield breaks: after the script's first picture, before its second.
constexpr int kShieldBreakFrame = 175;

class HudProbe : public Game {
public:
    void EnterMenus() override {
        Game::EnterMenus();
        if (started_) return;
        started_ = true;
        quietbattle::StartQuietOnslaught(*this);
        struct Placed {
            const char* className;
            Vector3 at;
            bool inView;
        } const placed[] = {
            // In view, too tough to die under the gun: the first one is the target, the second
            // is picked by the script's press.
            {"HeavyTank", {75, 0, 230}, true}, {"Tank", {-55, 0, 160}, true},
            {"Kestrel", {35, 48, 210}, true}, {"ThermalDroid", {5, 0, 95}, true},
            {"Cormorant", {-20, 150, 560}, true},
            // All round, for the radar (its rim lies 1,600 away).
            {"Tank", {900, 0, 300}, false},          {"HeavyTank", {-1100, 0, -200}, false},
            {"Tank", {200, 0, -1300}, false},        {"ThermalDroid", {-600, 0, 800}, false},
            {"Kestrel", {700, 60, -700}, false},     {"Cormorant", {-1200, 150, 900}, false},
            {"Tank", {1450, 0, 500}, false},
        };
        Enemy* first = nullptr;
        for (const Placed& p : placed) {
            Enemy* enemy = CreateEnemy(p.className, base);
            if (!enemy) continue;
            // Held where they were put; the radar shows them at full strength at once.
            enemy->stunTimer = 1000.0f;
            enemy->age = 5.0f;
            if (enemy->IsAirborne()) enemy->moveSpeed = 0;
            if (p.inView) enemy->health = 1.0e9f;
            scene->AddObject(enemy, p.at.x, p.at.y, p.at.z);
            if (!first) first = enemy;
        }
        base->SetTarget(first);

        base->resources = 1234.0f;
        base->GetWeapon(Base::kRocketLauncher)->SetAmmo(4);  // few left: the counter turns red
        base->GetWeapon(Base::kNukeLauncher)->SetAmmo(1);
        base->shield = 0.65f * base->maxShield;
        base->integrity = 0.7f * base->maxIntegrity;
        score = 12345.0f;
    }

    void UpdateGame(float dt) override {
        Game::UpdateGame(dt);
        if (++frames_ != kShieldBreakFrame || !base) return;
        base->TakeDamage(base->shield + 40.0f);
        // Part of the way back, so that the recharge bar shows.
        base->shieldDownTimer = 0.4f * base->shieldDownDelay;
    }

private:
    bool started_ = false;
    int frames_ = 0;
};

}  // namespace

int main() {
    return RunApplication([]() -> GameFoundation* { return new HudProbe; });
}
