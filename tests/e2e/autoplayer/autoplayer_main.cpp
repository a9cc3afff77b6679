// The automatic player: the real game in its own frame loop on the stand-in's fixed clock (no
// waiting for the display), played through the platform's event queue by a player that sees
// only what a player sees. It plays the campaign to "Victory!" printing a line per wave, or
// onslaught for a given number of minutes printing a line a minute, and fails when it loses,
// when a wave never ends, when two panels are open at once, or when play stops going forward.
//
//   autoplayer campaign [--waves N]       a new campaign; with N, it stops once wave N is won
//   autoplayer continue [--waves N]       the saved campaign, continued from its menu
//   autoplayer onslaught [--minutes M]    onslaught for M minutes of play (default 10), a
//                                         line a minute: the enemies on the field, the kills,
//                                         the score and the integrity
//   autoplayer soak [--minutes M]         onslaught for M minutes (default 60), a new game
//                                         whenever the bunker falls, a line a minute with what
//                                         the process and game hold, and the census's checks
//   --profile NAME                        beginner, regular or expert (the default), profile.h
//   --until-fall 1                        the bunker's fall ends the run as a result, not a
//                                         failure (the playtests' runs)
//   --paced-from MINUTES                  from that much play on, one frame per 1/60 s of the
//                                         wall clock, for recording the sound with SDL's disk
//                                         audio driver (SDL_AUDIODRIVER=disk)
//   --busiest-minute M                    reports the last frame of minute M of play with the
//                                         most enemies in view, so past the notice that comes
//                                         as the minute begins (with AUTOPLAYER_SCRIPT, a replay
//                                         can save that frame as a picture)
//   --wave-limit MIN                      a wave that runs longer than this fails (default 12)
//   --seed N                              another start of the fixed clock, so another seed
//                                         (and other dice for the player)
//   AUTOPLAYER_TRACE=FILE                 what the player saw and did, second by second
//   AUTOPLAYER_SCRIPT=FILE                the player's touches as a script of the test mode
//                                         (QUORVANE_TEST_SCRIPT), for writing a replay
#include "referee.h"

#include "engine/profiler.h"
#include "platform/standin.h"
#include "platform/test_mode.h"
#include "shell/main_loop.h"

#include <cstdio>
#include <cstdlib>

namespace {

Options g_options;
AutoPlayer* g_player = nullptr;
Referee* g_referee = nullptr;

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, g_options)) {
        PrintUsage(argv[0]);
        return 2;
    }
    // The test mode's clock: a fixed step per frame from a fixed start, so the seed and every
    // frame's time step are the same on every run, and no frame waits for the display.
    // The game seeds its random numbers with the clock's seconds halved.
    standin::UseFixedClock(standin::kScriptStartMicros + int64_t(g_options.seed) * 2000000,
                           standin::kScriptStepMicros);
    // The report of the game's profiler at every game over would break up the table.
    SetProfileReportStream(stderr);
    g_options.profile.Print(stdout);
    AutoPlayer player(g_options.mode, g_options.continueSaved, g_options.profile,
                      PlayerSeed(g_options));
    // For tuning: what the player saw and did, second by second.
    if (const char* path = std::getenv("AUTOPLAYER_TRACE"); path && path[0]) {
        player.SetTrace(std::fopen(path, "w"));
    }
    Referee referee(g_options);
    g_player = &player;
    g_referee = &referee;
    const int loop = RunApplication([]() -> GameFoundation* {
        auto* game = new PlayedGame(*g_player, *g_referee, g_options);
        // For writing a replay: what the hands did, as a script of the test mode.
        if (const char* path = std::getenv("AUTOPLAYER_SCRIPT"); path && path[0]) {
            g_player->GetHands().SetScriptOut(std::fopen(path, "w"), game->Passes());
        }
        return game;
    });
    if (loop != 0) return 1;
    return referee.Status() == 0 ? 0 : 1;
}
