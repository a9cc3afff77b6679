// Sound effects and music on the mixer's dummy driver: channel binding, the two switches,
// load failures and the stereo law.
#include "audio/audio.h"
#include "audio/mp3_check.h"
#include "platform/standin.h"

#include "temp_app_folder.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <SDL/SDL_timer.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A 16-bit WAV of a quiet saw (44.1 kHz stereo unless asked otherwise), long enough to be
// still playing while a test looks at its channel.
void WriteWav(const std::string& path, int frames = 2 * 44100, int channels = 2, int rate = 44100) {
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
    };
    const uint32_t frameBytes = uint32_t(channels) * 2;
    const uint32_t dataBytes = uint32_t(frames) * frameBytes;
    out << "RIFF";
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(uint32_t(channels), 2);
    put(uint32_t(rate), 4);
    put(uint32_t(rate) * frameBytes, 4);
    put(frameBytes, 2);
    put(16, 2);
    out << "data";
    put(dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) put(uint32_t((i % 100) * 40), 2);
    }
}

// MPEG-1 Layer III frames of silence at 128 kbit/s, 44.1 kHz, joint stereo (or the given
// header bytes): each header followed by zeroed side information and data, which decodes as
// silence. About 26 ms a frame.
std::vector<unsigned char> Mp3Frames(int count, unsigned char b2 = 0x90, unsigned char b3 = 0x44) {
    // The whole-number division matters: 417.96 becomes 417, the length of a frame whose padding
    // bit is clear, as it is in both default header bytes.
    const size_t length = 144 * 128000 / 44100;  // 417 bytes without padding
    std::vector<unsigned char> bytes;
    for (int i = 0; i < count; ++i) {
        // The third byte holds the bitrate and sample rate, the fourth the channel mode in its top
        // two bits. That is why 0x94 makes a 48 kHz frame and 0xC4 a mono one.
        const unsigned char header[4] = {0xFF, 0xFB, b2, b3};
        bytes.insert(bytes.end(), header, header + 4);
        // The header's 4 bytes are already in, so 413 zeros complete the frame and the next header
        // starts exactly where a decoder looks for it.
        bytes.resize(bytes.size() + length - 4, 0);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Asks the mixer itself rather than the Audio object. A paused channel still counts as playing.
int PlayingChannels() {
    int playing = 0;
    for (int channel = 0; channel < Audio::kMixerChannels; ++channel) {
        if (Mix_Playing(channel)) ++playing;
    }
    return playing;
}

// Gives each test an open mixer and an application folder of its own, with three sounds and a
// music track on disk. Nothing is loaded yet: tests load what they need, since the order of
// loading decides the channels.
class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp.Root().empty());
        fs::create_directory(audioFolder);
        // Settings and channel numbering belong to the process, not to one Audio object, so they
        // are reset before the object is made and again after it is gone. Otherwise the channel
        // numbers expected below would depend on which tests ran earlier.
        Settings::RestoreStartValues();
        Audio::RestartChannelNumbering();
        for (const char* name : {"bomb", "swivel", "tank_fire"}) {
            WriteWav(audioFolder + name + ".wav");
        }
        // 400 frames last a little over ten seconds, so the track does not run out while a test
        // pauses and resumes it.
        WriteBytes(audioFolder + "vuve_qvmix.mp3", Mp3Frames(400));
        audio = new Audio;
        audio->Open();
        // SDL_mixer 1.2 records a pause as the tick count it happened at, so a pause in SDL's
        // first millisecond is lost. The game never pauses that early; a test can.
        while (SDL_GetTicks() == 0) SDL_Delay(1);
    }
    void TearDown() override {
        // The pointer is null when a test has deleted the object itself or when the set-up stopped
        // early.
        if (audio) audio->Close();
        delete audio;
        Settings::RestoreStartValues();
        Audio::RestartChannelNumbering();
    }

    // Must stay above `audioFolder`: members are initialised in the order declared, and the
    // folder's path is built from this one.
    TempAppFolder temp{"audio"};
    const std::string audioFolder = temp.App() + "Audio/";
    Audio* audio = nullptr;
};

