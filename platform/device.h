// The stand-in's emulated phone, shared by its parts: the window and its layout (window.cpp),
// the event queue in the phone's terms (input.cpp) and the video calls, present and pace
// (device.cpp). Nothing outside platform/ sees it.
#pragma once

#include "platform/key_gestures.h"
#include "platform/letterbox.h"
#include "platform/toggle_keys.h"

#include <SDL/SDL.h>

#include <array>
#include <cstddef>

namespace standin {

struct Device {
    int width = 0;   // the portrait surface, in the phone's pixels; the landscape picture is
    int height = 0;  // height x width
    int bpp = 0;              // the game's video mode request, for every change of the window
    Uint32 flags = 0;
    bool fullscreen = false;
    int windowWidth = 0;      // the window's own size, kept for coming back from the full screen
    int windowHeight = 0;
    bool softwarePresent = false;  // wanted, where the window allows it
    bool sharp = false;            // sharp lines wanted: the surface at the picture's resolution
    Letterbox view;                // where the picture sits in the window as it is now
    bool fingerDown = false;       // the player's press on the picture, not yet released
    bool gestureFingerDown = false;
    ToggleKeys keys;
    KeyGestures gestures;
    // What the desktop sent while a key's gesture had the screen, in its order; moves are
    // coalesced once it fills up.
    std::array<SDL_Event, 128> held{};
    size_t heldCount = 0;
    int frame = 0;            // buffer swaps so far
    double nextSwap = 0;      // when the next frame is due, on the monotonic clock
    size_t scriptPos = 0;
};

Device& TheDevice();

int LandscapeWidth(const Device& d);
int LandscapeHeight(const Device& d);

// window.cpp
// The first window's scale: QUORVANE_SCALE, or by the screen's size and pixel density.
int FirstWindowScale(int landscapeWidth, int landscapeHeight);
// Sets the window (or the full screen) to a size and lays the picture out in it.
bool SetWindow(Device& d, int width, int height, bool fullscreen);
void ToggleFullscreen(Device& d);
// After any change of the window's size: the letterbox, the surface's multiple, the presents.
void ApplyLayout(Device& d, int windowWidth, int windowHeight);

// present.cpp
// Readies the present for the window's layout, and shows one frame with it.
void StartPresent(Device& d);
void PresentFrame(Device& d);

// input.cpp
// The next event for the game from SDL's queue and the keys' gestures, in the phone's terms.
bool NextEvent(Device& d, SDL_Event& event);

// The second line tells a player on a first run what to do about it.
[[noreturn]] void FailDisplay(const char* what, const char* advice);
extern const char* const kNeedDisplay;
extern const char* const kNeedOpenGl;

}  // namespace standin
