// Start-up, the frame loop and the turning of platform events into the game's input. The
// loop runs on the one thread, paced by the buffer swap.
#pragma once

#include "platform/pdl.h"

#include <SDL/SDL.h>
#include <sys/time.h>

class GameFoundation;

struct VideoModeChoice {
    bool fail = false;        // start-up cannot go on
    int width = 0;            // the video mode, and the size the frame is told every frame
    int height = 0;
    int screenClass = 10;
};

// The video mode and screen class for the platform's answer about the display.
VideoModeChoice ChooseVideoMode(PDL_Err result, const PDL_ScreenMetrics& metrics);

// The splash's clock: whole milliseconds since start-up as the wall clock counts them, except
// that a step of the clock backwards (a time server setting it at boot) is taken out, so that
// it cannot hold the splash for as long as the step.
class SplashClock {
public:
    explicit SplashClock(const timeval& start) : start_(start), last_(start) {}
    long ElapsedMilliseconds(const timeval& now);

private:
    timeval start_;
    timeval last_;
};

struct FrameLoopState {
    bool pressed = false;  // a touch is in progress
    bool quit = false;     // the platform asked the program to end
};

// Handles one platform event completely: pauses on deactivation, delivers touches and the back
// gesture to the application, notes the quit request.
void HandlePlatformEvent(GameFoundation& app, const SDL_Event& event, FrameLoopState& state);

// The whole program: start-up, the loop until the platform quits, shutdown. Returns the exit
// status: 0 after an orderly quit, -1 when start-up fails.
int RunApplication(GameFoundation* (*createApplication)());