TEST_F(AudioTest, EachLoadedSoundGetsTheNextChannelInLoadOrder) {
    // Standard output is captured because the failed load reports itself there.
    testing::internal::CaptureStdout();
    for (const char* name : {"bomb", "missing", "swivel", "tank_fire"}) audio->LoadSound(name);
    const std::string printed = testing::internal::GetCapturedStdout();

    // A failed load uses up no number: "missing" comes second, yet "swivel" still gets channel 1.
    // The comparator has to be std::less<> so that the map has the same type as the one it is
    // compared with.
    const std::map<std::string, int32_t, std::less<>> expected{
        {"bomb", 0}, {"swivel", 1}, {"tank_fire", 2}};
    EXPECT_EQ(audio->channels, expected);
    EXPECT_EQ(audio->samples.size(), 3u);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // output begins with the message.
    EXPECT_EQ(printed.rfind("Unable to load WAV file: ", 0), 0u) << printed;
    EXPECT_EQ(audio->PlaySound("missing", false, 1, 0), -1);
    EXPECT_EQ(audio->PlaySound("swivel", false, 1, 0), 1);
}

// The shipped sounds are mono: the mixer converts them to its stereo and keeps the buffer the
// conversion worked in, a good deal larger than the samples. A loaded sound holds exactly its
// converted samples (a buffer no more than a page past them), the samples the mixer made.
TEST_F(AudioTest, ASoundIsHeldInABufferOfExactlyItsSamples) {
    const int frames = 3 * 44100;
    WriteWav(audioFolder + "mono.wav", frames, 1);
    SDL_RWops* stream = SDL_RWFromFile((audioFolder + "mono.wav").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    Mix_Chunk* converted = Mix_LoadWAV_RW(stream, 1);
    ASSERT_NE(converted, nullptr);
    ASSERT_EQ(converted->alen, Uint32(frames) * 4) << "16-bit stereo";
    ASSERT_GT(malloc_usable_size(converted->abuf), size_t(converted->alen) + 4096)
        << "the mixer's own buffer is larger than its samples: nothing to show here";

    audio->LoadSound("mono");
    const Mix_Chunk* held = audio->samples.at("mono");
    ASSERT_EQ(held->alen, converted->alen);
    EXPECT_LE(malloc_usable_size(held->abuf), size_t(held->alen) + 4096);
    EXPECT_EQ(std::memcmp(held->abuf, converted->abuf, converted->alen), 0);
    Mix_FreeChunk(converted);
    // And it plays.
    EXPECT_EQ(audio->PlaySound("mono", false, 1.0f, 0), 0);
    EXPECT_TRUE(Mix_Playing(0));
}

TEST_F(AudioTest, PlayingASoundAgainRestartsItOnItsOwnChannel) {
    for (const char* name : {"bomb", "swivel", "tank_fire"}) audio->LoadSound(name);
    EXPECT_EQ(audio->PlaySound("tank_fire", false, 1, 0), 2);
    // Looping, volume and pan all differ from the first call, but the sound stays on channel 2 and
    // the count below stays at one.
    EXPECT_EQ(audio->PlaySound("tank_fire", true, 0.5f, 0.3f), 2);
    EXPECT_EQ(PlayingChannels(), 1);
    EXPECT_EQ(audio->PlaySound("bomb", false, 1, -0.8f), 0);
    EXPECT_EQ(PlayingChannels(), 2);

    audio->StopChannel(2);
    // PlaySound returns -1 when nothing was played, and callers may hand that straight back. To
    // SDL_mixer -1 means every channel, so it must not get through; channel 0 still playing shows
    // that it did not.
    audio->StopChannel(-1);
    EXPECT_FALSE(Mix_Playing(2));
    EXPECT_TRUE(Mix_Playing(0));
    audio->StopAll();
    EXPECT_EQ(PlayingChannels(), 0);
}

TEST_F(AudioTest, WithSoundSwitchedOffNothingPlaysOrResumes) {
    audio->LoadSound("bomb");
    // Looped, so the sound cannot end by itself before the last check.
    ASSERT_EQ(audio->PlaySound("bomb", true, 1, 0), 0);
    audio->PauseAllChannels(true);
    EXPECT_TRUE(Mix_Paused(0));

    Settings().SetSoundOn(0);
    EXPECT_EQ(audio->PlaySound("bomb", false, 1, 0), -1);
    // Resuming is refused while the switch is off, so the channel stays paused and is not lost:
    // once the switch is on again, the same call lets it go on.
    audio->PauseAllChannels(false);
    EXPECT_TRUE(Mix_Paused(0));

    Settings().SetSoundOn(1);
    audio->PauseAllChannels(false);
    EXPECT_FALSE(Mix_Paused(0));
    EXPECT_TRUE(Mix_Playing(0));
}

TEST_F(AudioTest, WithMusicSwitchedOffTheTrackNeverStarts) {
    audio->LoadMusic("vuve_qvmix");
    ASSERT_EQ(audio->musicName, "vuve_qvmix");
    Settings().SetMusicOn(0);
    audio->PlayOrResumeMusic();
    EXPECT_EQ(audio->musicChannel, -1);
    // Pausing and resuming must not become a way round the switch, so the pair is tried after the
    // plain start.
    audio->PauseMusic();
    audio->PlayOrResumeMusic();
    EXPECT_EQ(audio->musicChannel, -1);
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioTest, TheTrackStartsPausesResumesAndStartsAgainAfterAStop) {
    audio->LoadMusic("vuve_qvmix");
    audio->PauseMusic();  // not started: nothing to pause
    EXPECT_FALSE(Mix_PausedMusic());

    audio->PlayOrResumeMusic();
    EXPECT_EQ(audio->musicChannel, 0);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio->PauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    audio->PlayOrResumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());

    audio->StopAll();
    // Stopping ends the track but keeps it loaded, so the next call starts it without another
    // LoadMusic.
    EXPECT_FALSE(Mix_PlayingMusic());
    audio->PlayOrResumeMusic();
    EXPECT_TRUE(Mix_PlayingMusic());

    // Stopped while paused: there is nothing left to resume, so it starts again.
    audio->PauseMusic();
    audio->StopAll();
    audio->PlayOrResumeMusic();
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_FALSE(Mix_PausedMusic());

    // Rewinding puts the channel back to -1, the mark of a track not started, so the next call
    // starts it rather than resuming it.
    audio->RewindMusic();
    EXPECT_EQ(audio->musicChannel, -1);
    audio->PlayOrResumeMusic();
    EXPECT_EQ(audio->musicChannel, 0);
}

