// The game's own frame loop and renderer with a battlefield set up for a picture: as soon as
// the menus are entered an onslaught game starts without its wave script, a few enemies stand
// before the turret and the gun fires at one of them. The test mode's script saves the frame.
#include "quiet_battle.h"
#include "shell/main_loop.h"

namespace {

class PlayProbe : public Game {
public:
    void EnterMenus() override {
        Game::EnterMenus();
        if (started_) return;
        started_ = true;
        quietbattle::StartQuietOnslaught(*this);
        Enemy* first = quietbattle::PlaceHeld(*this, quietbattle::kEveryClass);
        base->SetTarget(first);
    }

private:
    bool started_ = false;
};

}  // namespace

int main() {
    return RunApplication([]() -> GameFoundation* { return new PlayProbe; });
}
