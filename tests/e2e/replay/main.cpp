// The game as it ships, in its own frame loop, played by a recorded script on the stand-in's
// test mode (QUORVANE_TEST_SCRIPT); at the end it writes what happened as a short summary
// (see journal.h). Nothing of the game is changed: the program only looks.
//   QUORVANE_REPLAY_SUMMARY=FILE   where the summary goes (standard output without it)
//   QUORVANE_REPLAY_WATCH=N        every N frames, where the targetable units stand on the
//                                  screen (out of view: where from the bunker), on standard
//                                  error: for writing a script by hand
#include "journal.h"

#include "game/game.h"
#include "shell/main_loop.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Journal g_journal;
int g_frame = 0;
int g_watchEvery = 0;

class ReplayedGame : public Game {
public:
    // The main loop sets the screen size at the start of every pass: the previous frame has
    // then been drawn and its input handled.
    void SetScreenSize(int width, int height) override {
        if (g_frame > 0) Look();
        ++g_frame;
        Game::SetScreenSize(width, height);
    }

    void Look() {
        g_journal.Observe(*this, g_frame);
        if (g_watchEvery > 0 && g_frame % g_watchEvery == 0) {
            std::fputs(Journal::Watch(*this, g_frame).c_str(), stderr);
        }
    }
};

std::string ScriptName() {
    const char* path = std::getenv("QUORVANE_TEST_SCRIPT");
    const std::string script = path ? path : "";
    const size_t slash = script.rfind('/');
    return slash == std::string::npos ? script : script.substr(slash + 1);
}

}  // namespace

int main() {
    if (const char* every = std::getenv("QUORVANE_REPLAY_WATCH")) g_watchEvery = std::atoi(every);
    const int status = RunApplication([]() -> GameFoundation* { return new ReplayedGame; });
    // The loop has ended after the last frame's input: the application is left standing.
    ReplayedGame* game = static_cast<ReplayedGame*>(g_game);
    if (!game) return 1;
    game->Look();
    const std::string summary = g_journal.Summary(*game, ScriptName());
    const char* path = std::getenv("QUORVANE_REPLAY_SUMMARY");
    FILE* out = path && path[0] ? std::fopen(path, "w") : stdout;
    if (!out) {
        std::fprintf(stderr, "cannot write the summary %s\n", path);
        return 1;
    }
    std::fputs(summary.c_str(), out);
    if (out != stdout) std::fclose(out);
    return status;
}
