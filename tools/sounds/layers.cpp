/*
 * Generates the basic sounds and processes them, then combines both into a full explosion. The
 * generators compute a fresh track sample by sample from curves of time, and where chance is
 * involved it comes from a seed. The processors, such as LowPass and Drive, change a track in
 * place and start with fresh filter state at each call, so the order in which they are applied
 * matters. MixWrapped and Periodic serve loops, where the end must run on into the start.
 * Explosion draws the seeds for its layers from one generator, mixes them, and only then fades,
 * saturates and adds reverb.
 */
#include "layers.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Every layer ends at zero, whatever its envelope has reached by then: no layer may click.
void FadeEnd(Track& track) {
    // The fade covers 15 percent of the track but at most 80 ms, so short hits keep their attack.
    // A track under 7 samples gets a span of 0, which also keeps the index below from underflowing
    // on an empty one.
    const size_t span = std::min(track.size() * 15 / 100, size_t(Samples(0.08)));
    for (size_t i = 0; i < span; ++i) {
        track[track.size() - 1 - i] *= SmoothStep(double(i) / double(span));
    }
}

}  // namespace

TimeFunction LinCurve(Points points) {
    // The closure owns the finished curve, so the points are processed once and not again for each
    // sample.
    return [curve = Curve(points)](double t) { return curve.At(t); };
}

TimeFunction LogCurve(Points points) {
    return [curve = Curve(points)](double t) { return curve.AtLog(t); };
}

Track Thump(double seconds, double startHz, double endHz, double pitchTau, double levelTau,
            double attack) {
    Track out = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double hz = endHz + (startHz - endHz) * Decay(t, pitchTau);
        out[i] = std::sin(2.0 * kPi * phase) * AttackDecay(t, attack, levelTau);
        // Phase is summed in cycles from the momentary pitch. Computing hz * t instead would give
        // wrong frequencies while hz is falling. The wrap below keeps phase within 0 to 1, so
        // precision does not fade over long tracks.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    FadeEnd(out);
    return out;
}

Track SweptNoise(double seconds, uint64_t seed, NoiseColour colour, FilterMode mode,
                 const TimeFunction& cutoffHz, double q, const TimeFunction& level) {
    Track out = Silence(seconds);
    Noise noise(seed);
    Svf filter;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        double x = 0.0;
        switch (colour) {
        case NoiseColour::White: x = noise.White(); break;
        case NoiseColour::Pink: x = noise.Pink() * 2.5; break;
        case NoiseColour::Brown: x = noise.Brown() * 3.0; break;
        }
        // One filter step yields all three outputs, and the mode only picks one. The level is
        // applied after the filter, so the envelope's edges are not smeared by its ringing.
        const Svf::Out f = filter.Process(x, cutoffHz(t), q);
        const double y = mode == FilterMode::Low ? f.low : mode == FilterMode::Band ? f.band : f.high;
        out[i] = y * level(t);
    }
    FadeEnd(out);
    return out;
}

Track Crackle(double seconds, uint64_t seed, const TimeFunction& density, double lowHz,
              double highHz, double clickTau) {
    // Room for the last click: its decay is at most 1.5 clickTau and it is rendered for 6 decays,
    // so 9 clickTau, which fits in the 10 added here.
    Track out = Silence(seconds + 10 * clickTau);
    Random random(seed);
    const size_t length = size_t(Samples(seconds));
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / kRate;
        // The density becomes a chance per sample, so clicks fall at random moments but average
        // the wanted rate; overlapping clicks add up.
        if (random.Uniform() >= density(t) / kRate) continue;
        // Each click: a few cycles of a decaying sine, its pitch and level random.
        const double hz = lowHz * std::pow(highHz / lowHz, random.Uniform());
        const double u = random.Uniform();
        // Squaring favours quiet clicks with a few loud ones: a draw of 0.5 gives a gain of about
        // 0.36, not 0.58.
        const double gain = 0.15 + 0.85 * u * u;
        const double sign = random.Uniform() < 0.5 ? -1.0 : 1.0;
        const double tau = clickTau * (0.5 + random.Uniform());
        const size_t span = size_t(Samples(6 * tau));
        for (size_t j = 0; j < span && i + j < out.size(); ++j) {
            const double u = double(j) / kRate;
            out[i + j] += sign * gain * std::sin(2.0 * kPi * hz * u) * Decay(u, tau);
        }
    }
    return out;
}

