/*
 * Produces and shapes sound one sample at a time. Oscillators and noise make a signal, filters and
 * the delay line alter it, and the envelope functions and Curve, which keep no running state, turn
 * a time into a gain or a frequency. The generators and filters move on by one sample with each
 * call, so an extra or skipped call shifts everything after it. Svf and OnePole work out their
 * coefficients from the cutoff at every call, while Biquad fixes them when it is built.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// The floor keeps silence finite, at -240 dB.
double GainToDb(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }
// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

uint64_t Random::Next() {
    // The increment is odd, so the state passes through all 64-bit values before it repeats.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales by 2 to the power -53, so
// the result never rounds up to 1.
double Random::Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
double Random::Bipolar() { return 2.0 * Uniform() - 1.0; }

double Noise::Pink() {
    const double white = random.Bipolar();
    b0 = 0.99886 * b0 + white * 0.0555179;
    b1 = 0.99332 * b1 + white * 0.0750759;
    b2 = 0.96900 * b2 + white * 0.1538520;
    b3 = 0.86650 * b3 + white * 0.3104856;
    b4 = 0.55000 * b4 + white * 0.5329522;
    b5 = -0.7616 * b5 - white * 0.0168980;
    const double pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + white * 0.5362;
    // Set after the sum, so the sum above uses the previous sample's value.
    b6 = white * 0.115926;
    return pink * 0.11;
}

double Noise::Brown() {
    // The leak stops the sum from drifting without bound, but the limit is 0.06 / 0.004 = 15, so
    // the output is not confined to -1..1.
    brown = 0.996 * brown + 0.06 * random.Bipolar();
    return brown;
}

namespace {

// The residual of a unit step smoothed over one sample either side of the jump.
double PolyBlep(double t, double dt) {
    // Here t is the phase since the jump and dt the phase per sample. The value runs from -1 at
    // the jump to 0 one sample later; the branch below mirrors it before the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double Oscillator::Next(double hz, double pulseWidth) {
    // The lower limit avoids dividing by zero at 0 Hz, and 0.5 keeps the two corrected stretches
    // from overlapping.
    const double dt = std::clamp(std::abs(hz) / kRate, 1e-9, 0.5);
    double value = 0.0;
    switch (shape) {
    case Shape::Sine:
        value = std::sin(2.0 * kPi * phase);
        break;
    case Shape::Saw:
        // At phase 0 this gives -1 - (-1) = 0, the middle of the jump.
        value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
    case Shape::Square: {
        const double width = std::clamp(pulseWidth, 0.02, 0.98);
        // The rising edge is at phase 0 and the falling one at width. Shifting by 1 - width brings
        // the latter to 0 for the correction: width and phase 0.25 give 0.
        value = (phase < width ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                PolyBlep(std::fmod(phase + 1.0 - width, 1.0), dt);
        break;
    }
    case Shape::Triangle:
        // Its harmonics fall by 12 dB per octave: aliasing stays far below hearing.
        value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
    }
    phase += hz / kRate;
    // Subtracting the floor also wraps a negative frequency correctly: -0.1 becomes 0.9.
    phase -= std::floor(phase);
    return value;
}

Svf::Out Svf::Process(double x, double cutoffHz, double q) {
    // The tangent below grows without limit towards half the sample rate, so the cutoff stops at
    // 19845 Hz.
    const double hz = std::clamp(cutoffHz, 10.0, 0.45 * kRate);
    const double g = std::tan(kPi * hz / kRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    // Both integrator states are updated after the outputs are known, ready for the next sample.
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return {v2, v1, x - k * v1 - v2};
}

// Dividing by na0 here spares Process a division per sample.
Biquad::Biquad(double nb0, double nb1, double nb2, double na0, double na1, double na2)
    : b0(nb0 / na0), b1(nb1 / na0), b2(nb2 / na0), a1(na1 / na0), a2(na2 / na0) {}

namespace {

struct Angle {
    double c, alpha;
};

Angle AngleOf(double hz, double q) {
    const double w = 2.0 * kPi * hz / kRate;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::LowPass(double hz, double q) {
    const auto [c, alpha] = AngleOf(hz, q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double hz, double q) {
    const auto [c, alpha] = AngleOf(hz, q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighShelf(double hz, double q, double db) {
    // Dividing by 40 gives the square root of the wanted gain, since a acts twice in the formula:
    // at 6 dB a is about 1.41 and the highest frequencies gain about 2.0, while the lowest keep 1.
    const double a = std::pow(10.0, db / 40.0);
    const auto [c, alpha] = AngleOf(hz, q);
    const double s = 2.0 * std::sqrt(a) * alpha;
    return Biquad(a * ((a + 1) + (a - 1) * c + s), -2 * a * ((a - 1) + (a + 1) * c),
                  a * ((a + 1) + (a - 1) * c - s), (a + 1) - (a - 1) * c + s,
                  2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - s);
}

double Biquad::Process(double x) {
    // Transposed direct form II: the quietest form for low cutoffs in double precision.
    const double y = b0 * x + z1;
    // z1 must take the old z2 before the next line replaces it.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

double OnePole::Low(double x, double hz) {
    const double a = 1.0 - std::exp(-2.0 * kPi * std::clamp(hz, 1.0, 0.49 * kRate) / kRate);
    y += a * (x - y);
    return y;
}

DelayLine::DelayLine(int maxSamples) : buffer(size_t(std::max(maxSamples, 4) + 4), 0.0) {}

void DelayLine::Write(double x) {
    buffer[size_t(head)] = x;
    head = (head + 1) % int(buffer.size());
}

double DelayLine::Read(double delaySamples) const {
    const int size = int(buffer.size());
    // head is the slot written next, so a delay of 1 is the newest sample. The limits keep all
    // four points between 1 and size - 1, clear of that slot.
    const double d = std::clamp(delaySamples, 2.0, double(size - 3));
    const int whole = int(d);
    const double frac = d - whole;
    // The second modulo brings a negative index back into range.
    auto at = [&](int back) { return buffer[size_t(((head - back) % size + size) % size)]; };
    // Catmull-Rom through the four samples around the read point.
    const double y0 = at(whole - 1), y1 = at(whole), y2 = at(whole + 1), y3 = at(whole + 2);
    const double c1 = 0.5 * (y2 - y0);
    const double c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
    const double c3 = 0.5 * (y3 - y0) + 1.5 * (y1 - y2);
    return ((c3 * frac + c2) * frac + c1) * frac + y1;
}

double Decay(double t, double tau) { return t < 0 ? 0.0 : std::exp(-t / tau); }

double SmoothStep(double x) {
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * (3.0 - 2.0 * c);
}

double AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0.0;
    // A zero attack never enters this branch, so nothing is divided by zero.
    if (t < attack) return SmoothStep(t / attack);
    return Decay(t - attack, tau);
}

double Window(double t, double length, double fadeIn, double fadeOut) {
    if (t < 0 || t > length) return 0.0;
    double w = 1.0;
    if (fadeIn > 0 && t < fadeIn) w = SmoothStep(t / fadeIn);
    // Taking the smaller value lets the fades overlap when the length is short.
    if (fadeOut > 0 && t > length - fadeOut) w = std::min(w, SmoothStep((length - t) / fadeOut));
    return w;
}

double Curve::At(double t) const {
    if (points.empty()) return 0.0;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        // Points must be in rising time. Two at the same time make a jump, with the earlier value
        // holding at that instant.
        if (t <= points[i].first) {
            const auto& [t0, v0] = points[i - 1];
            const auto& [t1, v1] = points[i];
            const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
            return v0 + (v1 - v0) * f;
        }
    }
    return points.back().second;
}

double Curve::AtLog(double t) const {
    if (points.empty()) return 0.0;
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].first) {
            const auto& [t0, v0] = points[i - 1];
            const auto& [t1, v1] = points[i];
            const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
            // Halfway from 100 to 400 gives 200, an equal ratio on both sides. Neighbouring values
            // must be non-zero and share a sign.
            return v0 * std::pow(v1 / v0, f);
        }
    }
    return points.back().second;
}

}  // namespace synth
