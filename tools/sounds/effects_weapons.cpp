// Guns and launchers: the turret's three firing loops and their run-down, the tanks' cannon,
// the rocket launch and the empty click.
#include "effects.h"

#include "layers.h"

#include <cmath>

namespace synth {

namespace {

using Shape = Oscillator::Shape;

// One round of the turret's autocannon: a snap, a short band of muzzle blast, a falling thump
// and a little synthetic zap that gives the gun its arcade voice.
struct GunVoice {
    double blastHz;       // centre of the muzzle blast
    double blastTau;
    double thumpStartHz, thumpEndHz, thumpTau;
    double zapStartHz, zapEndHz;
    double motorHz;       // the feed motor's whir; a whole number, so the 1 s loop closes
};

Track Round(const GunVoice& voice, Random& random) {
    const double detune = 1.0 + 0.04 * random.Bipolar();
    const double gain = DbToGain(1.2 * random.Bipolar());
    Track out = Silence(0.25);
    Mix(out, SweptNoise(0.02, random.Next(), NoiseColour::White, FilterMode::High,
                        [](double) { return 2000.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0003, 0.002); }),
        0.0, 0.7);
    const double blastHz = voice.blastHz * detune, blastTau = voice.blastTau;
    Mix(out, SweptNoise(0.2, random.Next(), NoiseColour::White, FilterMode::Band,
                        [=](double t) { return blastHz * (0.7 + 0.6 * Decay(t, 0.01)); }, 1.2,
                        [=](double t) { return AttackDecay(t, 0.0005, blastTau); }),
        0.0, 2.2);
    Mix(out, Thump(0.2, voice.thumpStartHz * detune, voice.thumpEndHz, 0.012, voice.thumpTau, 0.0005),
        0.0, 0.9);
    const double zapStart = voice.zapStartHz * detune, zapEnd = voice.zapEndHz;
    Track zap = Tone(0.12, Shape::Square, [=](double t) { return zapEnd + (zapStart - zapEnd) * Decay(t, 0.012); },
                     [](double t) { return AttackDecay(t, 0.0005, 0.015); }, 0.4);
    LowPass(zap, [](double) { return 3000.0; }, 0.9);
    Mix(out, zap, 0.0, 0.22);
    for (double& x : out) x *= gain;
    return out;
}

// A gun loop: `shots` rounds spaced by the gun's frame-paced interval, their tails and echoes
// wrapped round, over the feed motor's whir.
Track GunLoop(const GunVoice& voice, int shots, size_t intervalSamples, uint64_t seed) {
    Random random(seed);
    Track loop(intervalSamples * size_t(shots), 0.0);
    for (int k = 0; k < shots; ++k) MixWrapped(loop, Round(voice, random), size_t(k) * intervalSamples);
    // The breech: a faint tick between rounds.
    Track tick = Ring(0.01, {{6100, 0.0006, 1.0}, {8300, 0.0004, 0.6}}, seed ^ 1);
    for (int k = 0; k < shots; ++k) {
        MixWrapped(loop, tick, size_t(k) * intervalSamples + intervalSamples / 2, 0.08);
    }
    Drive(loop, 1.5);
    Svf motorFilter;
    const double motorHz = voice.motorHz;
    const Track motor = Periodic(loop.size(), 3, [&](size_t i) {
        const double t = double(i) / kRate;
        const double phase = motorHz * t - std::floor(motorHz * t);
        return motorFilter.Low(2.0 * phase - 1.0, 420.0, 0.9);
    });
    for (size_t i = 0; i < loop.size(); ++i) loop[i] += 0.05 * motor[i];
    AddLoopReverb(loop, {1.0, 0.9, 4000, 0.012}, 0.2);
    return loop;
}

// At 60 frames a second the gun fires on every fifth, third and second frame.
constexpr size_t kFrameSamples = kRate / 60;  // 735

}  // namespace