Track Ring(double seconds, const std::vector<Mode>& modes, uint64_t seed) {
    Track out = Silence(seconds);
    Random random(seed);
    for (const Mode& mode : modes) {
        const double phase = random.Uniform();
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kRate;
            // The phase is in cycles, so it sits inside the factor of 2 pi. Partials are summed
            // without normalising, so the gains together bound the peak.
            out[i] += mode.gain * std::sin(2.0 * kPi * (mode.hz * t + phase)) * Decay(t, mode.tau);
        }
    }
    // A strike starts from rest: a quick rise keeps the random phases from clicking.
    for (size_t i = 0; i < out.size() && i < 40; ++i) out[i] *= double(i) / 40.0;
    FadeEnd(out);
    return out;
}

Track Tone(double seconds, Oscillator::Shape shape, const TimeFunction& hz,
           const TimeFunction& level, double pulseWidth) {
    Track out = Silence(seconds);
    Oscillator oscillator(shape);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        out[i] = oscillator.Next(hz(t), pulseWidth) * level(t);
    }
    FadeEnd(out);
    return out;
}

// The filter starts from rest and the cutoff is read at the time since the track's start, so a
// layer should be filtered before it is mixed in at an offset.
void LowPass(Track& track, const TimeFunction& cutoffHz, double q) {
    Svf filter;
    for (size_t i = 0; i < track.size(); ++i) {
        track[i] = filter.Low(track[i], cutoffHz(double(i) / kRate), q);
    }
}

void BandPass(Track& track, const TimeFunction& cutoffHz, double q) {
    Svf filter;
    for (size_t i = 0; i < track.size(); ++i) {
        track[i] = filter.Band(track[i], cutoffHz(double(i) / kRate), q);
    }
}

void HighPass(Track& track, double hz) {
    Biquad filter = Biquad::HighPass(hz, 0.7071);
    for (double& x : track) x = filter.Process(x);
}

void Drive(Track& track, double drive) {
    // Zero drive would divide by tanh(0), so zero and below leave the track unchanged.
    if (drive <= 0.0) return;
    // Scaled so that an input of 1 stays at 1. Quieter samples come up, 0.5 at a drive of 2
    // becoming about 0.79, and peaks above 1 are held below 1.04 at that drive.
    const double norm = 1.0 / std::tanh(drive);
    for (double& x : track) x = std::tanh(drive * x) * norm;
}

void FadeOut(Track& track, double seconds) {
    const double length = Seconds(track);
    for (size_t i = 0; i < track.size(); ++i) track[i] *= Window(double(i) / kRate, length, 0.0, seconds);
}

void MixWrapped(Track& loop, const Track& source, size_t offset, double gain) {
    if (loop.empty()) return;
    // In a loop of 100 samples, a source of 25 at offset 90 fills 90 to 99 and then 0 to 14. A
    // source longer than the loop wraps as often as needed.
    for (size_t i = 0; i < source.size(); ++i) loop[(offset + i) % loop.size()] += gain * source[i];
}

Track Periodic(size_t periodSamples, int periods, const std::function<double(size_t)>& sample) {
    Track out(periodSamples, 0.0);
    for (int pass = 0; pass < periods; ++pass) {
        // Each pass calls sample with the same indices and overwrites the last, so only the state
        // kept inside the callable carries over. Its input must repeat with the period, or the
        // seam will still be heard.
        for (size_t i = 0; i < periodSamples; ++i) out[i] = sample(i);
    }
    return out;
}

namespace {

// Slow random wavering between 1 - depth and 1 + depth: the rolling of a fireball.
Track Turbulence(double seconds, uint64_t seed, double hz, double depth) {
    Track wobble = SweptNoise(seconds, seed, NoiseColour::White, FilterMode::Low,
                              [=](double) { return hz; }, 0.5, [](double) { return 1.0; });
    // Noise filtered this low is very quiet, so it is scaled by its own peak to make depth exact:
    // 0.5 gives swings within 0.5 to 1.5. The tiny starting value avoids dividing by zero.
    double peak = 1e-9;
    for (double w : wobble) peak = std::max(peak, std::abs(w));
    for (double& w : wobble) w = 1.0 + depth * w / peak;
    return wobble;
}

}  // namespace

