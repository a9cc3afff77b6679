// The game's own frame loop and renderer with a battlefield set up for a picture: as soon as
// the menus are entered an onslaught game starts without its wave script, a few enemies stand
// before the turret and the gun fires at one of them. The test mode's script saves the frame.
#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "game/game.h"
#include "shell/main_loop.h"
#include "waves/wave_manager.h"

namespace {

class PlayProbe : public Game {
public:
    void EnterMenus() override {
        Game::EnterMenus();
        if (started_) return;
        started_ = true;
        StartGame(kModeOnslaught, false);
        waveManager->waveNames.clear();
        struct Placed {
            const char* className;
            Vector3 at;
        } const placed[] = {
            {"Tank", {-55, 0, 160}},       {"HeavyTank", {75, 0, 230}},  {"ThermalDroid", {5, 0, 95}},
            {"Kestrel", {35, 48, 210}},    {"ThermalDart", {-95, 38, 190}},
            {"Cormorant", {-20, 150, 560}}, {"Nightjar", {150, 0, 330}},
        };
        Enemy* first = nullptr;
        for (const Placed& p : placed) {
            Enemy* enemy = CreateEnemy(p.className, base);
            if (!enemy) continue;
            // Held where they were put, so that every one is in the picture; a stunned
            // Nightjar is drawn even when cloaked.
            enemy->stunTimer = 1000.0f;
            if (enemy->IsAirborne()) enemy->moveSpeed = 0;
            scene->AddObject(enemy, p.at.x, p.at.y, p.at.z);
            if (!first) first = enemy;
        }
        base->SetTarget(first);
    }

private:
    bool started_ = false;
};

}  // namespace

int main() {
    return RunApplication([]() -> GameFoundation* { return new PlayProbe; });
}
