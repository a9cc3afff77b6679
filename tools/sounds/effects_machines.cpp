// Machines: the turret's swivel motors, the bomber's engines and the Kestrel's fly-bys.
#include "effects.h"

#include "layers.h"

#include <cmath>

namespace synth {

namespace {

using Shape = Oscillator::Shape;

}  // namespace

// A 90-degree turn (0.6 s): the traverse motor spins up, runs and winds down, its gears
// whirring, and the turret settles with a clunk.
Track Swivel() {
    const double run = 0.62;
    Track out = Silence(0.95);
    const TimeFunction motorHz = LogCurve({{0.0, 70}, {0.1, 130}, {0.48, 135}, {run, 60}});
    const TimeFunction level = [=](double t) { return Window(t, run + 0.03, 0.05, 0.12); };
    Track motor = SawStack(run + 0.05, motorHz, 2, 10, 0x5A01);
    Mix(motor, Tone(run + 0.05, Shape::Square, [&](double t) { return 2.0 * motorHz(t); },
                    [](double) { return 1.0; }, 0.3),
        0.0, 0.4);
    LowPass(motor, [](double) { return 1200.0; }, 2.0);
    for (size_t i = 0; i < motor.size(); ++i) motor[i] *= level(double(i) / kRate);
    Mix(out, motor, 0.0, 0.6);
    Track gears = SweptNoise(run + 0.05, 0x5A02, NoiseColour::White, FilterMode::Band,
                             [&](double t) { return 4.0 * motorHz(t); }, 3.0, level);
    // The teeth: the whir pulses at a rate tied to the motor's speed.
    double teeth = 0.0;
    for (size_t i = 0; i < gears.size(); ++i) {
        const double t = double(i) / kRate;
        teeth += 0.22 * motorHz(t) / kRate;
        gears[i] *= 0.5 + 0.5 * std::sin(2 * kPi * teeth);
    }
    Mix(out, gears, 0.0, 0.5);
    Mix(out, Tone(run + 0.05, Shape::Sine, [&](double t) { return 8.0 * motorHz(t); }, level), 0.0, 0.06);
    Mix(out, SweptNoise(run + 0.05, 0x5A03, NoiseColour::Brown, FilterMode::Low,
                        [](double) { return 250.0; }, 0.7, level),
        0.0, 0.3);
    Track clunk = Thump(0.3, 140, 60, 0.02, 0.06);
    Mix(clunk, Ring(0.3, {{310, 0.08, 0.3}, {742, 0.06, 0.2}, {1290, 0.04, 0.15}}, 0x5A04), 0.0, 0.5);
    Mix(out, clunk, run - 0.02, 0.7);
    AddReverb(out, {0.7, 0.6, 4500, 0.008}, 0.15, 0.5);
    return out;
}

// The about-face, heard over the swivel: a turbine-fast servo whine and the air it moves.
Track FastSwivel() {
    const double length = 0.7;
    Track out = Silence(length);
    const TimeFunction pitch = LogCurve({{0.0, 350}, {0.15, 900}, {0.45, 900}, {0.65, 420}});
    Track whine = Tone(length, Shape::Saw, pitch, [=](double t) { return Window(t, 0.66, 0.03, 0.2); });
    Mix(whine, Tone(length, Shape::Square, [&](double t) { return 1.5 * pitch(t); },
                    [=](double t) { return Window(t, 0.66, 0.03, 0.2); }, 0.5),
        0.0, 0.3);
    LowPass(whine, [](double) { return 4000.0; }, 1.0);
    Mix(out, whine, 0.0, 0.4);
    Mix(out, SweptNoise(length, 0x5B01, NoiseColour::Pink, FilterMode::Band,
                        LogCurve({{0.0, 500}, {0.3, 2500}, {0.65, 700}}), 1.5,
                        [](double t) { return Window(t, 0.68, 0.1, 0.3); }),
        0.0, 0.8);
    AddReverb(out, {0.8, 0.6, 5000, 0.008}, 0.15, 0.4);
    return out;
}

// The bomber's engines, a two-second loop: two low saws half a hertz apart (one slow beat per
// loop), a fifth above them, the propellers' throb and the turbine whine, over rumble and wind.
// Every frequency is a multiple of half a hertz, so every cycle closes at the seam.
Track CormorantEngine() {
    const size_t length = size_t(2 * kRate);
    Random random(0xC0E1);
    Track rumbleTable(length), windTable(length);
    for (size_t i = 0; i < length; ++i) {
        rumbleTable[i] = random.Bipolar();
        windTable[i] = random.Bipolar();
    }
    auto saw = [](double hz, double t) {
        const double cycles = hz * t;
        return 2.0 * (cycles - std::floor(cycles)) - 1.0;
    };
    Svf droneFilter, rumbleFilter, windFilter;
    Track loop = Periodic(length, 3, [&](size_t i) {
        const double t = double(i) / kRate;
        const double throb = 1.0 - 0.35 * (0.5 + 0.5 * std::sin(2 * kPi * 13.5 * t));
        const double drone = saw(41.0, t) + saw(41.5, t) + 0.6 * saw(61.5, t);
        const double cutoff = 260.0 + 80.0 * std::sin(2 * kPi * 0.5 * t);
        double y = 0.35 * droneFilter.Low(drone, cutoff, 1.1) * throb;
        y += 0.025 * (std::sin(2 * kPi * 1320.0 * t) + std::sin(2 * kPi * 1326.5 * t));
        y += 0.5 * rumbleFilter.Low(rumbleTable[i], 200.0, 0.7) * throb;
        y += 0.12 * windFilter.Band(windTable[i], 900.0, 0.8);
        return y;
    });
    AddLoopReverb(loop, {1.6, 1.2, 3000, 0.02}, 0.25);
    return loop;
}

namespace {

// An aircraft passing overhead: its distance, approach speed and the resulting Doppler shift
// and level over time.
struct Pass {
    double closestTime, speed, closestDistance;
    double soundSpeed = 2000.0;

