// The layers every effect is assembled from: pitched thumps, swept noise, crackle, metallic
// rings, tones with pitch and level curves, and a whole explosion made of them. Each returns a
// fresh mono track; times are in seconds from the track's start, functions of time likewise.
#pragma once

#include "dsp.h"
#include "track.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace synth {

using TimeFunction = std::function<double(double)>;
using Points = std::initializer_list<std::pair<double, double>>;

// Curves through (time, value) points: linear, or geometric for frequencies.
TimeFunction LinCurve(Points points);
TimeFunction LogCurve(Points points);

// A sine whose pitch falls exponentially from startHz towards endHz: the body of every
// explosion, shot and impact.
Track Thump(double seconds, double startHz, double endHz, double pitchTau, double levelTau,
            double attack = 0.0015);

enum class NoiseColour { White, Pink, Brown };
enum class FilterMode { Low, Band, High };
// Noise through a state-variable filter whose cutoff follows a curve, at a level that follows
// another.
Track SweptNoise(double seconds, uint64_t seed, NoiseColour colour, FilterMode mode,
                 const TimeFunction& cutoffHz, double q, const TimeFunction& level);

// Sparse clicks of random pitch between lowHz and highHz, density clicks per second over time:
// debris, sparks, static.
Track Crackle(double seconds, uint64_t seed, const TimeFunction& density, double lowHz,
              double highHz, double clickTau);

// Struck metal: decaying partials.
struct Mode {
    double hz, tau, gain;
};
Track Ring(double seconds, const std::vector<Mode>& modes, uint64_t seed);

// An oscillator with pitch and level curves; q > 0 adds a low-pass at cutoffHz(t).
Track Tone(double seconds, Oscillator::Shape shape, const TimeFunction& hz,
           const TimeFunction& level, double pulseWidth = 0.5);
void LowPass(Track& track, const TimeFunction& cutoffHz, double q);
void BandPass(Track& track, const TimeFunction& cutoffHz, double q);
void HighPass(Track& track, double hz);
void Drive(Track& track, double drive);  // tanh saturation, level kept near the input's
void FadeOut(Track& track, double seconds);  // a smooth fade to zero over the track's end

// Loops. MixWrapped adds a one-shot at a sample offset, its tail wrapping round to the loop's
// start. Periodic runs a sample function (which may keep filter state) for several periods
// and keeps the last, by which time every filter has settled into the loop's own cycle.
void MixWrapped(Track& loop, const Track& source, size_t offset, double gain = 1.0);
Track Periodic(size_t periodSamples, int periods, const std::function<double(size_t)>& sample);

// A detonation: a bright crack, a falling thump, a white blast whose cutoff drops as it
// spreads, the fireball's pink roar rolling under it, secondary bursts, a low rumble, debris
// and the open field's echo.
struct Blast {
    uint64_t seed = 1;
    double seconds = 1.5;
    double crack = 0.5;          // level of the first few milliseconds of snap
    double thumpStartHz = 110, thumpEndHz = 40, thumpLevel = 0.5, thumpTau = 0.22;
    double blastTopHz = 6000;    // cutoff of the white blast at its start
    double blastFloorHz = 400;   // and where it settles
    double blastFallTau = 0.12;  // how fast the cutoff falls
    double blastTau = 0.15, blastLevel = 0.6;
    double bodyTopHz = 2500, bodyFloorHz = 300, bodyTau = 0.35, bodyLevel = 0.9;
    int bursts = 3;              // secondary bursts within burstSpread seconds
    double burstSpread = 0.12;
    double rumbleLevel = 0.3, rumbleTau = 0.7;
    double debris = 0.3;         // crackle level
    double debrisTau = 0.3;
    double drive = 1.6;
    double reverbSize = 1.6, reverbDecay = 1.8, reverbWet = 0.3;
};
Track Explosion(const Blast& blast);

}  // namespace synth