TEST_F(AudioTest, AFailedLoadPrintsTheMixersErrorAndBindsNothing) {
    // The file exists and has the RIFF and WAVE marks in place, so it fails while being decoded.
    // The absent names fail earlier, when the file is opened.
    std::ofstream(audioFolder + "broken.wav", std::ios::binary) << "RIFFjunkWAVExxxx";
    testing::internal::CaptureStdout();
    audio->LoadSound("broken");
    audio->LoadSound("absent");
    audio->LoadMusic("absent");
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::string message = "Unable to load WAV file: ";
    int lines = 0;
    // Counts the messages by searching again from one past the last match.
    for (size_t at = printed.find(message); at != std::string::npos;
         at = printed.find(message, at + 1)) {
        ++lines;
    }
    // One line for each failed load; the music's failure is printed with the same words as a
    // sound's.
    EXPECT_EQ(lines, 3) << printed;
    EXPECT_TRUE(audio->channels.empty());
    EXPECT_TRUE(audio->samples.empty());
    EXPECT_EQ(audio->music, nullptr);
    EXPECT_EQ(audio->musicName, "");
    audio->PlayOrResumeMusic();  // no track: nothing starts
    EXPECT_EQ(audio->musicChannel, -1);
}

TEST_F(AudioTest, APathTooLongToBuildIsAFailedLoadNotAShorterName) {
    // Both the full name and the name cut at the 256-character buffer exist as good sounds.
    const std::string name(255 - audioFolder.size(), 'n');
    // The folder and name make 255 characters, so the extension brings this path to 259. The next
    // file's path is exactly 255, the longest that fits the buffer with its terminator. Opening
    // any of the three would bind a channel and fail the test.
    WriteWav(audioFolder + name + ".wav", 100);
    WriteWav(audioFolder + name.substr(0, name.size() - 4) + ".wav", 100);
    WriteWav(audioFolder + name, 100);  // what a cut at 255 characters would open

    testing::internal::CaptureStdout();
    audio->LoadSound(name);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("Unable to load WAV file: ", 0), 0u) << printed;
    EXPECT_TRUE(audio->channels.empty());
}

