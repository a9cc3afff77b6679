// Plays the game's music as the game does (the audio object's own loading and looping, through
// SDL_mixer and its MP3 decoder) until the recording holds the given seconds of sound, then
// stops. Run with SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=FILE and SDL_DISKAUDIODELAY=0, the
// disk driver writes the mix as fast as the mixer makes it, so minutes of music take seconds.
//
//   e2e_music NAME SECONDS     NAME: "vuve_qvmix" or "vuve_qvmix_pixi"
#include "audio/audio.h"

#include <SDL/SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NAME SECONDS\n", argv[0]);
        return 2;
    }
    const char* out = std::getenv("SDL_DISKAUDIOFILE");
    if (!out) {
        std::fprintf(stderr, "%s: SDL_DISKAUDIOFILE names no recording\n", argv[0]);
        return 2;
    }
    // 44.1 kHz, 16-bit stereo.
    const long bytes = long(std::atof(argv[2]) * 44100.0) * 4;
    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE);
    Audio audio;
    audio.Open();
    audio.LoadMusic(argv[1]);
    if (!audio.music) return 1;
    audio.PlayOrResumeMusic();
    struct stat info {};
    for (int waited = 0; waited < 600000; waited += 5) {
        if (stat(out, &info) == 0 && info.st_size >= bytes) break;
        SDL_Delay(5);
    }
    audio.StopAll();
    audio.Close();
    SDL_Quit();
    return info.st_size >= bytes ? 0 : 1;
}
