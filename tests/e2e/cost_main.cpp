// The real game, stand-in and present, reporting what they cost: every 5 s of wall time a line
//   frames N seconds S cpu C
// with the frames shown, the wall time and the process's processor time (all threads, Mesa's
// drawing threads among them) over those 5 s. With the argument "play" an onslaught game starts
// as soon as the menus are entered, without its wave script, with an enemy of every class held
// before the turret and the gun firing at one: a busy picture that stays the same. Without it,
// the main menu.
#include "battlefield/bunker.h"
#include "battlefield/enemies.h"
#include "game/game.h"
#include "shell/main_loop.h"
#include "waves/wave_manager.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

bool g_play = false;

double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6 +
           double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
}

class CostProbe : public Game {
public:
    void EnterMenus() override {
        Game::EnterMenus();
        if (!g_play || started_) return;
        started_ = true;
        StartGame(kModeOnslaught, false);
        waveManager->waveNames.clear();
        const struct {
            const char* className;
            Vector3 at;
        } placed[] = {
            {"Tank", {-55, 0, 160}},       {"HeavyTank", {75, 0, 230}},  {"ThermalDroid", {5, 0, 95}},
            {"Kestrel", {35, 48, 210}},    {"ThermalDart", {-95, 38, 190}},
            {"Cormorant", {-20, 150, 560}}, {"Nightjar", {150, 0, 330}},
        };
        Enemy* first = nullptr;
        for (const auto& p : placed) {
            Enemy* enemy = CreateEnemy(p.className, base);
            if (!enemy) continue;
            enemy->stunTimer = 1.0e6f;
            enemy->health = 1.0e9f;
            if (enemy->IsAirborne()) enemy->moveSpeed = 0;
            scene->AddObject(enemy, p.at.x, p.at.y, p.at.z);
            if (!first) first = enemy;
        }
        base->SetTarget(first);
    }

    // Called once a frame by the loop, through Update.
    void Count() {
        const double now = Now();
        if (start_ == 0) {
            start_ = now;
            cpu_ = ProcessorSeconds();
        }
        ++frames_;
        if (now - start_ >= 5.0) {
            const double cpu = ProcessorSeconds();
            std::printf("frames %d seconds %.3f cpu %.3f\n", frames_, now - start_, cpu - cpu_);
            std::fflush(stdout);
            start_ = now;
            cpu_ = cpu;
            frames_ = 0;
        }
    }

    void UpdateMenus(float dt) override {
        Game::UpdateMenus(dt);
        Count();
    }
    void UpdateGame(float dt) override {
        Game::UpdateGame(dt);
        Count();
    }

private:
    bool started_ = false;
    double start_ = 0, cpu_ = 0;
    int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    g_play = argc > 1 && std::strcmp(argv[1], "play") == 0;
    return RunApplication([]() -> GameFoundation* { return new CostProbe; });
}