TEST_F(AudioTest, NoMoreSoundsAreBoundThanTheMixerHasChannels) {
    testing::internal::CaptureStdout();
    // Runs one past the number of channels: s0 to s31 fill them and s32 is refused with the usual
    // message. The files are only loaded, not played, so ten frames are enough.
    for (int i = 0; i <= Audio::kMixerChannels; ++i) {
        WriteWav(audioFolder + "s" + std::to_string(i) + ".wav", 10);
        audio->LoadSound("s" + std::to_string(i));
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(audio->channels.size(), size_t(Audio::kMixerChannels));
    EXPECT_EQ(audio->channels["s31"], 31);
    EXPECT_EQ(audio->channels.count("s32"), 0u);
    EXPECT_EQ(printed.rfind("Unable to load WAV file: ", 0), 0u) << printed;
}

TEST_F(AudioTest, AClosedMixerIsNeverTouched) {
    audio->LoadSound("bomb");
    audio->LoadMusic("vuve_qvmix");
    // Looped, so a channel is in use at the moment the mixer closes.
    audio->PlaySound("bomb", true, 1, 0);
    audio->Close();
    // SDL_mixer frees its channels on closing: any of these reaching it would crash.
    EXPECT_EQ(audio->PlaySound("bomb", false, 1, 0), -1);
    audio->SetChannelVolume(0, 0.5f);
    audio->StopChannel(0);
    audio->PauseAllChannels(true);
    audio->PauseAllChannels(false);
    audio->StopAll();
    audio->PlayOrResumeMusic();
    EXPECT_EQ(audio->musicChannel, -1);
    // Destruction after closing is part of the test. The pointer is then cleared so that TearDown
    // does not close and delete the object again.
    delete audio;
    audio = nullptr;
}

// Levels are truncated, so half volume gives 127 from 127.5. Pan lowers only the far side: at -1
// the left keeps the full volume and the right is silent. A volume that is not a number counts as
// silence, such a pan as the centre.
TEST(PanLevelsTest, EndPointsAndCentre) {
    struct Case {
        float volume;
        float pan;
        int left;
        int right;
    } cases[] = {
        {1, 0, 255, 255}, {0.5f, 0, 127, 127}, {1, -1, 255, 0}, {1, 1, 0, 255},
        {0.5f, -1, 127, 0}, {0, 0.4f, 0, 0},
        // Out of range: held at the ends rather than wrapped around the 8-bit level.
        {1.2f, 0, 255, 255}, {-0.5f, 0, 0, 0}, {1, -3, 255, 0}, {1, 3, 0, 255},
        {std::nanf(""), 0, 0, 0}, {1, std::nanf(""), 255, 255},
    };
    for (const Case& c : cases) {
        StereoLevels levels = PanLevels(c.volume, c.pan);
        EXPECT_EQ(levels.left, c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(levels.right, c.right) << c.volume << " " << c.pan;
    }
}

TEST(PanLevelsTest, LevelsMoveMonotonicallyFromLeftToRight) {
    // The walk starts at the far left, so the first step compares -0.99 with -1.
    StereoLevels previous = PanLevels(0.8f, -1);
    for (int step = -99; step <= 100; ++step) {
        StereoLevels levels = PanLevels(0.8f, step / 100.0f);
        EXPECT_LE(levels.left, previous.left) << step;
        EXPECT_GE(levels.right, previous.right) << step;
        // 0.8 of 255 is 204. The louder side must hold that at every step, so a sound crossing the
        // centre does not dip.
        EXPECT_EQ(std::max(levels.left, levels.right), 204) << step;  // the near side stays full
        previous = levels;
    }
}

TEST(AudioDeathTest, WithoutAnAudioDeviceTheGameEndsWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The phone's rule, which the desktop stand-in otherwise plays round.
            standin::PlayOnWithoutSound(false);
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            dup2(2, 1);  // the message goes to standard output; the check reads standard error
            Audio audio;
            audio.Open();
        },
        testing::ExitedWithCode(1), "Unable to initialize audio: ");
}

