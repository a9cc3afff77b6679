// 16-bit PCM WAV files at 44.1 kHz, written whole to a temporary name and renamed into place,
// so a failed run never leaves half a file where the game looks.
#pragma once

#include "track.h"

#include <string>

namespace synth {

// One track is a mono file, two are a stereo file. Samples are held to [-1, 1] and rounded.
bool WriteWav(const std::string& path, const Track& left);
bool WriteWav(const std::string& path, const Track& left, const Track& right);

}  // namespace synth
