// The program's entry point: the phone's start-up and frame loop with the game as the
// application object.
#include "game/game.h"
#include "shell/main_loop.h"

int main(int, char**) {
    return RunApplication([]() -> GameFoundation* { return new Game(); });
}
