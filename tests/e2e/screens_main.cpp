// The game's own frame loop and renderer, for pictures of every screen reached by scripted
// presses as a player reaches them. One thing differs from the game: during play the back
// gesture ends the game at once (the campaign in victory, onslaught in defeat with a score of
// 12,345), so that a script reaches both game-over screens in a few seconds instead of waiting
// for the enemies to wreck the bunker.
#include "game/game.h"
#include "shell/main_loop.h"

namespace {

class ScreenProbe : public Game {
public:
    void HandleGameInput(const InputEvent& event) override {
        const bool ending = endCountdown > 0 || gameOver;
        if (event.type == kInputBack && !ending && !overlayBlocking) {
            if (mode == kModeOnslaught) {
                score = 12345.0f;
                StartDeathSequence();
            } else {
                Victory();
            }
            return;
        }
        Game::HandleGameInput(event);
    }
};

}  // namespace

int main() {
    return RunApplication([]() -> GameFoundation* { return new ScreenProbe; });
}
