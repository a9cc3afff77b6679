/*
 * Builds the music's drum hits and notes as separate mono tracks, by stacking generators from
 * layers.h and shaping the sum. A voice starts from one layer, mixes in others at time zero where
 * it has them, may pass through a filter or saturation, and gets a level curve counted from its
 * own start. LeadLine works differently: it runs its oscillators sample by sample over a whole
 * list of notes, carrying pitch and level from one to the next. Noise and detuned voices take
 * their seed from the caller, except in Kick, Impact and Tom, which set their own.
 */
#include "instruments.h"

#include "effects.h"
#include "layers.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

using Shape = Oscillator::Shape;

}  // namespace

Track Kick() {
    Track out = Thump(0.5, 160, 48, 0.035, 0.28, 0.001);
    Mix(out, SweptNoise(0.02, 0x4B1C, NoiseColour::White, FilterMode::High,
                        [](double) { return 3000.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0002, 0.0015); }),
        0.0, 0.3);
    // Driving after the mix saturates thump and click together. The fade has to follow, because a
    // drive of 2 lifts quiet samples by about 2.07 times and would raise a tail that was already
    // faded.
    Drive(out, 2.0);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= Window(double(i) / kRate, 0.5, 0.0, 0.1);
    return out;
}

Track Snare(uint64_t seed, double velocity) {
    Track out = Silence(0.5);
    Mix(out, SweptNoise(0.5, seed, NoiseColour::White, FilterMode::Band,
                        [](double) { return 2000.0; }, 0.8,
                        [](double t) { return AttackDecay(t, 0.001, 0.12); }),
        0.0, 1.0);
    // The changed seed keeps this layer from repeating the noise of the one above. It also dies
    // sooner, so the snare grows duller as it rings.
    Mix(out, SweptNoise(0.3, seed ^ 7, NoiseColour::White, FilterMode::High,
                        [](double) { return 5000.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.001, 0.07); }),
        0.0, 0.5);
    Mix(out, Thump(0.3, 185, 160, 0.02, 0.06), 0.0, 0.6);
    Drive(out, 1.5);
    // Velocity is applied after the drive, so a soft hit is a quieter copy of a loud one, with the
    // same saturation.
    for (double& x : out) x *= velocity;
    return out;
}

Track Hat(uint64_t seed, bool open, double velocity) {
    const double length = open ? 0.5 : 0.12;
    const double tau = open ? 0.15 : 0.025;
    Track out = SweptNoise(length, seed, NoiseColour::White, FilterMode::High,
                           [](double) { return 7500.0; }, 0.7,
                           [=](double t) { return AttackDecay(t, 0.0005, tau); });
    Mix(out, SweptNoise(length, seed ^ 3, NoiseColour::White, FilterMode::Band,
                        [](double) { return 10000.0; }, 2.0,
                        [=](double t) { return AttackDecay(t, 0.0005, tau); }),
        0.0, 0.5);
    // The fade is measured against the length both layers were rendered with; a different value
    // here would miss the end of the track.
    for (size_t i = 0; i < out.size(); ++i) out[i] *= velocity * Window(double(i) / kRate, length, 0.0, 0.02);
    return out;
}

Track Crash(uint64_t seed) {
    Track out = SweptNoise(2.5, seed, NoiseColour::White, FilterMode::High,
                           [](double) { return 5000.0; }, 0.7,
                           [](double t) { return AttackDecay(t, 0.001, 0.9); });
    Mix(out, Ring(2.5, {{3417, 0.8, 0.1}, {4731, 0.7, 0.08}, {5903, 0.6, 0.08}, {7411, 0.5, 0.06}}, seed ^ 5),
        0.0, 1.0);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= Window(double(i) / kRate, 2.5, 0.0, 0.5);
    return out;
}

Track Tom(double hz, double velocity) {
    Track out = Thump(0.5, hz * 1.6, hz, 0.03, 0.15, 0.001);
    // The seed comes from the pitch, 100 Hz giving 10000, so toms of equal pitch share the same
    // noise. A negative hz must not be passed, since its conversion to an unsigned type is
    // undefined.
    Mix(out, SweptNoise(0.1, uint64_t(hz * 100), NoiseColour::White, FilterMode::Band,
                        [=](double) { return hz * 8; }, 1.0,
                        [](double t) { return AttackDecay(t, 0.0005, 0.02); }),
        0.0, 0.4);
    Drive(out, 1.4);
    for (double& x : out) x *= velocity;
    return out;
}

Track Impact() {
    Track out = Thump(2.0, 90, 30, 0.3, 0.6, 0.002);
    Mix(out, SweptNoise(2.0, 0x1A1, NoiseColour::Brown, FilterMode::Low,
                        [](double) { return 200.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.01, 0.5); }),
        0.0, 0.5);
    for (size_t i = 0; i < out.size(); ++i) out[i] *= Window(double(i) / kRate, 2.0, 0.0, 0.6);
    return out;
}

