// SDL_mixer 1.2 as the game uses it, on the browser's Web Audio (runtime/audio.js): sounds
// bound to numbered channels, stereo levels per channel, pausing, looping, one music track.
// emscripten's own mixer lacks rewinding and querying, and its sounds lose their panning; this
// keeps SDL_mixer's meaning of every call the game makes. Sound files are decoded here (PCM
// WAV, read with every length checked); the music is decoded by the browser.
#include "platform/web/wav.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <emscripten.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr int kMaxChannels = 32;
constexpr int kFrequency = 44100;  // the phone's mixer, and the game's files

// A chunk as the game holds it, with the browser's buffer behind it.
struct WebChunk {
    Mix_Chunk chunk;
    int buffer;
};

// Music is an opaque handle in SDL_mixer; here it names the browser's track.
struct WebMusic {
    int track;
};

bool g_open = false;
int g_channels = 8;

bool ValidChannel(int channel) { return g_open && channel >= 0 && channel < g_channels; }

}  // namespace

EM_JS(int, web_audio_open, (), { return Module["quorvane"].audio.open(); });
EM_JS(void, web_audio_close, (), { Module["quorvane"].audio.close(); });
EM_JS(int, web_audio_buffer, (const int16_t* samples, int frames, int channels, int rate), {
    return Module["quorvane"].audio.buffer(samples, frames, channels, rate);
});
EM_JS(void, web_audio_free_buffer, (int buffer), { Module["quorvane"].audio.freeBuffer(buffer); });
EM_JS(int, web_audio_play, (int channel, int buffer, int loop), {
    return Module["quorvane"].audio.play(channel, buffer, loop);
});
EM_JS(void, web_audio_levels, (int channel, int left, int right), {
    Module["quorvane"].audio.levels(channel, left, right);
});
EM_JS(void, web_audio_halt, (int channel), { Module["quorvane"].audio.halt(channel); });
EM_JS(void, web_audio_pause, (int channel, int pause), {
    Module["quorvane"].audio.pause(channel, pause);
});
EM_JS(int, web_audio_playing, (int channel), { return Module["quorvane"].audio.playing(channel); });
EM_JS(int, web_audio_paused, (int channel), { return Module["quorvane"].audio.paused(channel); });
EM_JS(int, web_music_load, (const char* path), {
    return Module["quorvane"].audio.loadMusic(UTF8ToString(path));
});
EM_JS(void, web_music_free, (int track), { Module["quorvane"].audio.freeMusic(track); });
EM_JS(int, web_music_play, (int track, int loops), {
    return Module["quorvane"].audio.playMusic(track, loops);
});
EM_JS(void, web_music_pause, (int pause), { Module["quorvane"].audio.pauseMusic(pause); });
EM_JS(void, web_music_halt, (), { Module["quorvane"].audio.haltMusic(); });
EM_JS(void, web_music_rewind, (), { Module["quorvane"].audio.rewindMusic(); });
EM_JS(int, web_music_paused, (), { return Module["quorvane"].audio.musicPaused(); });
EM_JS(int, web_music_playing, (), { return Module["quorvane"].audio.musicPlaying(); });

extern "C" {

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int) {
    if (frequency != kFrequency || format != AUDIO_S16LSB || channels != 2) {
        SDL_SetError("only 44100 Hz, signed 16-bit, stereo is offered");
        return -1;
    }
    // A browser without Web Audio plays silently: the game goes on without sound.
    web_audio_open();
    g_open = true;
    return 0;
}

void Mix_CloseAudio(void) {
    if (!g_open) return;
    web_audio_close();
    g_open = false;
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    if (!g_open) return 0;
    if (frequency) *frequency = kFrequency;
    if (format) *format = AUDIO_S16LSB;
    if (channels) *channels = 2;
    return 1;
}