TEST(AudioDeathTest, OnTheDesktopTheGamePlaysOnSilentlyAndSaysWhyOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            Audio audio;
            audio.Open();
            // Open, at the game's own format: sounds load and play into the silence.
            int frequency = 0;
            int channels = 0;
            Uint16 format = 0;
            const bool open = Mix_QuerySpec(&frequency, &format, &channels) == 1 &&
                              frequency == 44100 && format == AUDIO_S16LSB && channels == 2;
            audio.Close();
            audio.Open();  // a second time: nothing more said
            std::fprintf(stderr, "open %d\n", open ? 1 : 0);
            // Closed as the game closes it: exiting with the silent driver's thread still
            // mixing lets it run into the library's torn-down state.
            audio.Close();
            SDL_Quit();
            std::exit(open ? 0 : 3);
        },
        testing::ExitedWithCode(0),
        "^quorvane: no sound device could be opened \\(Audio target 'no-such-driver' not available\\): "
        "playing on without sound\nopen 1\n$");
}

}  // namespace

TEST(Mp3Check, OnlyStereoMpeg1LayerThreeAt44kHzReachesTheMixer) {
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool accepted;
    };
    // The tag's last four bytes give the size of its body, 20, without the 10-byte header. Filled
    // up to 30 bytes, it ends exactly where the first frame begins.
    std::vector<unsigned char> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};
    tagged.resize(30, 0);
    const std::vector<unsigned char> frames = Mp3Frames(3);
    tagged.insert(tagged.end(), frames.begin(), frames.end());
    std::vector<unsigned char> cut = frames;
    // Leaves the last of the three frames with 407 of its 417 bytes; the two before it are whole,
    // so checking only the start of the file would not be enough.
    cut.resize(cut.size() - 10);
    std::vector<unsigned char> trailing = frames;
    trailing.push_back('T');
    const Case cases[] = {
        {"three stereo frames", frames, true},
        {"behind an ID3v2 tag", tagged, true},
        {"mono", Mp3Frames(3, 0x90, 0xC4), false},
        {"48 kHz", Mp3Frames(3, 0x94, 0x44), false},
        {"free bitrate", Mp3Frames(3, 0x00, 0x44), false},
        {"a frame cut short", cut, false},
        {"a stray byte after the frames", trailing, false},
        {"nothing", {}, false},
        {"a WAV under the name", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
    };
    for (const Case& c : cases) {
        std::string reason;
        // The reason is printed with a mismatch, so a wrongly refused case tells why.
        EXPECT_EQ(CheckMp3(c.bytes.data(), c.bytes.size(), reason), c.accepted) << c.what << ": " << reason;
    }
}

// The checker reads the real tracks from the data folder, so replacing one with a format it
// refuses fails here, with the reason, rather than when the game loads it.
TEST(Mp3Check, TheShippedMusicPasses) {
    for (const char* name : {"vuve_qvmix", "vuve_qvmix_pixi"}) {
        std::string reason;
        EXPECT_TRUE(CheckMp3File(std::string(QUORVANE_TEST_DATA_DIR) + "/Audio/" + name + ".mp3", reason))
            << reason;
    }
}