Track Riser(double seconds, uint64_t seed) {
    // The level grows with the square of time, so halfway through it is a quarter of full while
    // the band has reached about 1789 Hz, the geometric middle of 400 and 8000. The division needs
    // seconds above zero.
    Track out = SweptNoise(seconds, seed, NoiseColour::White, FilterMode::Band,
                           LogCurve({{0.0, 400}, {seconds, 8000}}), 2.0,
                           [=](double t) { return std::pow(t / seconds, 2.0) * Window(t, seconds, 0.0, 0.02); });
    return out;
}

Track Bass(double note, double seconds, double accent, uint64_t seed) {
    const double hz = MidiToHz(note);
    // The extra 0.03 s matches the release in the window below, so the note holds for its full
    // length before that release begins.
    const double length = seconds + 0.03;
    Track out = SawStack(length, [=](double) { return hz; }, 2, 8, seed);
    Mix(out, Tone(length, Shape::Sine, [=](double) { return hz; }, [](double) { return 1.0; }), 0.0, 0.8);
    // Accent opens the filter at the attack rather than raising the level: at accent 1 the cutoff
    // falls from 1720 Hz to 220 Hz, at accent 0 it stays at 220 Hz.
    LowPass(out, [=](double t) { return 220.0 + 1500.0 * accent * Decay(t, 0.08); }, 1.5);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        out[i] *= (0.7 + 0.3 * Decay(t, 0.1)) * Window(t, length, 0.003, 0.03);
    }
    return out;
}

Track PadNote(double note, double seconds, double brightness, uint64_t seed) {
    const double hz = MidiToHz(note);
    // The release is added to the held length, so successive pads overlap by 0.8 s when each
    // starts as the last one's held time ends.
    const double length = seconds + 0.8;
    Track out = SawStack(length, [=](double t) { return hz * (1.0 + 0.002 * std::sin(2 * kPi * 0.3 * t)); }, 3,
                         14, seed);
    // At brightness 1 the cutoff drifts between 2000 and 3000 Hz, once every 5 s, while the pitch
    // wavers on its own 3.3 s cycle.
    LowPass(out, [=](double t) { return 500.0 + 2500.0 * brightness * (0.8 + 0.2 * std::sin(2 * kPi * 0.2 * t)); },
            0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        out[i] *= Window(t, length, 0.4, 0.8);
    }
    return out;
}

Track Pluck(double note, double brightness, uint64_t seed) {
    const double hz = MidiToHz(note);
    // The length is fixed: a pluck takes no held time and dies away by itself.
    const double length = 0.4;
    Track out = Tone(length, Shape::Square, [=](double) { return hz; }, [](double) { return 1.0; }, 0.3);
    Mix(out, SawStack(length, [=](double) { return hz; }, 2, 6, seed), 0.0, 0.5);
    LowPass(out, [=](double t) { return 600.0 + 5000.0 * brightness * Decay(t, 0.15); }, 1.6);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        out[i] *= AttackDecay(t, 0.002, 0.16) * Window(t, length, 0.0, 0.05);
    }
    return out;
}

// Notes must be sorted by start, since the search for the current one only moves forward. A later
// note takes over at its start even if the earlier one has not ended, and a note still sounding at
// `seconds` is cut there without a fade.
Track LeadLine(const std::vector<LeadNote>& notes, double seconds, uint64_t seed) {
    Track out = Silence(seconds);
    if (notes.empty()) return out;
    Random random(seed);
    // Oscillators and filter live for the whole line, so a new note changes their pitch without
    // restarting the wave, which would click.
    Oscillator sawA(Shape::Saw, random.Uniform()), sawB(Shape::Saw, random.Uniform());
    Oscillator sub(Shape::Square, random.Uniform());
    Svf filter;
    // Starting on the first note's pitch means the line does not glide into it.
    double pitch = notes.front().note;
    size_t current = 0;
    double level = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        while (current + 1 < notes.size() && t >= notes[current + 1].start) ++current;
        const LeadNote& note = notes[current];
        const double into = t - note.start;
        const bool sounding = into >= 0 && into < note.length;
        // A glide of about 25 ms towards each new note; silence between phrases.
        if (sounding) pitch += (note.note - pitch) * (1.0 - std::exp(-1.0 / (0.025 * kRate)));
        const double target = sounding ? 1.0 : 0.0;
        // The level rises with a 10 ms time constant and falls with 60 ms. Pitch is left alone
        // during a gap, so the tail keeps the old note and the next one glides on from there.
        level += (target - level) * (1.0 - std::exp(-1.0 / ((sounding ? 0.01 : 0.06) * kRate)));
        const double vibrato = 0.003 * SmoothStep((into - 0.25) / 0.3) * std::sin(2 * kPi * 5.5 * t);
        const double hz = MidiToHz(pitch) * (1.0 + vibrato);
        // The saws sit about 5 cents either side of the pitch and beat slowly against each other;
        // the square runs an octave below.
        const double raw = sawA.Next(hz * 1.003) + sawB.Next(hz / 1.003) + 0.3 * sub.Next(hz * 0.5);
        const double cutoff = 1500.0 + 3500.0 * (sounding ? 0.6 + 0.4 * Decay(into, 0.15) : 0.6);
        out[i] = filter.Low(raw, cutoff, 1.2) * level * 0.5;
    }
    return out;
}

}  // namespace synth
