// check_sounds DATA_DIR [--sheet OUT.png]
//
// Opens every sound effect and both music files through SDL_mixer as the game does, reads
// each WAV itself and reports its format, length, peak and, for the looping sounds, how far
// the seam jumps compared with the largest step inside the loop. Exits non-zero on any fault.
// --sheet draws every effect's waveform, with a close-up of each loop's seam, into a PNG.
// What the music sounds like across its loop seam, played as the game plays it, is measured
// by the suite (tests/e2e/test_sound.sh).
#include "game/sound_names.h"

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Byte = unsigned char;

struct LoopRule {
    const char* name;
    int periodSamples;  // the loop's length must be a whole number of these
};
// Matched by exact name against kSoundNames; a sound not listed here is judged as a one-shot. At
// 44.1 kHz, 3675 samples are a twelfth of a second, 2205 a twentieth and 1470 a thirtieth. A
// period of 1 accepts any length, which leaves those sounds only the seam test.
const LoopRule kLoops[] = {
    {"primary_weapon_1", 3675}, {"primary_weapon_2", 2205}, {"primary_weapon_4", 1470},
    {"cormorant_engine", 1}, {"warning", 1},
};

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // first channel only
};

// Starts at the last byte because the file stores the lowest first: 44 AC 00 00 gives 0xAC44, or
// 44100. Two-byte reads come back unsigned, so ReadWav casts samples to int16_t to recover the
// sign.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

// Walks the RIFF chunks and returns true at the first data chunk that follows a 16-bit PCM format
// chunk. Other depths have their data skipped and end in false. On false, wav may be partly
// filled.
bool ReadWav(const std::string& path, Wav& wav) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) || std::memcmp(data.data() + 8, "WAVE", 4)) {
        return false;
    }
    size_t at = 12;
    bool format = false;
    while (at + 8 <= data.size()) {
        const uint32_t size = Le(&data[at + 4], 4);
        const unsigned char* body = &data[at + 8];
        // A chunk claiming more bytes than the file holds is refused here, before its body is
        // read.
        if (at + 8 + size > data.size()) return false;
        if (!std::memcmp(&data[at], "fmt ", 4) && size >= 16) {
            // Format tag 1 is plain integer PCM; float and extensible headers are refused.
            if (Le(body, 2) != 1) return false;
            wav.channels = int(Le(body + 2, 2));
            wav.rate = int(Le(body + 4, 4));
            wav.bits = int(Le(body + 14, 2));
            format = true;
        } else if (!std::memcmp(&data[at], "data", 4) && format && wav.bits == 16 && wav.channels > 0) {
            // The division drops an incomplete last frame, which keeps the reads inside the chunk:
            // 4410 bytes of stereo make 1102 frames, with 2 bytes left over.
            const size_t frames = size / size_t(2 * wav.channels);
            for (size_t i = 0; i < frames; ++i) {
                wav.samples.push_back(int16_t(Le(body + i * size_t(2 * wav.channels), 2)));
            }
            return true;
        }
        // RIFF pads odd-sized chunks to an even length without counting the pad byte, so a 5-byte
        // body advances by 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

// --- A minimal PNG writer: stored deflate blocks, enough for a review picture. ---

uint32_t Crc(const unsigned char* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // The subtraction yields all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG's length field counts the body alone, but its CRC also covers the four type letters, hence
// the joined buffer. Both numbers go out high byte first.
void Chunk(std::ofstream& out, const char* type, const std::vector<unsigned char>& body) {
    const unsigned char length[4] = {Byte(body.size() >> 24), Byte(body.size() >> 16),
                                     Byte(body.size() >> 8), Byte(body.size())};
    out.write(reinterpret_cast<const char*>(length), 4);
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.write(reinterpret_cast<const char*>(typed.data()), std::streamsize(typed.size()));
    const uint32_t crc = Crc(typed.data(), typed.size());
    const unsigned char c[4] = {Byte(crc >> 24), Byte(crc >> 16), Byte(crc >> 8),
                                Byte(crc)};
    out.write(reinterpret_cast<const char*>(c), 4);
}

// Needs width * height * 3 bytes in rgb, rows from the top down. A failed open is not tested
// separately: it leaves the stream in a failed state, which the return value reports.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < height; ++y) {
        // Every PNG row begins with a filter byte; 0 means the pixels follow unchanged.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + size_t(y) * size_t(width) * 3,
                   rgb.begin() + size_t(y + 1) * size_t(width) * 3);
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    // A stored block's length has 16 bits, so the data is cut at 65535 bytes. The sheet, 1330 rows
    // of 3961 bytes, takes 81 blocks. Empty input still gets one final block, and the break below
    // then ends the loop.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // The low bit marks the last block and the zero type bits mean stored. The length and its
        // complement follow, low byte first.
        z.push_back(at + n >= raw.size() ? 1 : 0);
        z.push_back(n & 0xFF);
        z.push_back(n >> 8);
        z.push_back(~n & 0xFF);
        z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (n == 0) break;
    }
    // Adler-32 is taken over the uncompressed rows, filter bytes included, and is stored high byte
    // first, unlike the block lengths.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const uint32_t adler = (b << 16) | a;
    for (int s = 24; s >= 0; s -= 8) z.push_back((adler >> s) & 0xFF);
    std::ofstream out(path, std::ios::binary);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(signature), 8);
    std::vector<unsigned char> header(13, 0);
    for (int i = 0; i < 4; ++i) {
        header[size_t(i)] = (width >> (24 - 8 * i)) & 0xFF;
        header[size_t(4 + i)] = (height >> (24 - 8 * i)) & 0xFF;
    }
    header[8] = 8;
    header[9] = 2;  // RGB
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return bool(out);
}

