// The synthesiser's building blocks: a seeded random source, band-limited oscillators, filters
// whose cutoff may change every sample, delay lines and envelope shapes. Everything runs at
// 44.1 kHz in double precision; every object is plain state, copied freely, seeded explicitly,
// so that the same calls always give the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

inline int Samples(double seconds) { return int(seconds * kRate + 0.5); }
double DbToGain(double db);
double GainToDb(double gain);
double MidiToHz(double note);

// splitmix64: small, fast and identical everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t Next();
    double Uniform();  // [0, 1)
    double Bipolar();  // [-1, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state;
};

// White noise and pink noise (-3 dB per octave, Kellet's filter) from one random source.
class Noise {
public:
    explicit Noise(uint64_t seed) : random(seed) {}
    double White() { return random.Bipolar(); }
    double Pink();
    double Brown();  // leaky integrated white noise: the rumble of distant things

private:
    Random random;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    double brown = 0;
};

// Oscillators with polyBLEP corrections on their steps, so sweeps up to the top of the range
// stay free of aliasing whistles. Frequency and pulse width may change every sample.
class Oscillator {
public:
    enum class Shape { Sine, Saw, Square, Triangle };
    explicit Oscillator(Shape shape, double startPhase = 0) : shape(shape), phase(startPhase) {}
    double Next(double hz, double pulseWidth = 0.5);

private:
    Shape shape;
    double phase;
};

// Zavalishin's topology-preserving state-variable filter: stays stable and smooth however fast
// the cutoff moves, which sweeps, wah and filter envelopes need.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out Process(double x, double cutoffHz, double q);
    double Low(double x, double hz, double q) { return Process(x, hz, q).low; }
    double Band(double x, double hz, double q) { return Process(x, hz, q).band; }
    double High(double x, double hz, double q) { return Process(x, hz, q).high; }

private:
    double ic1 = 0, ic2 = 0;
};

// Fixed-coefficient biquads (Bristow-Johnson's cookbook) for low cuts and the loudness
// weighting.
class Biquad {
public:
    static Biquad LowPass(double hz, double q);
    static Biquad HighPass(double hz, double q);
    static Biquad HighShelf(double hz, double q, double db);
    double Process(double x);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

class OnePole {
public:
    double Low(double x, double hz);

private:
    double y = 0;
};

// Fractional delay with cubic interpolation, for echoes, chorus and Doppler.
class DelayLine {
public:
    explicit DelayLine(int maxSamples);
    void Write(double x);
    double Read(double delaySamples) const;  // in samples, at least 2

private:
    std::vector<double> buffer;
    int head = 0;
};

// Envelope shapes as functions of time in seconds.
double Decay(double t, double tau);                         // 1 at t = 0, falling with tau
double AttackDecay(double t, double attack, double tau);    // smooth rise, then Decay
double Window(double t, double length, double fadeIn, double fadeOut);  // 0..1..0 plateau
double SmoothStep(double x);                                // 0..1 with flat ends

// Piecewise-linear curve through (time, value) points, held flat outside them. AtLog
// interpolates geometrically, for frequencies.
class Curve {
public:
    Curve(std::initializer_list<std::pair<double, double>> points) : points(points) {}
    double At(double t) const;
    double AtLog(double t) const;

private:
    std::vector<std::pair<double, double>> points;
};

}  // namespace synth
