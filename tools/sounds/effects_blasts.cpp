// Detonations and hits: everything that blows up or strikes the bunker.
#include "effects.h"

#include "layers.h"

#include <cmath>

namespace synth {

namespace {

using Shape = Oscillator::Shape;

}  // namespace

// The bomber's bombs: a deep ground blast with a long roll.
Track Bomb() {
    Blast b;
    b.seed = 0xB0B1;
    b.seconds = 2.0;
    b.crack = 0.6;
    b.thumpStartHz = 95, b.thumpEndHz = 32, b.thumpLevel = 0.6, b.thumpTau = 0.3;
    b.blastTopHz = 5000, b.blastFloorHz = 400, b.blastFallTau = 0.1;
    b.blastTau = 0.15, b.blastLevel = 0.6;
    b.bodyTopHz = 2200, b.bodyFloorHz = 250, b.bodyTau = 0.45, b.bodyLevel = 1.0;
    b.bursts = 3, b.burstSpread = 0.15;
    b.rumbleLevel = 0.35, b.rumbleTau = 0.9;
    b.debris = 0.35, b.debrisTau = 0.35;
    b.drive = 1.8;
    b.reverbSize = 1.8, b.reverbDecay = 2.0, b.reverbWet = 0.3;
    return Explosion(b);
}

// The other bomb: a double detonation, a little lower and darker.
Track Bomb2() {
    Blast b;
    b.seed = 0xB0B2;
    b.seconds = 2.0;
    b.crack = 0.5;
    b.thumpStartHz = 82, b.thumpEndHz = 28, b.thumpLevel = 0.6, b.thumpTau = 0.32;
    b.blastTopHz = 4200, b.blastFloorHz = 350, b.blastFallTau = 0.12;
    b.blastTau = 0.18, b.blastLevel = 0.55;
    b.bodyTopHz = 1800, b.bodyFloorHz = 220, b.bodyTau = 0.5, b.bodyLevel = 1.0;
    b.bursts = 2, b.burstSpread = 0.2;
    b.rumbleLevel = 0.4, b.rumbleTau = 1.0;
    b.debris = 0.3, b.debrisTau = 0.4;
    b.drive = 1.8;
    b.reverbSize = 1.9, b.reverbDecay = 2.2, b.reverbWet = 0.3;
    Track out = Explosion(b);
    b.seed = 0xB0B3;
    b.seconds = 1.6;
    b.crack = 0.35, b.thumpLevel = 0.45, b.blastLevel = 0.45, b.bodyLevel = 0.7, b.bursts = 1;
    Mix(out, Explosion(b), 0.11, 0.75);
    return out;
}

// A destroyed enemy: a mid-sized blast with metal debris and a falling arcade zap, the sound
// heard most often in a battle.
Track EnemyExplode() {
    Blast b;
    b.seed = 0xE4E1;
    b.seconds = 1.4;
    b.crack = 0.7;
    b.thumpStartHz = 120, b.thumpEndHz = 45, b.thumpLevel = 0.55, b.thumpTau = 0.18;
    b.blastTopHz = 7000, b.blastFloorHz = 500, b.blastFallTau = 0.08;
    b.blastTau = 0.12, b.blastLevel = 0.7;
    b.bodyTopHz = 3000, b.bodyFloorHz = 350, b.bodyTau = 0.3, b.bodyLevel = 0.9;
    b.bursts = 2, b.burstSpread = 0.08;
    b.rumbleLevel = 0.25, b.rumbleTau = 0.5;
    b.debris = 0.45, b.debrisTau = 0.25;
    b.drive = 1.6;
    b.reverbSize = 1.4, b.reverbDecay = 1.4, b.reverbWet = 0.25;
    Track out = Explosion(b);
    Track zap = Tone(0.35, Shape::Square, [](double t) { return 70.0 + 830.0 * Decay(t, 0.07); },
                     [](double t) { return AttackDecay(t, 0.002, 0.09); }, 0.35);
    LowPass(zap, [](double t) { return 600.0 + 3000.0 * Decay(t, 0.08); }, 1.2);
    Mix(out, zap, 0.0, 0.22);
    Track clank = Ring(0.6, {{523, 0.12, 0.3}, {1187, 0.09, 0.25}, {1964, 0.07, 0.2}, {3015, 0.05, 0.15}},
                       0xE4E2);
    Mix(out, clank, 0.03, 0.12);
    return out;
}

// A rocket striking home: sharper and brighter than a kill, a quick hard snap.
Track RocketExplosion() {
    Blast b;
    b.seed = 0x40C1;
    b.seconds = 1.3;
    b.crack = 0.85;
    b.thumpStartHz = 140, b.thumpEndHz = 50, b.thumpLevel = 0.5, b.thumpTau = 0.15;
    b.blastTopHz = 9000, b.blastFloorHz = 600, b.blastFallTau = 0.06;
    b.blastTau = 0.1, b.blastLevel = 0.8;
    b.bodyTopHz = 3500, b.bodyFloorHz = 400, b.bodyTau = 0.25, b.bodyLevel = 0.85;
    b.bursts = 2, b.burstSpread = 0.05;
    b.rumbleLevel = 0.2, b.rumbleTau = 0.45;
    b.debris = 0.5, b.debrisTau = 0.2;
    b.drive = 2.0;
    b.reverbSize = 1.5, b.reverbDecay = 1.5, b.reverbWet = 0.3;
    return Explosion(b);
}

// A tank shell on the bunker: a heavy blow and the armour ringing under it.
Track TankShellImpact() {
    Blast b;
    b.seed = 0x7A51;
    b.seconds = 1.3;
    b.crack = 0.9;
    b.thumpStartHz = 90, b.thumpEndHz = 38, b.thumpLevel = 0.7, b.thumpTau = 0.2;
    b.blastTopHz = 6000, b.blastFloorHz = 500, b.blastFallTau = 0.07;
    b.blastTau = 0.1, b.blastLevel = 0.6;
    b.bodyTopHz = 2500, b.bodyFloorHz = 350, b.bodyTau = 0.28, b.bodyLevel = 0.8;
    b.bursts = 1, b.burstSpread = 0.06;
    b.rumbleLevel = 0.3, b.rumbleTau = 0.5;
    b.debris = 0.5, b.debrisTau = 0.2;
    b.drive = 1.8;
    b.reverbSize = 0.9, b.reverbDecay = 1.1, b.reverbWet = 0.2;
    Track out = Explosion(b);
    Track armour = Ring(1.4,
                        {{170, 0.45, 0.25}, {397, 0.35, 0.22}, {612, 0.3, 0.2}, {955, 0.25, 0.16},
                         {1377, 0.18, 0.12}, {1911, 0.14, 0.1}, {2603, 0.1, 0.08}},
                        0x7A52);
    LowPass(armour, [](double) { return 3200.0; }, 0.7);
    Mix(out, armour, 0.0, 0.55);
    return out;
}

// Kestrel cannon rounds on the bunker: a hard metallic crack with a short bright ring.
Track KestrelHit() {
    Track out = Silence(0.5);
    Mix(out, SweptNoise(0.05, 0x4E51, NoiseColour::White, FilterMode::High,
                        [](double) { return 2500.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0003, 0.004); }),
        0.0, 0.9);
    Mix(out, Thump(0.3, 220, 80, 0.02, 0.05), 0.0, 0.7);
    Mix(out, SweptNoise(0.4, 0x4E52, NoiseColour::White, FilterMode::Low,
                        [](double t) { return 900.0 + 7000.0 * Decay(t, 0.03); }, 0.8,
                        [](double t) { return AttackDecay(t, 0.001, 0.045); }),
        0.0, 0.6);
    Track ping = Ring(0.45, {{1230, 0.12, 0.3}, {2875, 0.09, 0.25}, {4410, 0.06, 0.2}, {5870, 0.04, 0.12}},
                      0x4E53);
    Mix(out, ping, 0.001, 0.5);
    Mix(out, Crackle(0.12, 0x4E54, [](double t) { return 500.0 * Decay(t, 0.05); }, 1500, 6000, 0.001),
        0.01, 0.3);
    Drive(out, 1.5);
    AddReverb(out, {0.8, 0.8, 4000, 0.008}, 0.18, 0.6);
    return out;
}

