// Runs the real frame loop with an application frame that reports what the loop asks of it:
// the update at which the menus are entered, how often, and the loading steps before.
#include "shell/game_foundation.h"
#include "shell/main_loop.h"

#include <cstdio>

namespace {

class LoopProbe : public GameFoundation {
public:
    LoopProbe() { loadingStepsTotal = 3; }
    ~LoopProbe() override = default;

    // The loop tells the frame its size before every update.
    void SetScreenSize(int width, int height) override {
        ++updates;
        GameFoundation::SetScreenSize(width, height);
    }
    void LoadStep() override {
        ++loadSteps;
        GameFoundation::LoadStep();
    }
    void EnterMenus() override {
        // The loop enters the menus before it tells the size of that frame.
        std::printf("menus entered in frame %d after %d loading steps\n", updates + 1, loadSteps);
        GameFoundation::EnterMenus();
    }
    void UpdateMenus(float) override { ++menuUpdates; }

    int updates = 0;
    int loadSteps = 0;
    int menuUpdates = 0;
};

LoopProbe* g_probe = nullptr;

}  // namespace

int main() {
    int status = RunApplication([]() -> GameFoundation* {
        g_probe = new LoopProbe;
        return g_probe;
    });
    std::printf("exit %d, %d menu updates\n", status, g_probe ? g_probe->menuUpdates : -1);
    return status;
}
