// The real game and stand-in with a quiet battlefield for the keys' test: as soon as the menus
// are entered an onslaught game starts without its wave script, two tanks stand still before
// the turret, and the program reports on standard output what the player's keys did:
//   ready ID X Y ID X Y   each tank's id and where it is drawn, in landscape pixels
//   heading DEGREES       the turret has come to rest facing a new way
//   rocket TARGET         a rocket has left for the object with that id
//   armed                 the launcher can fire again
//   paused / playing      the pause menu has opened, or play has resumed
#include "battlefield/projectiles.h"
#include "battlefield/weapons.h"
#include "quiet_battle.h"
#include "shell/main_loop.h"

#include <cmath>
#include <cstdio>

namespace {

class KeysProbe : public Game {
public:
    void EnterMenus() override {
        Game::EnterMenus();
        if (started_) return;
        started_ = true;
        quietbattle::StartQuietOnslaught(*this);
        const quietbattle::PlacedEnemy tanks[] = {{"Tank", {-70, 0, 220}}, {"Tank", {70, 0, 220}}};
        Enemy* made[2] = {nullptr, nullptr};
        quietbattle::PlaceHeld(*this, tanks, made);
        for (int i = 0; i < 2; ++i) tankIds_[i] = made[i] ? made[i]->id : 0;
        heading_ = base->GetHeading();
    }

    void UpdateGame(float dt) override {
        Game::UpdateGame(dt);
        if (!started_ || !base) return;
        if (paused_) {
            paused_ = false;
            Say("playing");
        }
        if (!ready_ && ++frames_ > 3) {
            std::printf("ready");
            for (const uint32_t id : tankIds_) {
                const GameObject* tank = FindObject(id);
                const Vector4 at = tank ? renderer.Project(tank->position) : Vector4();
                std::printf(" %u %d %d", id, int(std::lround(at.x)), int(std::lround(at.y)));
            }
            Say("");
            ready_ = true;
        }
        const Weapon* launcher = base->GetWeapon(Base::kRocketLauncher);
        if (!armed_ && playTime - launcher->lastFireTime >= RocketLauncher::kIntervalMs / 1000.0f) {
            armed_ = true;
            Say("armed");
        }
        if (base->turner.IsIdle() && base->turnQueue.empty() && base->GetHeading() != heading_) {
            heading_ = base->GetHeading();
            std::printf("heading %.0f\n", double(heading_));
            std::fflush(stdout);
        }
        for (SceneObject* object : scene->objects) {
            const Rocket* rocket = dynamic_cast<const Rocket*>(object);
            if (!rocket || rocket->id <= lastRocket_) continue;
            lastRocket_ = rocket->id;
            armed_ = false;
            std::printf("rocket %u\n", rocket->targetId);
            std::fflush(stdout);
        }
    }

    void UpdatePaused(float dt) override {
        Game::UpdatePaused(dt);
        // Said once the menu is up and takes presses, not while it fades in.
        if (paused_ || GetPhase() != Phase::Paused) return;
        paused_ = true;
        Say("paused");
    }

private:
    static void Say(const char* what) {
        std::printf("%s\n", what);
        std::fflush(stdout);
    }

    bool started_ = false;
    bool ready_ = false;
    bool paused_ = false;
    int frames_ = 0;
    bool armed_ = true;
    uint32_t tankIds_[2] = {0, 0};
    uint32_t lastRocket_ = 0;
    float heading_ = 0;
};

}  // namespace

int main() {
    return RunApplication([]() -> GameFoundation* { return new KeysProbe; });
}