// A thermal droid or dart bursting on contact: a plasma flash that fizzes and crackles over a
// blast.
Track ThermalDroidImpact() {
    Blast b;
    b.seed = 0x7D01;
    b.seconds = 1.4;
    b.crack = 0.8;
    b.thumpStartHz = 130, b.thumpEndHz = 45, b.thumpLevel = 0.5, b.thumpTau = 0.15;
    b.blastTopHz = 5000, b.blastFloorHz = 500, b.blastFallTau = 0.1;
    b.blastTau = 0.12, b.blastLevel = 0.5;
    b.bodyTopHz = 3000, b.bodyFloorHz = 400, b.bodyTau = 0.25, b.bodyLevel = 0.7;
    b.bursts = 1, b.burstSpread = 0.05;
    b.rumbleLevel = 0.2, b.rumbleTau = 0.4;
    b.debris = 0.2, b.debrisTau = 0.2;
    b.drive = 1.5;
    b.reverbSize = 1.2, b.reverbDecay = 1.3, b.reverbWet = 0.22;
    Track out = Explosion(b);
    // The fireball taking hold: a swelling roar.
    Mix(out, SweptNoise(1.0, 0x7D02, NoiseColour::Pink, FilterMode::Low,
                        LogCurve({{0.0, 300}, {0.12, 1800}, {1.0, 250}}),
                        0.9, [](double t) { return AttackDecay(t, 0.06, 0.22); }),
        0.0, 0.6);
    // The sizzle of the plasma: dense sparks and hiss high up.
    Mix(out, Crackle(0.8, 0x7D03, [](double t) { return 4000.0 * Decay(t, 0.18); }, 2500, 9000, 0.0006),
        0.0, 0.35);
    Mix(out, SweptNoise(0.9, 0x7D04, NoiseColour::White, FilterMode::Band,
                        [](double t) { return 6500.0 - 2500.0 * SmoothStep(t / 0.8); }, 1.5,
                        [](double t) { return AttackDecay(t, 0.01, 0.2); }),
        0.0, 0.35);
    // An electric snarl under it, diving as the charge spends itself.
    Track snarl = SawStack(0.5, [](double t) { return 55.0 + 180.0 * Decay(t, 0.12); }, 3, 30, 0x7D05);
    BandPass(snarl, [](double t) { return 400.0 + 2400.0 * Decay(t, 0.1); }, 3.0);
    for (size_t i = 0; i < snarl.size(); ++i) snarl[i] *= AttackDecay(double(i) / kRate, 0.003, 0.12);
    Mix(out, snarl, 0.0, 0.5);
    return out;
}