Track PrimaryWeapon1() {
    return GunLoop({1400, 0.018, 170, 60, 0.03, 1100, 250, 60}, 12, 5 * kFrameSamples, 0x9101);
}

Track PrimaryWeapon2() {
    return GunLoop({1700, 0.014, 200, 70, 0.022, 1300, 300, 75}, 20, 3 * kFrameSamples, 0x9102);
}

Track PrimaryWeapon4() {
    return GunLoop({2100, 0.010, 240, 85, 0.016, 1600, 380, 90}, 30, 2 * kFrameSamples, 0x9104);
}

// The trigger let go: the echo of the last round, the barrels spinning down, the breech
// settling and coolant hissing from the vents.
Track PrimaryWeaponStop() {
    Track out = Silence(0.9);
    Mix(out, SweptNoise(0.5, 0x9201, NoiseColour::White, FilterMode::Low,
                        [](double t) { return 500.0 + 3500.0 * Decay(t, 0.04); }, 0.8,
                        [](double t) { return AttackDecay(t, 0.001, 0.07); }),
        0.0, 0.5);
    Track whine = Tone(1.1, Shape::Saw, [](double t) { return 120.0 + 400.0 * Decay(t, 0.18); },
                       [](double t) { return AttackDecay(t, 0.005, 0.28); });
    Mix(whine, Tone(1.1, Shape::Triangle, [](double t) { return 2.0 * (120.0 + 400.0 * Decay(t, 0.18)); },
                    [](double t) { return AttackDecay(t, 0.005, 0.2); }),
        0.0, 0.5);
    LowPass(whine, [](double t) { return 400.0 + 1400.0 * Decay(t, 0.25); }, 1.5);
    Mix(out, whine, 0.0, 0.5);
    Track clack = Ring(0.15, {{1830, 0.015, 0.5}, {3120, 0.01, 0.35}, {4770, 0.007, 0.25}}, 0x9202);
    Mix(clack, Thump(0.1, 260, 110, 0.01, 0.02), 0.0, 0.5);
    Mix(out, clack, 0.04, 0.6);
    Mix(out, Ring(0.1, {{2410, 0.008, 0.5}, {3950, 0.006, 0.3}}, 0x9203), 0.36, 0.25);
    Mix(out, SweptNoise(1.2, 0x9204, NoiseColour::White, FilterMode::High,
                        [](double) { return 3500.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.06, 0.2); }),
        0.05, 0.12);
    AddReverb(out, {0.9, 0.8, 4000, 0.01}, 0.18, 0.5);
    return out;
}

// A tank's cannon: a hard report with a synthetic boom in it, echoing over the field.
Track TankFire() {
    const double length = 1.5;
    Track out = Silence(length);
    Mix(out, SweptNoise(0.05, 0x7F01, NoiseColour::White, FilterMode::High,
                        [](double) { return 1500.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0003, 0.003); }),
        0.0, 0.8);
    Mix(out, SweptNoise(0.8, 0x7F02, NoiseColour::White, FilterMode::Low,
                        [](double t) { return 250.0 + 6750.0 * Decay(t, 0.05); }, 0.8,
                        [](double t) { return AttackDecay(t, 0.001, 0.09); }),
        0.0, 0.9);
    Track thump = Thump(length, 120, 42, 0.04, 0.22, 0.0008);
    Drive(thump, 2.0);
    Mix(out, thump, 0.0, 0.7);
    Track boom = SawStack(0.8, [](double t) { return 55.0 + 125.0 * Decay(t, 0.06); }, 3, 20, 0x7F03);
    LowPass(boom, [](double t) { return 200.0 + 1300.0 * Decay(t, 0.07); }, 1.0);
    for (size_t i = 0; i < boom.size(); ++i) boom[i] *= AttackDecay(double(i) / kRate, 0.002, 0.12);
    Mix(out, boom, 0.0, 0.4);
    Mix(out, SweptNoise(length, 0x7F04, NoiseColour::Pink, FilterMode::Low,
                        [](double t) { return 300.0 + 1200.0 * Decay(t, 0.15); }, 0.8,
                        [](double t) { return AttackDecay(t, 0.005, 0.25); }),
        0.0, 0.6);
    FadeOut(out, 0.5);
    Drive(out, 1.8);
    AddReverb(out, {2.0, 2.2, 3000, 0.03}, 0.35, 1.6);
    return out;
}