int Mix_AllocateChannels(int channels) {
    if (channels >= 0) g_channels = channels < kMaxChannels ? channels : kMaxChannels;
    return g_channels;
}

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    if (!src) {
        SDL_SetError("no stream to read a sound from");
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[16384];
    for (size_t n; (n = src->read(src, block, 1, sizeof block)) > 0;) {
        bytes.insert(bytes.end(), block, block + n);
    }
    if (freesrc) src->close(src);
    if (!g_open) {
        SDL_SetError("Audio device hasn't been opened");
        return nullptr;
    }
    web::WavSound sound;
    std::string reason;
    if (!web::DecodeWav(bytes.data(), bytes.size(), sound, reason)) {
        SDL_SetError("%s", reason.c_str());
        return nullptr;
    }
    WebChunk* chunk = new (std::nothrow) WebChunk;
    if (!chunk) {
        SDL_SetError("out of memory");
        return nullptr;
    }
    chunk->buffer = web_audio_buffer(sound.samples.data(), int(sound.frames), sound.channels,
                                     sound.rate);
    chunk->chunk.allocated = 1;
    chunk->chunk.abuf = nullptr;
    chunk->chunk.alen = Uint32(sound.frames * 4);
    chunk->chunk.volume = MIX_MAX_VOLUME;
    return &chunk->chunk;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
    if (!chunk) return;
    WebChunk* web = reinterpret_cast<WebChunk*>(chunk);
    // As in SDL_mixer: a freed chunk stops wherever it plays.
    web_audio_free_buffer(web->buffer);
    delete web;
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int) {
    if (!chunk) {
        SDL_SetError("Tried to play a NULL chunk");
        return -1;
    }
    if (!ValidChannel(channel)) {
        SDL_SetError("Invalid channel number");
        return -1;
    }
    // Loop counts other than once and for ever do not occur in the game.
    return web_audio_play(channel, reinterpret_cast<WebChunk*>(chunk)->buffer, loops != 0);
}

int Mix_SetPanning(int channel, Uint8 left, Uint8 right) {
    if (!ValidChannel(channel)) {
        SDL_SetError("Invalid channel number");
        return 0;
    }
    web_audio_levels(channel, left, right);
    return 1;
}

int Mix_HaltChannel(int channel) {
    if (channel == -1) {
        for (int c = 0; c < g_channels; ++c) Mix_HaltChannel(c);
    } else if (ValidChannel(channel)) {
        web_audio_halt(channel);
    }
    return 0;
}

void Mix_Pause(int channel) {
    if (ValidChannel(channel)) web_audio_pause(channel, 1);
}

void Mix_Resume(int channel) {
    if (ValidChannel(channel)) web_audio_pause(channel, 0);
}

int Mix_Playing(int channel) { return ValidChannel(channel) ? web_audio_playing(channel) : 0; }

int Mix_Paused(int channel) { return ValidChannel(channel) ? web_audio_paused(channel) : 0; }

Mix_Music* Mix_LoadMUS(const char* path) {
    if (!path) {
        SDL_SetError("no music file");
        return nullptr;
    }
    if (!g_open) {
        SDL_SetError("Audio device hasn't been opened");
        return nullptr;
    }
    const int track = web_music_load(path);
    if (track < 0) {
        SDL_SetError("Couldn't read %s", path);
        return nullptr;
    }
    WebMusic* music = new (std::nothrow) WebMusic{track};
    if (!music) web_music_free(track);
    return reinterpret_cast<Mix_Music*>(music);
}

void Mix_FreeMusic(Mix_Music* music) {
    if (!music) return;
    WebMusic* web = reinterpret_cast<WebMusic*>(music);
    web_music_free(web->track);
    delete web;
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
    if (!music) {
        SDL_SetError("music parameter was NULL");
        return -1;
    }
    if (!g_open) {
        SDL_SetError("Audio device hasn't been opened");
        return -1;
    }
    return web_music_play(reinterpret_cast<WebMusic*>(music)->track, loops);
}

void Mix_PauseMusic(void) {
    if (g_open) web_music_pause(1);
}

void Mix_ResumeMusic(void) {
    if (g_open) web_music_pause(0);
}

void Mix_RewindMusic(void) {
    if (g_open) web_music_rewind();
}

int Mix_HaltMusic(void) {
    if (g_open) web_music_halt();
    return 0;
}

int Mix_PausedMusic(void) { return g_open ? web_music_paused() : 0; }

int Mix_PlayingMusic(void) { return g_open ? web_music_playing() : 0; }

}  // extern "C"
