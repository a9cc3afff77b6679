// Reading PCM WAV files for the browser's mixer: RIFF chunks walked with every length checked
// against the bytes there, 8- or 16-bit samples, any number of channels and any rate, out as
// 16-bit samples in the file's channel order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace web {

struct WavSound {
    int channels = 0;
    int rate = 0;
    size_t frames = 0;
    std::vector<int16_t> samples;  // frames * channels, interleaved
};

// False, with the reason, for anything but a PCM WAV with at least one whole frame. A data
// chunk longer than the file is read as far as the file goes, in whole frames.
bool DecodeWav(const uint8_t* bytes, size_t size, WavSound& out, std::string& reason);

}  // namespace web
