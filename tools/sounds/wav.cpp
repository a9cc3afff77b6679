/*
 * Encodes one or two tracks as a RIFF/WAVE file. Both public overloads lead to one writer, which
 * settles the frame count first because the size fields precede the samples. Success means that
 * the stream flushed without error and the rename went through.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace synth {

namespace {

// Low byte first, whatever the host's byte order: 44100 goes out as 44 AC 00 00.
void Put(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

int16_t ToPcm(double x) { return int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0)); }

bool Write(const std::string& path, const Track& left, const Track* right) {
    const uint32_t channels = right ? 2 : 1;
    const size_t frames = right ? std::max(left.size(), right->size()) : left.size();
    const uint32_t dataBytes = uint32_t(frames * channels * 2);
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write("RIFF", 4);
        // What follows this field: 4 bytes of WAVE, 24 of format chunk, 8 of data chunk head, then
        // the samples.
        Put(out, 36 + dataBytes, 4);
        out.write("WAVEfmt ", 8);
        Put(out, 16, 4);
        Put(out, 1, 2);  // PCM
        Put(out, channels, 2);
        Put(out, kRate, 4);
        Put(out, kRate * channels * 2, 4);
        Put(out, channels * 2, 2);
        Put(out, 16, 2);
        out.write("data", 4);
        Put(out, dataBytes, 4);
        for (size_t i = 0; i < frames; ++i) {
            // The shorter side is padded with silence up to the longer one's length.
            Put(out, uint16_t(ToPcm(i < left.size() ? left[i] : 0.0)), 2);
            if (right) Put(out, uint16_t(ToPcm(i < right->size() ? (*right)[i] : 0.0)), 2);
        }
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

bool WriteWav(const std::string& path, const Track& left) { return Write(path, left, nullptr); }

bool WriteWav(const std::string& path, const Track& left, const Track& right) {
    return Write(path, left, &right);
}

}  // namespace synth
