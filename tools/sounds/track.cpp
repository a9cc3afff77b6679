#include "track.h"

#include <algorithm>
#include <cmath>

namespace synth {

Track Silence(double seconds) { return Track(size_t(std::max(Samples(seconds), 0)), 0.0); }

double Seconds(const Track& track) { return double(track.size()) / kRate; }

void Mix(Track& target, const Track& source, double atSeconds, double gain) {
    const size_t offset = size_t(std::max(Samples(atSeconds), 0));
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0);
    for (size_t i = 0; i < source.size(); ++i) target[offset + i] += gain * source[i];
}

void AddReverb(Track& track, const Reverb::Params& params, double wet, double tailSeconds) {
    const size_t dryLength = track.size();
    track.resize(dryLength + size_t(Samples(tailSeconds)), 0.0);
    Reverb reverb(params);
    for (double& sample : track) {
        const auto [l, r] = reverb.Process(sample, sample);
        sample += wet * 0.5 * (l + r);
    }
}

void AddLoopReverb(Track& loop, const Reverb::Params& params, double wet) {
    if (loop.empty()) return;
    Reverb reverb(params);
    // Enough passes for the first pass's echoes to fall below 16-bit resolution.
    const double needed = (params.decaySeconds * 1.6 + params.predelaySeconds) / Seconds(loop);
    const int passes = int(std::ceil(needed)) + 1;
    Track wetLast(loop.size(), 0.0);
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < loop.size(); ++i) {
            const auto [l, r] = reverb.Process(loop[i], loop[i]);
            wetLast[i] = 0.5 * (l + r);
        }
    }
    for (size_t i = 0; i < loop.size(); ++i) loop[i] += wet * wetLast[i];
}

namespace {

// ITU-R BS.1770 K-weighting: the head's high shelf and the low cut (revised low-frequency B
// curve), designed for 44.1 kHz from their analogue prototypes.
Track KWeighted(const Track& track, bool loop) {
    Biquad shelf = Biquad::HighShelf(1681.974450955533, 0.7071752369554196, 3.999843853973347);
    Biquad lowCut = Biquad::HighPass(38.13547087602444, 0.5003270373238773);
    Track out(track.size());
    // A loop runs through once to settle the filters, as it will be heard repeated.
    if (loop) {
        for (double x : track) lowCut.Process(shelf.Process(x));
    }
    for (size_t i = 0; i < track.size(); ++i) out[i] = lowCut.Process(shelf.Process(track[i]));
    return out;
}

double SoftCeiling(double x, double knee, double ceiling) {
    const double magnitude = std::abs(x);
    if (magnitude <= knee) return x;
    const double shaped = knee + (ceiling - knee) * std::tanh((magnitude - knee) / (ceiling - knee));
    return x < 0 ? -shaped : shaped;
}

}  // namespace

Level Measure(const Track& track, bool loop) {
    Level level{0.0, -120.0};
    for (double x : track) level.peak = std::max(level.peak, std::abs(x));
    if (track.empty()) return level;
    const Track weighted = KWeighted(track, loop);
    const size_t window = size_t(Samples(0.4));
    const size_t hop = size_t(Samples(0.01));
    const size_t n = weighted.size();
    // A loop's windows wrap around its end; a one-shot's run into the silence after it.
    const size_t last = loop ? n : std::max(n, window) - window + 1;
    double sum = 0.0;
    auto at = [&](size_t i) {
        if (loop) return weighted[i % n];
        return i < n ? weighted[i] : 0.0;
    };
    for (size_t i = 0; i < window; ++i) sum += at(i) * at(i);
    double best = sum;
    for (size_t start = 0; start + hop <= last; start += hop) {
        for (size_t i = start; i < start + hop; ++i) sum += at(i + window) * at(i + window) - at(i) * at(i);
        best = std::max(best, sum);
    }
    const double meanSquare = std::max(best / double(window), 1e-12);
    level.loudness = -0.691 + 10.0 * std::log10(meanSquare);
    return level;
}

void RemoveSubsonic(Track& track, bool loop) {
    // Fourth-order Butterworth at 30 Hz: below it nothing is heard, it only spends headroom.
    Biquad first = Biquad::HighPass(30.0, 0.5412), second = Biquad::HighPass(30.0, 1.3066);
    if (loop) {
        // Settle the filters on the loop itself, so that its filtered end meets its start.
        for (int pass = 0; pass < 2; ++pass) {
            for (double x : track) second.Process(first.Process(x));
        }
    }
    for (double& x : track) x = second.Process(first.Process(x));
}

void Master(Track& track, bool loop, double targetLufs, double ceilingDb) {
    RemoveSubsonic(track, loop);
    const Level level = Measure(track, loop);
    if (level.peak <= 0.0) return;
    const double ceiling = DbToGain(ceilingDb);
    const double knee = 0.75 * ceiling;
    // At most this far past the ceiling before shaping: transients are rounded, never squashed.
    const double headroom = 1.4 * ceiling;
    const double gain = std::min(DbToGain(targetLufs - level.loudness), headroom / level.peak);
    for (double& x : track) x = SoftCeiling(gain * x, knee, ceiling);
}

void MasterStereo(Track& left, Track& right, bool loop, double targetLufs, double ceilingDb) {
    Track mid(std::max(left.size(), right.size()), 0.0);
    double peak = 0.0;
    for (size_t i = 0; i < mid.size(); ++i) {
        const double l = i < left.size() ? left[i] : 0.0, r = i < right.size() ? right[i] : 0.0;
        mid[i] = 0.5 * (l + r);
        peak = std::max({peak, std::abs(l), std::abs(r)});
    }
    if (peak <= 0.0) return;
    const Level level = Measure(mid, loop);
    const double ceiling = DbToGain(ceilingDb);
    const double gain = std::min(DbToGain(targetLufs - level.loudness), 1.4 * ceiling / peak);
    for (double& x : left) x = SoftCeiling(gain * x, 0.75 * ceiling, ceiling);
    for (double& x : right) x = SoftCeiling(gain * x, 0.75 * ceiling, ceiling);
}

void FinishOneShot(Track& track, double fadeInSeconds, double fadeOutSeconds) {
    double peak = 0.0;
    for (double x : track) peak = std::max(peak, std::abs(x));
    // Whatever stays below -54 dB of the sound's own peak for the rest of it is tail nobody
    // hears over a battle.
    const double floor = peak * DbToGain(-54.0);
    size_t end = track.size();
    while (end > 0 && std::abs(track[end - 1]) < floor) --end;
    track.resize(end);
    const size_t in = std::min(track.size(), size_t(Samples(fadeInSeconds)));
    for (size_t i = 0; i < in; ++i) track[i] *= double(i) / double(in);
    const size_t out = std::min(track.size(), size_t(Samples(fadeOutSeconds)));
    for (size_t i = 0; i < out; ++i) track[track.size() - 1 - i] *= double(i) / double(out);
}

}  // namespace synth