// A 3 x 5 pixel font for the sheet's labels.
uint16_t Glyph(char c) {
    static const std::array<uint16_t, 26> letters = {
        0x2BED, 0x6BAE, 0x3923, 0x6B6E, 0x79A7, 0x79A4, 0x396B, 0x5BED, 0x7497, 0x126A, 0x5BAD, 0x4927, 0x5FED,
        0x6B6D, 0x2B6A, 0x6BA4, 0x2B73, 0x6BAD, 0x388E, 0x7492, 0x5B6F, 0x5B6A, 0x5BFD, 0x5AAD, 0x5A92, 0x72A7};
    static const std::array<uint16_t, 10> digits = {0x7B6F, 0x2C97, 0x62A7, 0x628E, 0x5BC9,
                                                    0x798E, 0x39EF, 0x7292, 0x7BEF, 0x7BCE};
    if (c >= 'a' && c <= 'z') return letters[size_t(c - 'a')];
    if (c >= '0' && c <= '9') return digits[size_t(c - '0')];
    // Bits run from 14 at the top left to 0 at the bottom right, three to a row, so 0x0007 lights
    // the whole bottom row. Characters without a glyph come out blank but still take up their
    // width in Text.
    if (c == '_') return 0x0007;
    if (c == '.') return 0x0002;
    return 0;
}