Track Explosion(const Blast& b) {
    // Layers take their seeds in order of drawing, so adding a layer or changing the number of
    // bursts also changes the noise of everything after it.
    Random random(b.seed);
    Track out = Silence(b.seconds);

    Mix(out, SweptNoise(0.05, random.Next(), NoiseColour::White, FilterMode::High,
                        [](double) { return 1800.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0004, 0.005); }),
        0.0, b.crack);

    Track thump = Thump(b.seconds, b.thumpStartHz, b.thumpEndHz, 0.05, b.thumpTau);
    Drive(thump, 2.0);  // overtones, so the blow is felt on small speakers too
    Mix(out, thump, 0.0, b.thumpLevel);

    // One blast: the white flash of pressure and the fireball's roar, from time `at`.
    auto blast = [&](double at, double level, double scale) {
        // Copied to locals because the curves capture by value, and naming b in them would copy
        // the whole Blast into each.
        const double top = b.blastTopHz, floor = b.blastFloorHz, fall = b.blastFallTau * scale;
        const double tau = b.blastTau * scale;
        const double length = b.seconds - at;
        if (length <= 0) return;
        Mix(out, SweptNoise(length, random.Next(), NoiseColour::White, FilterMode::Low,
                            [=](double t) { return floor + (top - floor) * Decay(t, fall); }, 0.8,
                            [=](double t) { return AttackDecay(t, 0.002, tau); }),
            at, level * b.blastLevel);
        // The same time constant drives cutoff and level, so the roar darkens as it fades.
        const double bodyTop = b.bodyTopHz, bodyFloor = b.bodyFloorHz, bodyTau = b.bodyTau * scale;
        Track body = SweptNoise(length, random.Next(), NoiseColour::Pink, FilterMode::Low,
                                [=](double t) { return bodyFloor + (bodyTop - bodyFloor) * Decay(t, bodyTau); },
                                0.9, [=](double t) { return AttackDecay(t, 0.012, bodyTau); });
        const Track roll = Turbulence(length, random.Next(), 6.0, 0.5);
        // The roll comes before the drive, so its swells also change how hard the roar saturates.
        for (size_t i = 0; i < body.size(); ++i) body[i] *= roll[i];
        Drive(body, 2.5);
        Mix(out, body, at, level * b.bodyLevel);
    };
    blast(0.0, 1.0, 1.0);
    for (int i = 0; i < b.bursts; ++i) {
        // Bursts fall in the last three quarters of the spread, 0.03 to 0.12 s by default, clear
        // of the first blast. Each has 0.35 to 0.65 of its level and 0.6 of its decay times.
        const double at = (0.25 + 0.75 * random.Uniform()) * b.burstSpread;
        blast(at, 0.35 + 0.3 * random.Uniform(), 0.6);
        Mix(out, Thump(0.4, b.thumpStartHz * 1.3, b.thumpEndHz * 1.5, 0.03, 0.06), at, 0.5 * b.thumpLevel);
    }

    const double rumbleTau = b.rumbleTau;
    Mix(out,
        SweptNoise(b.seconds, random.Next(), NoiseColour::Brown, FilterMode::Low,
                   [](double) { return 150.0; }, 0.7,
                   [=](double t) { return AttackDecay(t, 0.03, rumbleTau); }),
        0.0, b.rumbleLevel);

    const double debrisTau = b.debrisTau;
    Track debris = Crackle(b.seconds * 0.7, random.Next(),
                           [=](double t) { return 260.0 * Decay(t - 0.04, debrisTau); }, 400, 3000, 0.002);
    LowPass(debris, [](double) { return 4000.0; }, 0.7);
    Mix(out, debris, 0.02, b.debris);

    // A late burst's thump may reach past the end of a short explosion, so the length is set again
    // before the fade is measured against it.
    out.resize(size_t(Samples(b.seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] *= Window(double(i) / kRate, b.seconds, 0.0, 0.3 * b.seconds);
    }
    // Drive maps zero to zero, so the faded end stays silent. The reverb comes last, so that its
    // echo is not cut by the fade.
    Drive(out, b.drive);
    AddReverb(out, {b.reverbSize, b.reverbDecay, 3500, 0.02}, b.reverbWet, b.reverbDecay * 0.8);
    return out;
}

}  // namespace synth