// The nuke: a flash, a sub-sonic blow and the shock front rolling out over the field for
// seconds.
Track Nuke() {
    const double length = 5.5;
    Track out = Silence(length);
    Mix(out, SweptNoise(0.1, 0x4B01, NoiseColour::White, FilterMode::High,
                        [](double) { return 2000.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0005, 0.015); }),
        0.0, 0.8);
    Mix(out, Thump(length, 70, 24, 0.25, 1.2, 0.004), 0.0, 1.0);
    Mix(out, SweptNoise(length, 0x4B02, NoiseColour::White, FilterMode::Low,
                        [](double t) { return 250.0 + 3300.0 * Decay(t, 0.35); }, 0.8,
                        [](double t) { return AttackDecay(t, 0.004, 0.45); }),
        0.0, 0.7);
    // The shock front: a roar that swells after the flash and rolls on, wavering.
    Track wobble = SweptNoise(length, 0x4B03, NoiseColour::White, FilterMode::Low,
                              [](double) { return 3.0; }, 0.5, [](double) { return 1.0; });
    double wobblePeak = 1e-9;
    for (double w : wobble) wobblePeak = std::max(wobblePeak, std::abs(w));
    Track roar = SweptNoise(length, 0x4B04, NoiseColour::Pink, FilterMode::Low,
                            LogCurve({{0.0, 400}, {0.8, 1300}, {2.0, 650}, {5.5, 180}}), 0.9,
                            LinCurve({{0.0, 0.0}, {0.25, 0.6}, {1.0, 1.0}, {2.2, 0.7}, {5.5, 0.0}}));
    for (size_t i = 0; i < roar.size(); ++i) roar[i] *= 1.0 + 0.7 * wobble[i] / wobblePeak;
    Mix(out, roar, 0.0, 0.9);
    Mix(out, SweptNoise(length, 0x4B05, NoiseColour::Brown, FilterMode::Low,
                        [](double) { return 90.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.3, 2.0); }),
        0.0, 0.9);
    Mix(out, Crackle(length * 0.8, 0x4B06, [](double t) { return 300.0 * Decay(t - 0.3, 1.2); }, 700, 4500,
                     0.0015),
        0.1, 0.25);
    FadeOut(out, 2.0);
    Drive(out, 1.4);
    AddReverb(out, {2.5, 3.5, 2500, 0.03}, 0.35, 2.5);
    return out;
}