    double Distance(double t) const {
        const double x = speed * (t - closestTime);
        return std::sqrt(x * x + closestDistance * closestDistance);
    }
    double Doppler(double t) const {
        const double x = speed * (t - closestTime);
        const double receding = speed * x / Distance(t);
        return soundSpeed / (soundSpeed + receding);
    }
    double Level(double t) const { return closestDistance / Distance(t); }
};

struct FlybyVoice {
    uint64_t seed;
    double whineHz;   // the turbine
    double droneHz;   // the engine body
    double pulseHz;   // rotor or pulse-jet flutter, 0 for none
    double noiseHz;   // centre of the jet noise
};

Track Flyby(const Pass& pass, const FlybyVoice& voice, double length) {
    Track out = Silence(length);
    Random random(voice.seed);
    Oscillator whine(Shape::Sine), whineOvertone(Shape::Saw, 0.3);
    std::vector<Oscillator> drone;
    for (int v = 0; v < 3; ++v) drone.emplace_back(Shape::Saw, random.Uniform());
    Noise noise(random.Next());
    Svf droneFilter, jetFilter, hissFilter, airFilter;
    double pulsePhase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double d = pass.Doppler(t), near = pass.Level(t);
        double y = 0.12 * whine.Next(voice.whineHz * d) + 0.04 * whineOvertone.Next(2.0 * voice.whineHz * d);
        double body = 0.0;
        for (size_t v = 0; v < drone.size(); ++v) body += drone[v].Next(voice.droneHz * d * (1.0 + 0.006 * double(v)));
        y += 0.35 * droneFilter.Low(body, 800.0, 1.0);
        y += 0.9 * jetFilter.Band(noise.Pink() * 2.5, voice.noiseHz * d, 0.7);
        y += 0.5 * near * hissFilter.High(noise.White(), 5000.0, 0.7);
        if (voice.pulseHz > 0) {
            pulsePhase += voice.pulseHz * d / kRate;
            y *= 0.75 + 0.25 * std::sin(2 * kPi * pulsePhase);
        }
        // The air between: far away only the low part of the sound arrives.
        y = airFilter.Low(y, 1500.0 + 9000.0 * near, 0.7);
        out[i] = y * near * Window(t, length, 0.05, 0.3);
    }
    // The ground's reflection arrives a little later: a comb that sweeps as the path lengths
    // change, the flanging of every real fly-by.
    DelayLine reflection(Samples(0.01));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double x = out[i];
        const double delayed = reflection.Read(2.0 + 0.004 * kRate * pass.Level(t));
        reflection.Write(x);
        out[i] = x + 0.6 * delayed;
    }
    return out;
}

}  // namespace

// The Kestrel passing over the bunker at 400 units a second, close above it at 1.25 s.
Track Kestrel1() {
    Track out = Flyby({1.25, 400, 90}, {0x4B31, 1750, 110, 0, 1200}, 2.6);
    AddReverb(out, {1.6, 1.4, 4000, 0.02}, 0.2, 0.8);
    return out;
}

// The other fly-by: lower and a little faster, with a pulsing engine.
Track Kestrel2() {
    Track out = Flyby({1.1, 450, 70}, {0x4B32, 2200, 92, 42, 1500}, 2.4);
    AddReverb(out, {1.6, 1.4, 4000, 0.02}, 0.2, 0.8);
    return out;
}

}  // namespace synth
