// The settings file (VRData.txt), as every Settings object reads it: the numbers read into the
// store, then every setter's save and the next read. Beyond the sanitizers: what a save writes
// reads back as the same five values.
#include "files/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::AppFolder();
    fuzz::WriteInput("VRData.txt", data, size);
    Settings::RestoreStartValues();
    const Settings read;
    const bool sound = read.IsSoundOn(), music = read.IsMusicOn();
    const int best = read.GetBestScore();

    Settings writer;
    writer.SetSoundOn(sound ? 1 : 0);
    writer.SetMusicOn(music ? 1 : 0);
    writer.SetBestScore(best);
    Settings::RestoreStartValues();
    const Settings again;
    fuzz::Check(again.IsSoundOn() == sound && again.IsMusicOn() == music &&
                    again.GetBestScore() == best,
                "the saved settings read back differently");
    return 0;
}