// A rocket leaving the bunker: the ignition pop, the motor's fluttering roar and the rising,
// then receding whoosh.
Track FireRocket() {
    const double length = 1.4;
    Track out = Silence(length);
    Mix(out, Thump(0.3, 160, 70, 0.03, 0.05), 0.0, 0.7);
    Mix(out, SweptNoise(0.03, 0xF101, NoiseColour::White, FilterMode::High,
                        [](double) { return 1800.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0003, 0.003); }),
        0.0, 0.5);
    Mix(out, SweptNoise(length, 0xF102, NoiseColour::White, FilterMode::Band,
                        LogCurve({{0.0, 600}, {0.25, 3500}, {1.2, 1200}}), 1.2,
                        [](double t) { return AttackDecay(t, 0.02, 0.45); }),
        0.0, 1.0);
    Track roar = SweptNoise(length, 0xF103, NoiseColour::Pink, FilterMode::Low,
                            [](double t) { return 500.0 + 1000.0 * Decay(t, 0.3); }, 0.8,
                            [](double t) { return AttackDecay(t, 0.01, 0.35); });
    for (size_t i = 0; i < roar.size(); ++i) {
        roar[i] *= 0.7 + 0.3 * std::sin(2 * kPi * 35.0 * double(i) / kRate);
    }
    Mix(out, roar, 0.0, 0.6);
    Mix(out, Crackle(0.8, 0xF104, [](double t) { return 2000.0 * Decay(t, 0.3); }, 3000, 8000, 0.0006),
        0.0, 0.2);
    Mix(out, Tone(0.8, Shape::Sine, LogCurve({{0.0, 800}, {0.3, 2400}, {0.8, 1700}}),
                  [](double t) { return AttackDecay(t, 0.03, 0.2); }),
        0.0, 0.12);
    FadeOut(out, 0.6);
    Drive(out, 1.4);
    AddReverb(out, {1.5, 1.6, 4000, 0.02}, 0.25, 1.2);
    return out;
}

// An empty magazine: the trigger's dry click, the spring's lighter click back, and a faint
// electronic blip that says nothing came of it.
Track NoAmmo() {
    Track out = Silence(0.25);
    auto click = [](uint64_t seed, double hz, double scale) {
        Track c = SweptNoise(0.02, seed, NoiseColour::White, FilterMode::Band,
                             [=](double) { return hz; }, 2.0,
                             [](double t) { return AttackDecay(t, 0.0002, 0.0015); });
        Mix(c, Ring(0.12, {{0.7 * hz, 0.02, 0.35}, {1.26 * hz, 0.014, 0.3}, {1.89 * hz, 0.009, 0.2}}, seed ^ 1),
            0.0, 1.0);
        Mix(c, Thump(0.08, 900 * scale, 500 * scale, 0.005, 0.012, 0.0003), 0.0, 0.6);
        return c;
    };
    Mix(out, click(0xA001, 2500, 1.0), 0.0, 1.0);
    Mix(out, click(0xA002, 3400, 1.3), 0.045, 0.55);
    Track blip = Tone(0.08, Shape::Square, [](double t) { return 110.0 + 110.0 * Decay(t, 0.02); },
                      [](double t) { return Window(t, 0.07, 0.003, 0.04); });
    LowPass(blip, [](double) { return 1200.0; }, 1.0);
    Mix(out, blip, 0.07, 0.3);
    AddReverb(out, {0.6, 0.4, 5000, 0.005}, 0.1, 0.3);
    return out;
}

}  // namespace synth
