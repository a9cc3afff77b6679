// The game's sound effects and its one music track, on SDL_mixer. Every effect is bound when
// it loads to a mixer channel of its own, so two different sounds never take each other's
// channel and playing a sound again restarts it on its channel. Playback honours the sound and
// music switches of the settings file. The object owns the loaded samples and the music; the
// application frame owns the object. Main thread only (the mixer mixes on its own thread).
#pragma once

#include "files/settings.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

// Left and right levels for a sound at volume (0..1) and pan (-1 left only, 0 both sides at
// full level, +1 right only). Out-of-range values are held at the ends.
struct StereoLevels {
    uint8_t left;
    uint8_t right;
};
StereoLevels PanLevels(float volume, float pan);

class Audio {
public:
    static constexpr int kMixerChannels = 32;

    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the mixer (44.1 kHz, 16-bit stereo) with kMixerChannels channels. Without a usable
    // audio device the game cannot run: prints "Unable to initialize audio: ..." and exits
    // with status 1.
    void Open();
    void Close();

    // Load from the audio folder, name + ".mp3" and name + ".wav". A file that cannot be
    // loaded prints "Unable to load WAV file: ..." and leaves the name unbound. A sound is
    // held in the mixer's format in a buffer of exactly its samples.
    void LoadMusic(const std::string& name);
    void LoadSound(const std::string& name);

    // Plays a loaded sound on its own channel (restarting it there), once or looping for
    // ever; returns the channel, or -1 when sound is switched off or the name is unbound.
    int PlaySound(std::string_view name, bool loop, float volume, float pan);
    void SetChannelVolume(int channel, float volume);  // both sides; no effect for channel < 0
    void StopChannel(int channel);                     // no effect for channel < 0

    void PauseMusic();
    // With music switched on: starts the track looping if it has not been started, resumes
    // it if paused, and otherwise starts it again from the beginning.
    void PlayOrResumeMusic();
    void RewindMusic();  // back to its start; the next PlayOrResumeMusic starts it afresh
    void StopAll();      // halts the music and every playing channel
    void PauseAllChannels(bool pause);  // resuming needs sound switched on

    // For tests: the next sound loaded in this process is bound to channel 0 again.
    static void RestartChannelNumbering();

    // Looked up by view, so that playing a sound during a frame never builds a string.
    std::map<std::string, Mix_Chunk*, std::less<>> samples;
    std::map<std::string, int32_t, std::less<>> channels;
    _Mix_Music* music = nullptr;
    int32_t musicChannel = -1;  // -1 until the music is started, and after a rewind
    std::string musicName;
    Settings settings;
};
