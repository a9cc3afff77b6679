// The real game, stand-in and present, reporting what they cost: every 5 s of wall time a line
//   frames N seconds S cpu C
// with the frames shown, the wall time and the process's processor time (all threads, Mesa's
// drawing threads among them) over those 5 s. With the argument "play" an onslaught game starts
// as soon as the menus are entered, without its wave script, with an enemy of every class held
// before the turret and the gun firing at one: a busy picture that stays the same. Without it,
// the main menu.
#include "quiet_battle.h"
#include "shell/main_loop.h"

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
        quietbattle::StartQuietOnslaught(*this);
        Enemy* first = quietbattle::PlaceHeld(*this, quietbattle::kEveryClass);
        // The gun's target never dies, so that the picture stays the same.
        if (first) first->health = 1.0e9f;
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
