// generate_sounds DATA_DIR SOURCE_DIR: renders the thirty sound effects into DATA_DIR/Audio as
// 44.1 kHz 16-bit mono WAV files and the music, in its two mixes, as MP3 files encoded by the
// lame command-line tool. Deterministic: every random source has a fixed seed.
#include "effects.h"
#include "music.h"
#include "wav.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace synth;

// Every effect reaches the same loudness at its loudest moment and stays 9 dB below full
// scale; the game's own volumes then set the balance between them. The mixer adds up to 32
// channels and the music and clips what goes past full scale: the busiest fights (the last
// wave, late onslaught) stay some 3 dB clear of it with these levels, measured through SDL's
// disk audio driver.
constexpr double kEffectLoudness = -23.0;
constexpr double kCeilingDb = -9.0;

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Runs a program with its arguments as given: no shell, so no path can become a command.
bool Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool WriteEffects(const std::string& audio) {
    std::printf("%-24s %7s %8s %9s\n", "sound", "seconds", "peak dB", "loudness");
    for (const Effect& effect : Effects()) {
        Track track = effect.make();
        Master(track, effect.loop, kEffectLoudness, kCeilingDb);
        if (!effect.loop) FinishOneShot(track);
        const Level level = Measure(track, effect.loop);
        std::printf("%-24s %7.3f %8.2f %9.2f%s\n", effect.name, Seconds(track), GainToDb(level.peak),
                    level.loudness, effect.loop ? "  loop" : "");
        const std::string path = audio + "/" + effect.name + ".wav";
        if (!WriteWav(path, track)) {
            std::fprintf(stderr, "generate_sounds: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// Encodes a rendered WAV: constant bit rate and no information frame, so that the mixer's
// decoder starts on music at once and adds as little silence as it can at each loop.
bool Encode(const std::string& wav, const std::string& mp3, const std::vector<std::string>& options) {
    const std::string temporary = mp3 + ".part";
    std::vector<std::string> command = {"lame", "--quiet", "--nohist", "--noreplaygain", "-t"};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(wav);
    command.push_back(temporary);
    if (!Run(command)) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "generate_sounds: lame could not encode %s (is lame installed?)\n", mp3.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), mp3.c_str()) == 0;
}

bool WriteMusic(const std::string& audio) {
    const MusicMixes mixes = RenderMusic();
    std::string pattern = (std::filesystem::temp_directory_path() / "generate_sounds.XXXXXX").string();
    char* folder = mkdtemp(pattern.data());
    if (!folder) {
        std::fprintf(stderr, "generate_sounds: no temporary folder: %s\n", std::strerror(errno));
        return false;
    }
    const std::string wide = std::string(folder) + "/wide.wav";
    const std::string phone = std::string(folder) + "/phone.wav";
    // The phone mix is mono, but it is stored as two equal channels: the mixer's MP3 decoder
    // writes past its buffer when it has to convert a mono (or other-rate) stream.
    bool ok = WriteWav(wide, mixes.wideLeft, mixes.wideRight) && WriteWav(phone, mixes.phone, mixes.phone);
    Track mid(mixes.wideLeft.size());
    for (size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5 * (mixes.wideLeft[i] + mixes.wideRight[i]);
    const Level wideLevel = Measure(mid, true), phoneLevel = Measure(mixes.phone, true);
    std::printf("%-24s %7.3f %8.2f %9.2f  loop\n", "vuve_qvmix", Seconds(mixes.wideLeft),
                GainToDb(wideLevel.peak), wideLevel.loudness);
    std::printf("%-24s %7.3f %8.2f %9.2f  loop\n", "vuve_qvmix_pixi", Seconds(mixes.phone),
                GainToDb(phoneLevel.peak), phoneLevel.loudness);
    // 128 kbit/s joint stereo for the full mix; the phone's speaker mix, the same in both
    // channels, codes as mid only and needs half that. Both stay at 44.1 kHz, the mixer's rate.
    ok = ok && Encode(wide, audio + "/vuve_qvmix.mp3", {"-b", "128", "-m", "j", "--resample", "44.1"});
    ok = ok && Encode(phone, audio + "/vuve_qvmix_pixi.mp3", {"-b", "64", "-m", "j", "--resample", "44.1"});
    std::remove(wide.c_str());
    std::remove(phone.c_str());
    rmdir(folder);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_sounds DATA_DIR SOURCE_DIR\n");
        return 2;
    }
    const std::string audio = std::string(argv[1]) + "/Audio";
    if (!IsDirectory(audio) && mkdir(audio.c_str(), 0755) != 0) {
        std::fprintf(stderr, "generate_sounds: cannot create %s\n", audio.c_str());
        return 1;
    }
    if (!WriteEffects(audio)) return 1;
    if (!WriteMusic(audio)) return 1;
    return 0;
}
