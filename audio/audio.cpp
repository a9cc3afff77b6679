#include "audio/audio.h"

#include "audio/mp3_check.h"
#include "files/paths.h"

#include <SDL/SDL_mixer.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Channels are handed out in load order across the process: the mixer's channels are one
// set, whoever loads into them.
int g_nextChannel = 0;

// SDL_mixer 1.2 keeps its channel count after Mix_CloseAudio but drops the channels
// themselves, so any channel call on a closed mixer would crash.
bool MixerOpen() { return Mix_QuerySpec(nullptr, nullptr, nullptr) > 0; }

void ReportLoadFailure(const char* reason) { std::printf("Unable to load WAV file: %s\n", reason); }

// The audio folder's path for name + extension, or a printed failure.
bool AudioPath(const std::string& name, const char* extension, std::string& path) {
    if (JoinPath(GetAudioFolder(), name + extension, path)) return true;
    ReportLoadFailure(("no usable path for " + name + extension).c_str());
    return false;
}

}  // namespace

StereoLevels PanLevels(float volume, float pan) {
    // Written so that NaN lands on silence and the centre.
    float v = volume > 0 ? (volume < 1 ? volume : 1) : 0;
    float p = pan > -1 ? (pan < 1 ? pan : 1) : (pan <= -1 ? -1 : 0);
    int level = int(v * 255);
    // A balance rather than a pan: the near side stays at full level, the far side fades.
    float leftShare = p > 0 ? 1 - p : 1;
    float rightShare = p < 0 ? 1 + p : 1;
    return StereoLevels{uint8_t(level * leftShare), uint8_t(level * rightShare)};
}

Audio::~Audio() {
    // Freeing a chunk halts any channel still playing it, open mixer or not.
    for (auto& entry : samples) Mix_FreeChunk(entry.second);
    if (music) Mix_FreeMusic(music);
}

void Audio::Open() {
    if (music) Mix_FreeMusic(music);
    music = nullptr;
    musicChannel = -1;
    musicName.clear();
    // Mix_OpenAudio brings up SDL's audio subsystem itself when nobody has.
    if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) < 0) {
        // The phone's rule. The desktop's stand-in opens a silent device instead, so a
        // machine without sound still plays (platform/quiet_audio.cpp).
        std::printf("Unable to initialize audio: %s\n", Mix_GetError());
        std::exit(1);
    }
    Mix_AllocateChannels(kMixerChannels);
}

void Audio::Close() { Mix_CloseAudio(); }

void Audio::LoadMusic(const std::string& name) {
    std::string path;
    if (!AudioPath(name, ".mp3", path)) return;
    std::string reason;
    if (!CheckMp3File(path, reason)) {
        ReportLoadFailure(reason.c_str());
        return;
    }
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        ReportLoadFailure(Mix_GetError());
        return;
    }
    if (music) Mix_FreeMusic(music);
    music = loaded;
    musicName = name;
}

void Audio::LoadSound(const std::string& name) {
    if (g_nextChannel >= kMixerChannels) {
        ReportLoadFailure(("no mixer channel left for " + name).c_str());
        return;
    }
    std::string path;
    if (!AudioPath(name, ".wav", path)) return;
    // Opened here rather than by SDL, which would wait for ever on a FIFO in the file's place.
    std::FILE* file = OpenRegularFile(path);
    SDL_RWops* stream = file ? SDL_RWFromFP(file, SDL_TRUE) : nullptr;
    if (!stream) {
        if (file) std::fclose(file);
        // Names the file, unlike the loader's complaint.
        ReportLoadFailure(("cannot read " + path + (file ? "" : " (no regular file)")).c_str());
        return;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
    if (!chunk) {
        ReportLoadFailure(Mix_GetError());
        return;
    }
    // SDL_mixer keeps the whole buffer its conversion to the mixer's format worked in, for our
    // mono sounds twice their converted samples or more; the chunk needs only those. The
    // mixer frees the buffer with the C library's free (SDL 1.2's SDL_free). A chunk whose
    // samples live elsewhere (the browser's mixer keeps them in the audio context) has none.
    if (chunk->allocated && chunk->abuf && chunk->alen > 0) {
        if (void* exact = std::realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(exact);
    }
    auto previous = samples.find(name);
    if (previous != samples.end()) Mix_FreeChunk(previous->second);
    samples[name] = chunk;
    channels[name] = g_nextChannel++;
}

int Audio::PlaySound(std::string_view name, bool loop, float volume, float pan) {
    if (!settings.IsSoundOn() || !MixerOpen()) return -1;
    auto sample = samples.find(name);
    auto bound = channels.find(name);
    if (sample == samples.end() || bound == channels.end()) return -1;

    int channel = Mix_PlayChannel(bound->second, sample->second, loop ? -1 : 0);
    if (channel == -1) {
        std::printf("Unable to play WAV file: %s\n", Mix_GetError());
        return -1;
    }
    StereoLevels levels = PanLevels(volume, pan);
    Mix_SetPanning(channel, levels.left, levels.right);
    return channel;
}

void Audio::SetChannelVolume(int channel, float volume) {
    if (channel < 0 || !MixerOpen()) return;
    StereoLevels levels = PanLevels(volume, 0);
    Mix_SetPanning(channel, levels.left, levels.right);
}

void Audio::StopChannel(int channel) {
    if (channel < 0 || !MixerOpen()) return;
    Mix_HaltChannel(channel);
}

void Audio::PauseMusic() {
    if (musicChannel != -1) Mix_PauseMusic();
}

void Audio::PlayOrResumeMusic() {
    if (!settings.IsMusicOn() || !MixerOpen()) return;
    // A track halted while paused still reads as paused; only a track that is still there can
    // be resumed.
    if (musicChannel != -1 && Mix_PausedMusic() && Mix_PlayingMusic()) {
        Mix_ResumeMusic();
        return;
    }
    musicChannel = Mix_PlayMusic(music, -1);
}

void Audio::RewindMusic() {
    if (musicChannel == -1) return;
    Mix_RewindMusic();
    musicChannel = -1;
}

void Audio::StopAll() {
    if (musicChannel != -1) Mix_HaltMusic();
    if (!MixerOpen()) return;
    for (int channel = 0; channel < kMixerChannels; ++channel) {
        if (Mix_Playing(channel)) Mix_HaltChannel(channel);
    }
}

void Audio::PauseAllChannels(bool pause) {
    if (!MixerOpen() || (!pause && !settings.IsSoundOn())) return;
    for (int channel = 0; channel < kMixerChannels; ++channel) {
        if (pause && Mix_Playing(channel)) {
            Mix_Pause(channel);
        } else if (!pause && Mix_Paused(channel)) {
            Mix_Resume(channel);
        }
    }
}

void Audio::RestartChannelNumbering() { g_nextChannel = 0; }
