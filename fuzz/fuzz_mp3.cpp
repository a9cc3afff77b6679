// The music file, as the game loads it: Audio/<name>.mp3 checked frame by frame, and only a
// file that passes handed to SDL_mixer, whose MP3 decoder then plays it through to its end
// (on SDL's disk audio driver writing to /dev/null without pacing, so that a track decodes
// as fast as the processor allows). Beyond the sanitizers: the check says the same of the file
// as of its bytes.
#include "audio/audio.h"
#include "audio/mp3_check.h"
#include "fuzz/fuzz_support.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <cstdlib>
#include <string>

namespace {

// Far longer than any input takes to decode: the music is mixed at real-time pace, the longest
// seed plays for a second, and on a busy machine at the lowest priority seconds pass unseen.
constexpr Uint32 kMaxDecodeMillis = 30000;

void PlayThrough() {
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) < 0) {
        fuzz::Check(false, "the disk audio driver does not open");
    }
    {
        Audio audio;
        audio.LoadMusic("fuzz");
        if (audio.music && Mix_PlayMusic(audio.music, 1) == 0) {
            const Uint32 start = SDL_GetTicks();
            while (Mix_PlayingMusic() && SDL_GetTicks() - start < kMaxDecodeMillis) SDL_Delay(1);
            fuzz::Check(!Mix_PlayingMusic(), "the track did not end");
            Mix_HaltMusic();
        }
    }
    Mix_CloseAudio();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        fuzz::AppFolder();
        return true;
    }();
    (void)once;
    fuzz::WriteInput("Audio/fuzz.mp3", data, size);
    std::string bytesReason, fileReason;
    const bool bytesPass = CheckMp3(data, size, bytesReason);
    const bool filePasses = CheckMp3File(fuzz::AppFolder() + "Audio/fuzz.mp3", fileReason);
    fuzz::Check(bytesPass == filePasses, "the file and its bytes are judged differently");
    if (filePasses) PlayThrough();
    return 0;
}
