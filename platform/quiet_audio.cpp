// A desktop without a sound device still plays: when the mixer cannot open a device, the
// stand-in opens SDL's silent driver instead, which takes the sound at the real pace and
// plays it nowhere, and says once on standard error why the game is silent. The game's own
// rule (the phone's: no sound device, no game) stays in its code, for a phone to keep.
#include "platform/standin.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" {
int __real_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
int __wrap_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
}

namespace {

bool g_playOnWithoutSound = true;
bool g_told = false;

}  // namespace

namespace standin {

void PlayOnWithoutSound(bool on) { g_playOnWithoutSound = on; }

}  // namespace standin

int __wrap_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    const int opened = __real_Mix_OpenAudio(frequency, format, channels, chunksize);
    if (opened == 0 || !g_playOnWithoutSound) return opened;
    const std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0 ||
        __real_Mix_OpenAudio(frequency, format, channels, chunksize) < 0) {
        // Not even silence: the game's own rule decides, with the first reason.
        Mix_SetError("%s", reason.c_str());
        return -1;
    }
    if (!g_told) {
        std::fprintf(stderr, "quorvane: no sound device could be opened (%s): playing on without sound\n",
                     reason.c_str());
        g_told = true;
    }
    return 0;
}