struct Canvas {
    int width, height;
    std::vector<unsigned char> rgb;
    Canvas(int w, int h) : width(w), height(h), rgb(size_t(w) * size_t(h) * 3, 12) {}
    void Put(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        // Text and Wave do no bounds checks of their own and rely on this clipping.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    }
    void Text(int x, int y, const std::string& text) {
        for (char c : text) {
            const uint16_t g = Glyph(c);
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (!(g >> (14 - row * 3 - col) & 1)) continue;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) Put(x + col * 2 + dx, y + row * 2 + dy, 220, 220, 220);
                }
            }
            x += 8;
        }
    }
    // Min-max columns of samples [first, last) over a box.
    void Wave(const std::vector<int16_t>& s, size_t first, size_t last, int x0, int y0, int w, int h,
              unsigned char r, unsigned char g, unsigned char b) {
        const int mid = y0 + h / 2;
        for (int x = 0; x < w; ++x) Put(x0 + x, mid, 50, 50, 60);
        if (last <= first) return;
        for (int x = 0; x < w; ++x) {
            // Each column covers its share of the range: 88200 samples over 900 columns give 98
            // apiece, so column 1 spans [98, 196). The max below guarantees at least one sample
            // per column when the range is shorter than the box.
            const size_t a = first + (last - first) * size_t(x) / size_t(w);
            const size_t e = std::max(a + 1, first + (last - first) * size_t(x + 1) / size_t(w));
            int lo = 32767, hi = -32768;
            for (size_t i = a; i < e && i < s.size(); ++i) lo = std::min<int>(lo, s[i]), hi = std::max<int>(hi, s[i]);
            // Screen y grows downwards, so the highest sample gives the top. In a 40-pixel box,
            // 16384 lies 10 pixels above the middle.
            const int top = mid - hi * (h / 2) / 32768, bottom = mid - lo * (h / 2) / 32768;
            for (int y = top; y <= bottom; ++y) Put(x0 + x, y, r, g, b);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_sounds DATA_DIR [--sheet OUT.png]\n");
        return 2;
    }
    const std::string audio = std::string(argv[1]) + "/Audio/";
    std::string sheet;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc) {
            sheet = argv[++i];
        }
    }
    // Must come before SDL_Init. The dummy driver needs no sound hardware, and the final 0 keeps
    // any driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 1024) != 0) {
        std::printf("cannot open the mixer: %s\n", Mix_GetError());
        return 1;
    }
    int faults = 0;
    const int rowHeight = 44, labelWidth = 200, waveWidth = 900, seamWidth = 200;
    Canvas canvas(labelWidth + waveWidth + seamWidth + 20, rowHeight * 30 + 10);
    std::printf("%-24s %4s %8s %8s %8s %10s %10s\n", "sound", "ch", "seconds", "peak dB", "ends", "seam step",
                "99.9% step");
    int row = 0;
    for (const char* name : kSoundNames) {
        const std::string path = audio + name + ".wav";
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk || chunk->alen == 0) {
            std::printf("%-24s does not load: %s\n", name, Mix_GetError());
            ++faults;
            continue;
        }
        // The mixer converts what it loads to its own output format, so the measurements use
        // samples read straight from the file.
        Wav wav;
        if (!ReadWav(path, wav) || wav.rate != 44100 || wav.bits != 16 || wav.samples.empty()) {
            std::printf("%-24s is not 44.1 kHz 16-bit PCM\n", name);
            ++faults;
            continue;
        }
        const auto& s = wav.samples;
        int peak = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // Widening to int first matters: the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int(s[i])));
        }
        const LoopRule* loop = nullptr;
        for (const LoopRule& rule : kLoops) {
            if (!std::strcmp(rule.name, name)) loop = &rule;
        }
        const int seamStep = std::abs(int(s.front()) - int(s.back()));
        // A seamless loop's last-to-first step is an ordinary step: not among the largest
        // thousandth of the steps inside the loop.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        std::sort(steps.begin(), steps.end());
        // With 44099 steps this picks index 44054 of the sorted list, leaving 44 at or above it.
        const int ordinaryStep = steps.empty() ? 0 : steps[steps.size() * 999 / 1000];
        const int ends = std::max(std::abs(int(s.front())), std::abs(int(s.back())));
        // The floor of 1 keeps a silent file away from log10(0); it prints as -90.31 dB.
        const double peakDb = 20.0 * std::log10(std::max(peak, 1) / 32768.0);
        std::printf("%-24s %4d %8.3f %8.2f %8d %10s %10d\n", name, wav.channels, double(s.size()) / 44100, peakDb,
                    loop ? 0 : ends, loop ? std::to_string(seamStep).c_str() : "-", ordinaryStep);
        if (peak >= 32767) {
            std::printf("  %s reaches full scale\n", name);
            ++faults;
        }
        // For primary_weapon_1, 44100 samples are exactly 12 periods and pass, while 44101 leave a
        // remainder and count as a fault.
        if (loop && (s.size() % size_t(loop->periodSamples) != 0 || seamStep > ordinaryStep)) {
            std::printf("  %s: loop of %zu samples, seam step %d\n", name, s.size(), seamStep);
            ++faults;
        }
        // A one-shot that begins or stops far from zero would click. The limit of 64 is about -54
        // dB of full scale.
        if (!loop && ends > 64) {
            std::printf("  %s starts or ends away from silence\n", name);
            ++faults;
        }
        const int y = 5 + row * rowHeight;
        canvas.Text(6, y + rowHeight / 2 - 5, name);
        canvas.Wave(s, 0, s.size(), labelWidth, y + 2, waveWidth, rowHeight - 4, 90, 200, 255);
        if (loop) {
            // The seam close up: the loop's last 100 samples, then its first 100.
            const size_t n = std::min<size_t>(100, s.size() / 2);
            std::vector<int16_t> seam(s.end() - long(n), s.end());
            seam.insert(seam.end(), s.begin(), s.begin() + long(n));
            const int x0 = labelWidth + waveWidth + 15;
            canvas.Wave(seam, 0, seam.size(), x0, y + 2, seamWidth, rowHeight - 4, 255, 190, 80);
            // The dotted line marks the join: with 100 samples from each side, column 100 shows
            // the loop's first sample.
            for (int yy = y + 2; yy < y + rowHeight - 2; yy += 2) canvas.Put(x0 + seamWidth / 2, yy, 255, 60, 60);
        }
        // Reached only by sounds that loaded and parsed, so a rejected one leaves no gap in the
        // sheet.
        ++row;
    }
    for (const char* name : {"vuve_qvmix", "vuve_qvmix_pixi"}) {
        const std::string path = audio + name + ".mp3";
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            std::printf("%-24s does not load: %s\n", name, Mix_GetError());
            ++faults;
            continue;
        }
        std::printf("%-24s loads as music\n", name);
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_Quit();
    // The sheet is written even when sounds have failed, and failing to write it is itself a
    // fault.
    if (!sheet.empty() && !WritePng(sheet, canvas.width, canvas.height, canvas.rgb)) {
        std::printf("cannot write %s\n", sheet.c_str());
        ++faults;
    }
    std::printf(faults ? "%d faults\n" : "all sounds load and check out\n", faults);
    return faults ? 1 : 0;
}