// The EMP: an electric snap, a discharge diving into the sub range, and a crackling field
// that spreads for two seconds as the ring sweeps the battlefield.
Track EmpMine() {
    const double length = 3.0;
    Track out = Silence(length);
    Mix(out, Crackle(0.08, 0xE301, [](double) { return 9000.0; }, 2000, 9000, 0.0005), 0.0, 0.8);
    Mix(out, Tone(1.0, Shape::Triangle, [](double t) { return 55.0 + 900.0 * Decay(t, 0.12); },
                  [](double t) { return AttackDecay(t, 0.002, 0.45); }),
        0.0, 0.9);
    Track buzz = SawStack(length, [](double t) {
        return (55.0 + 55.0 * Decay(t, 0.6)) * (1.0 + 0.04 * std::sin(2 * kPi * 50 * t));
    }, 3, 25, 0xE302);
    BandPass(buzz, [](double t) { return 150.0 + 2850.0 * Decay(t, 0.55); }, 4.0);
    for (size_t i = 0; i < buzz.size(); ++i) buzz[i] *= AttackDecay(double(i) / kRate, 0.01, 0.8);
    Mix(out, buzz, 0.0, 0.7);
    // The field: high inharmonic partials trembling as they fade.
    Track shimmer = Silence(length);
    const double partials[] = {2113, 2871, 3407, 4219};
    for (size_t k = 0; k < 4; ++k) {
        for (size_t i = 0; i < shimmer.size(); ++i) {
            const double t = double(i) / kRate;
            const double tremble = 0.5 + 0.5 * std::sin(2 * kPi * (13.0 + 3.0 * k) * t);
            shimmer[i] += std::sin(2 * kPi * partials[k] * t) * tremble * AttackDecay(t, 0.05, 0.7) / 4;
        }
    }
    Mix(out, shimmer, 0.0, 0.35);
    Mix(out, Thump(length, 60, 30, 0.2, 0.6), 0.0, 0.8);
    Mix(out, Crackle(2.2, 0xE303, [](double t) { return 1500.0 * Decay(t, 0.7); }, 2000, 7000, 0.0008),
        0.03, 0.35);
    FadeOut(out, 1.0);
    Drive(out, 1.3);
    AddReverb(out, {2.0, 2.6, 5000, 0.02}, 0.35, 2.0);
    return out;
}

// The bunker's end: a dark cluster swelling and rising under a quickening throb and a noise
// riser, then the last blast and a low drone dying with the screen.
Track DeathCrescendo() {
    const double rise = 2.7;
    const double length = 4.8;
    Track out = Silence(length);
    const double notes[] = {38, 45, 50, 53, 56};  // D, A, D, F and the flat fifth
    Track chord = Silence(rise + 0.05);
    for (size_t k = 0; k < 5; ++k) {
        const double base = MidiToHz(notes[k]);
        Mix(chord, SawStack(rise + 0.05, [=](double t) { return base * std::pow(2.0, (t / rise) / 12.0); },
                            3, 14, 0xDC00 + k),
            0.0, 0.3);
    }
    LowPass(chord, LogCurve({{0.0, 150}, {rise, 5000}}), 1.3);
    for (size_t i = 0; i < chord.size(); ++i) {
        const double t = double(i) / kRate;
        const double f = std::min(t / rise, 1.0);
        // The throb quickens from 4 to 14 beats a second: its phase is the integral of that.
        const double beats = 4.0 * t + 5.0 * t * t / rise;
        const double throb = 0.65 + 0.35 * std::cos(2 * kPi * beats);
        chord[i] *= f * f * throb * Window(t, rise + 0.05, 0.0, 0.05);
    }
    Mix(out, chord, 0.0, 1.0);
    Mix(out, SweptNoise(rise, 0xDC10, NoiseColour::White, FilterMode::Band,
                        LogCurve({{0.0, 300}, {rise, 6000}}), 2.0,
                        [=](double t) { return std::pow(t / rise, 3.0); }),
        0.0, 0.5);
    Blast b;
    b.seed = 0xDC20;
    b.seconds = 2.1;
    b.crack = 0.8;
    b.thumpStartHz = 80, b.thumpEndHz = 26, b.thumpLevel = 0.7, b.thumpTau = 0.4;
    b.blastTopHz = 6000, b.blastFloorHz = 400, b.blastFallTau = 0.12;
    b.blastTau = 0.2, b.blastLevel = 0.7;
    b.bodyTopHz = 2000, b.bodyFloorHz = 220, b.bodyTau = 0.55, b.bodyLevel = 1.0;
    b.bursts = 3, b.burstSpread = 0.25;
    b.rumbleLevel = 0.45, b.rumbleTau = 1.0;
    b.debris = 0.3, b.debrisTau = 0.4;
    b.drive = 1.8;
    b.reverbSize = 2.0, b.reverbDecay = 2.4, b.reverbWet = 0.35;
    Mix(out, Explosion(b), rise, 1.0);
    Mix(out, Tone(length - rise, Shape::Sine, [](double) { return MidiToHz(26); },
                  [](double t) { return AttackDecay(t, 0.05, 0.8); }),
        rise, 0.5);
    out.resize(size_t(Samples(length)));
    FadeOut(out, 0.8);
    return out;
}

}  // namespace synth
