// Mono sample tracks and what the effects do with whole tracks: mixing, reverb (once, or
// wrapped around a loop so that its tail feeds the loop's start), loudness measurement and
// the final level stage that brings every effect to one loudness below one ceiling.
#pragma once

#include "reverb.h"

#include <vector>

namespace synth {

using Track = std::vector<double>;

Track Silence(double seconds);
double Seconds(const Track& track);
// Adds source into target at a time offset, growing target as needed.
void Mix(Track& target, const Track& source, double atSeconds, double gain = 1.0);

// Reverb on a one-shot: the track grows by the tail.
void AddReverb(Track& track, const Reverb::Params& params, double wet, double tailSeconds);
// Reverb on a loop: the loop is fed through the reverb until its echoes repeat exactly, so the
// tail of the loop's end is heard over its start and the seam stays seamless.
void AddLoopReverb(Track& loop, const Reverb::Params& params, double wet);

struct Level {
    double peak;      // largest magnitude, 1 = full scale
    double loudness;  // the loudest 400 ms, K-weighted, in LUFS
};
Level Measure(const Track& track, bool loop);

// Cuts what lies below hearing (and any offset), which would only spend headroom. A loop is
// filtered as the endless repetition it will be played as.
void RemoveSubsonic(Track& track, bool loop);

// Removes the subsonic part, then applies a gain to targetLufs, held back so that the soft
// ceiling only rounds off the loudest transients; the ceiling then keeps every sample below
// ceilingDb. A memoryless curve, so a loop stays seamless.
void Master(Track& track, bool loop, double targetLufs, double ceilingDb);

// The gain and the ceiling alone, for a stereo pair: one gain for both sides, measured on
// their mid. (The music cuts its own lows.)
void MasterStereo(Track& left, Track& right, bool loop, double targetLufs, double ceilingDb);

// One-shots: a short fade at the start, silence trimmed from the end, a fade to zero there.
void FinishOneShot(Track& track, double fadeInSeconds = 0.0002, double fadeOutSeconds = 0.05);

}  // namespace synth
