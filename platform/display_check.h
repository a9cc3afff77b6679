// Whether the video driver SDL settled on shows the game to a player. Without a display SDL 2
// (under sdl12-compat) falls back to drivers that draw into memory ("offscreen", "dummy"),
// and the game would run unseen for ever; so unless the player chose a driver on purpose
// (SDL_VIDEODRIVER), only a windowing system's driver will do.
#pragma once

namespace standin {

// True for the drivers of a desktop's windowing system (X11, Wayland).
bool IsWindowingDriver(const char* driverName);

// The message for a start-up that must end, or null when the game may go on: chosen tells
// whether SDL_VIDEODRIVER named a driver, driverName is the driver in use (null when it is not
// known, which leaves the verdict to setting the video mode).
const char* NoDisplayReason(bool chosen, const char* driverName);

}  // namespace standin
