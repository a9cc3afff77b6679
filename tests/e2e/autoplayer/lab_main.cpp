// The automatic player's lab: the same player, referee and game as the real program and the
// same options, but headless and unpaced: the recording OpenGL stand-in of the unit tests in
// place of a driver (drawing nothing), SDL's dummy video and audio, no X server, and the
// player's touches handed to the frame as the main loop hands a finger's. A campaign takes a
// minute or so instead of ten, which is what tuning waves needs. It is not the real program:
// the tables kept in docs/ come from e2e_autoplayer.
//
//   autoplayer_lab ARGS...    the arguments of e2e_autoplayer (autoplayer_main.cpp)
#include "referee.h"

#include "../../unit/gl_recorder.h"
#include "engine/profiler.h"
#include "platform/standin.h"
#include "platform/test_mode.h"
#include "shell/input_event.h"

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

// The phone's portrait surface.
constexpr int kPortraitWidth = 320;
constexpr int kPortraitHeight = 480;
// The main loop's splash before the menus.
constexpr long kSplashMilliseconds = 5000;

struct Delivery {
    std::deque<InputEvent> events;
    bool quit = false;
};

void Deliver(Hands::Touch touch, int x, int y, void* context) {
    auto& delivery = *static_cast<Delivery*>(context);
    InputEvent event;
    // Landscape pixels to the portrait surface's, as the stand-in turns a click.
    event.x = float(kPortraitWidth - y);
    event.y = float(x);
    switch (touch) {
        case Hands::Touch::Press: event.type = kInputPress; break;
        case Hands::Touch::Drag: event.type = kInputDrag; break;
        case Hands::Touch::Release: event.type = kInputRelease; break;
        case Hands::Touch::Back:
            event.x = event.y = 0;
            event.type = kInputBack;
            break;
        case Hands::Touch::Quit: delivery.quit = true; return;
    }
    delivery.events.push_back(event);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage(argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    glrec::SetRecording(false);
    standin::UseFixedClock(standin::kScriptStartMicros + int64_t(options.seed) * 2000000,
                           standin::kScriptStepMicros);
    SetProfileReportStream(stderr);
    options.profile.Print(stdout);
    AutoPlayer player(options.mode, options.continueSaved, options.profile, PlayerSeed(options));
    if (const char* path = std::getenv("AUTOPLAYER_TRACE"); path && path[0]) {
        player.SetTrace(std::fopen(path, "w"));
    }
    Delivery delivery;
    player.GetHands().SetSink(Deliver, &delivery);
    Referee referee(options);

    // The main loop's own passes (shell/main_loop.cpp), so that every frame's time step, and
    // with it every frame of play, is the real program's: the splash for five seconds of the
    // clock, then the menus; each pass sets the screen size, updates, draws, swaps (which moves
    // the fixed clock on) and hands the frame its input.
    timeval start;
    gettimeofday(&start, nullptr);
    auto* game = new PlayedGame(player, referee, options);
    bool menusEntered = false;
    while (!delivery.quit) {
        if (!menusEntered) {
            timeval now;
            gettimeofday(&now, nullptr);
            const long elapsed = long(now.tv_sec - start.tv_sec) * 1000 + long(now.tv_usec - start.tv_usec) / 1000;
            if (elapsed > kSplashMilliseconds) {
                game->EnterMenus();
                menusEntered = true;
            }
        }
        game->SetScreenSize(kPortraitWidth, kPortraitHeight);
        game->Update();
        game->Draw();
        standin::AdvanceFixedClock();
        while (!delivery.events.empty()) {
            game->RouteInput(delivery.events.front());
            delivery.events.pop_front();
        }
    }
    delete game;
    return referee.Status() == 0 ? 0 : 1;
}
