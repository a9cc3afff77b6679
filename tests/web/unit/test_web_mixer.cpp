// The browser's SDL_mixer (platform/web/mixer.cpp with runtime/audio.js), here without Web
// Audio, where it keeps the same account of what plays in silence: the game's calls must mean
// what they mean in SDL_mixer 1.2.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// A WAV of the given length in 44.1 kHz frames, mono 16-bit, in a stream.
std::vector<uint8_t> Wav(uint32_t frames) {
    // The header's numbers are little-endian: 0x44, 0xAC is 44100 frames a second, and 0x88, 0x58,
    // 1 is 88200 bytes a second, two for each mono frame. The RIFF length stays 0 here, so the
    // loader has to accept that.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                              'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                              0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                              'd', 'a', 't', 'a'};
    // Two bytes a frame: Wav(1) gives the 44-byte header and 2 bytes of silence.
    const uint32_t bytes = frames * 2;
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(bytes >> (8 * i)));
    b.resize(b.size() + bytes, 0);
    return b;
}

// The stream reads the caller's bytes in place, so the vector must live through the load. The
// final 1 hands the stream to the loader to free, also when loading fails; the chunk is the
// caller's to free.
Mix_Chunk* Load(const std::vector<uint8_t>& bytes) {
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
}

// Each test gets a freshly opened mixer with channels 0 to 31. A test may close it early, in which
// case TearDown closes a mixer that is closed already.
class WebMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024), 0);
        Mix_AllocateChannels(32);
    }
    void TearDown() override { Mix_CloseAudio(); }
};

}  // namespace

TEST_F(WebMixer, OpensOnlyThePhonesFormatAndAnswersItsSpec) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    Mix_CloseAudio();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    // A refused format must not stand in the way of the next open, which also leaves the mixer
    // open for TearDown.
    EXPECT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), -1);
    EXPECT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024), 0);
}

TEST_F(WebMixer, ASoundPlaysOnItsChannelPausesResumesAndHalts) {
    const std::vector<uint8_t> bytes = Wav(44100 * 60);  // a minute: it outlasts the test
    Mix_Chunk* chunk = Load(bytes);
    ASSERT_NE(chunk, nullptr) << SDL_GetError();
    EXPECT_EQ(Mix_Playing(5), 0);
    EXPECT_EQ(Mix_PlayChannel(5, chunk, 0), 5);
    EXPECT_EQ(Mix_Playing(5), 1);
    EXPECT_EQ(Mix_SetPanning(5, 255, 0), 1);
    Mix_Pause(5);
    EXPECT_EQ(Mix_Paused(5), 1);
    EXPECT_EQ(Mix_Playing(5), 1) << "a paused channel still plays, as in SDL_mixer";
    Mix_Resume(5);
    EXPECT_EQ(Mix_Paused(5), 0);
    EXPECT_EQ(Mix_PlayChannel(5, chunk, -1), 5) << "playing again restarts the channel";
    Mix_HaltChannel(5);
    EXPECT_EQ(Mix_Playing(5), 0);
    EXPECT_EQ(Mix_Paused(5), 0);
    // Channel 40 lies past the 32 allocated. Failure shows only in the return value: -1 from
    // playing, 0 from panning.
    EXPECT_EQ(Mix_PlayChannel(40, chunk, 0), -1);
    EXPECT_EQ(Mix_SetPanning(-1, 1, 1), 0);
    EXPECT_EQ(Mix_PlayChannel(3, nullptr, 0), -1);
    // Looping without end, the sound can stop only because its chunk is freed, not by running out.
    Mix_PlayChannel(6, chunk, -1);
    Mix_FreeChunk(chunk);
    EXPECT_EQ(Mix_Playing(6), 0) << "a freed chunk stops where it played";
}

TEST_F(WebMixer, AShortSoundEndsByItself) {
    const std::vector<uint8_t> bytes = Wav(1);  // 1/44100 s
    Mix_Chunk* chunk = Load(bytes);
    ASSERT_NE(chunk, nullptr);
    Mix_PlayChannel(2, chunk, 0);
    // The loop polls without ever yielding, so Mix_Playing must notice by itself that the sound's
    // time has passed. The two-second limit turns a sound that never ends into a failure instead
    // of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (Mix_Playing(2) && std::chrono::steady_clock::now() < until) {
    }
    EXPECT_EQ(Mix_Playing(2), 0);
    Mix_FreeChunk(chunk);
}

TEST_F(WebMixer, BadSoundsLoadNothingAndTheStreamIsFreed) {
    const std::vector<uint8_t> notWav(100, 'x');
    EXPECT_EQ(Load(notWav), nullptr);
    EXPECT_NE(SDL_GetError()[0], '\0');
    EXPECT_EQ(Mix_LoadWAV_RW(nullptr, 1), nullptr);
    Mix_CloseAudio();
    // A sound that is valid in itself, so that only the closed mixer can be the reason for the
    // refusal.
    const std::vector<uint8_t> good = Wav(10);
    EXPECT_EQ(Load(good), nullptr) << "no sound loads into a closed mixer";
}

TEST_F(WebMixer, MusicAnswersAsSdlMixerDoes) {
    EXPECT_EQ(Mix_LoadMUS("/no/such/music.mp3"), nullptr);
    const char* path = "/tmp/quorvane-web-music.mp3";
    if (std::FILE* f = std::fopen(path, "wb")) {
        // The content is no MP3 and still has to load: without Web Audio nothing decodes it, and
        // only the missing path above is refused.
        std::fputs("not decoded under node", f);
        std::fclose(f);
    }
    Mix_Music* music = Mix_LoadMUS(path);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_PauseMusic();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    Mix_HaltMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "halted while paused still reads as paused";
    // Playing again clears the pause that the halt left behind. The music then still plays when it
    // is freed, which must stop it.
    EXPECT_EQ(Mix_PlayMusic(music, -1), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    Mix_FreeMusic(music);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    std::remove(path);
}
