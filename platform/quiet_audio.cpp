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
#include <unistd.h>

extern "C" {
int __real_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
int __wrap_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
}

namespace {

bool g_playOnWithoutSound = true;
bool g_told = false;

// The sound libraries complain on standard error as each of SDL's drivers fails (ALSA prints a
// dozen lines without a sound card). What they say is kept aside while the device opens: when
// it opens it is passed on, when none does the one line below says it all.
int OpenQuietly(int frequency, Uint16 format, int channels, int chunksize, std::string& said) {
    std::fflush(stderr);
    FILE* aside = std::tmpfile();
    const int saved = aside ? dup(2) : -1;
    if (saved >= 0) dup2(fileno(aside), 2);
    const int opened = __real_Mix_OpenAudio(frequency, format, channels, chunksize);
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        std::rewind(aside);
        char buffer[512];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, aside)) > 0) said.append(buffer, n);
    }
    if (aside) std::fclose(aside);
    return opened;
}

}  // namespace

namespace standin {

void PlayOnWithoutSound(bool on) { g_playOnWithoutSound = on; }

}  // namespace standin

int __wrap_Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    if (!g_playOnWithoutSound) return __real_Mix_OpenAudio(frequency, format, channels, chunksize);
    std::string said;
    const int opened = OpenQuietly(frequency, format, channels, chunksize, said);
    if (opened == 0) {
        std::fputs(said.c_str(), stderr);
        return opened;
    }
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
