/*
 * Brings up SDL, the platform library and the window, creates the application through the caller's
 * function, then repeats the frame until a quit event: size, update, draw, swap, and last the
 * queued platform events. Touches and the back key become InputEvents in Deliver, which passes
 * them to RouteInput. The application is created only after the video mode and ScreenClass are
 * set, so its constructor can rely on both. EnterMenus is called once, when SplashClock has passed
 * its limit.
 */
#include "shell/main_loop.h"

#include "platform/gles.h"
#include "platform/standin.h"
#include "shell/application.h"
#include "shell/game_foundation.h"

#include <sys/time.h>
#include <syslog.h>

GameFoundation* g_application = nullptr;
int32_t ScreenClass = kScreenClassNormal;
// Kept for the whole run and not otherwise used: the library never frees it, and held here it
// stays what it is, memory in use rather than a leak.
SDL_Surface* g_videoSurface = nullptr;

namespace {

constexpr Uint32 kInitFlags = SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE;
constexpr long kSplashMilliseconds = 5000;

void Deliver(GameFoundation& app, float x, float y, int type) {
    InputEvent event;
    event.x = x;
    event.y = y;
    event.type = type;
    standin::TraceInput(type, x, y);
    app.RouteInput(event);
}

}  // namespace

namespace {
int64_t Micros(const timeval& t) { return int64_t(t.tv_sec) * 1000000 + t.tv_usec; }
// Division truncates toward zero, so a negative time needs the borrow below: -1 becomes -1 s and
// 999999 us.
timeval FromMicros(int64_t us) {
    timeval t;
    t.tv_sec = time_t(us / 1000000);
    t.tv_usec = suseconds_t(us % 1000000);
    if (t.tv_usec < 0) {
        t.tv_usec += 1000000;
        t.tv_sec -= 1;
    }
    return t;
}
}  // namespace

// Moving the start back by the same step keeps the time already counted: start 100 s, last 102 s,
// now 62 s moves the start to 60 s and gives 2000. A step forwards is not taken out and counts as
// elapsed time.
long SplashClock::ElapsedMilliseconds(const timeval& now) {
    const int64_t back = Micros(last_) - Micros(now);
    if (back > 0) start_ = FromMicros(Micros(start_) - back);
    last_ = now;
    return long(now.tv_sec - start_.tv_sec) * 1000 + long(now.tv_usec - start_.tv_usec) / 1000;
}

VideoModeChoice ChooseVideoMode(PDL_Err result, const PDL_ScreenMetrics& metrics) {
    VideoModeChoice choice;
    if (result == PDL_ESTARTUP) {
        choice.fail = true;
    } else if (result == PDL_EFALLBACK) {
        // The metrics say nothing: the video mode the phone falls back to is also the size
        // the frame is told.
        choice.width = 480;
        choice.height = 320;
    } else {
        choice.width = metrics.horizontalPixels;
        choice.height = metrics.verticalPixels;
        if (choice.height < 480) choice.screenClass = kScreenClassSmall;
    }
    return choice;
}

void HandlePlatformEvent(GameFoundation& app, const SDL_Event& event, FrameLoopState& state) {
    switch (event.type) {
        case SDL_ACTIVEEVENT:
            // Only losing the active state matters here; regaining it does not resume the game,
            // which stays paused until something else calls SetPaused(false).
            if (event.active.state == SDL_APPACTIVE && event.active.gain == 0) app.SetPaused(true);
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == 27) Deliver(app, 0, 0, kInputBack);
            break;
        case SDL_MOUSEMOTION:
            syslog(LOG_INFO, "MOUSEBUTTONMOTION: %d %d", event.motion.x, event.motion.y);
            // Motion without a press is dropped, so the application sees drags only between a
            // press and its release.
            if (state.pressed) Deliver(app, event.motion.x, event.motion.y, kInputDrag);
            break;
        case SDL_MOUSEBUTTONDOWN:
            state.pressed = true;
            syslog(LOG_INFO, "MOUSEBUTTONDOWN: %d %d", event.button.x, event.button.y);
            Deliver(app, event.button.x, event.button.y, kInputPress);
            break;
        case SDL_MOUSEBUTTONUP:
            state.pressed = false;
            syslog(LOG_INFO, "MOUSEBUTTONUP: %d %d", event.button.x, event.button.y);
            Deliver(app, event.button.x, event.button.y, kInputRelease);
            break;
        case SDL_QUIT:
            state.quit = true;
            break;
        default:
            break;
    }
}

int RunApplication(GameFoundation* (*createApplication)()) {
    SDL_Init(kInitFlags);
    PDL_Init(0);
    // SDL reads this attribute when it creates the context, so it has to be set before
    // SDL_SetVideoMode.
    SDL_GL_SetAttribute(SDL_GLattr(PDL_GL_CONTEXT_MAJOR_VERSION), 1);
    PDL_ScreenMetrics metrics{};
    const VideoModeChoice mode = ChooseVideoMode(PDL_GetScreenMetrics(&metrics), metrics);
    if (mode.fail) return -1;
    g_videoSurface = SDL_SetVideoMode(mode.width, mode.height, 0, SDL_OPENGL);
    ScreenClass = mode.screenClass;

    timeval startTime;
    gettimeofday(&startTime, nullptr);
    // Started before the application exists, so the time its constructor takes counts towards the
    // splash.
    SplashClock splashClock(startTime);
    bool menusEntered = false;
    g_application = createApplication();
    openlog(kPackageIdentifier, 0, LOG_USER);
    GameFoundation& app = *g_application;

    FrameLoopState state;
    while (!state.quit) {
        if (!menusEntered) {
            timeval now;
            gettimeofday(&now, nullptr);
            if (splashClock.ElapsedMilliseconds(now) > kSplashMilliseconds) {
                app.EnterMenus();
                menusEntered = true;
            }
        }
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
        // Comes before Update, whose loading step uses the size.
        app.SetScreenSize(mode.width, mode.height);
        app.Update();
        app.Draw();
        glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
        SDL_GL_SwapBuffers();

        // The whole queue is emptied after the swap, so input first shows in the next frame.
        SDL_Event event;
        while (SDL_PollEvent(&event)) HandlePlatformEvent(app, event, state);
    }
    PDL_Quit();
    SDL_Quit();
    return 0;
}
