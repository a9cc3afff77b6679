// The interface: buttons, the panel and card swipes, the purchase beep, the new-enemy sting and
// the shield alarm. Clean synthetic tones, short, so they read over a battle.
#include "effects.h"

#include "layers.h"

#include <cmath>

namespace synth {

namespace {

using Shape = Oscillator::Shape;

// A short tone: attack, hold and a quick release, for blips and beeps.
TimeFunction Blip(double length, double attack = 0.002, double release = 0.03) {
    return [=](double t) { return Window(t, length, attack, release); };
}

// A simple echo for the interface sounds: one delay, fed back.
void Echo(Track& track, double seconds, double feedback, double wet, double tailSeconds) {
    track.resize(track.size() + size_t(Samples(tailSeconds)), 0.0);
    DelayLine delay(Samples(seconds) + 8);
    OnePole tone;
    for (double& x : track) {
        const double echoed = delay.Read(seconds * kRate);
        delay.Write(x + feedback * tone.Low(echoed, 3500.0));
        x += wet * echoed;
    }
}

}  // namespace

// A press: a firm falling tock with a tick on top.
Track ButtonDown() {
    Track out = Silence(0.12);
    const TimeFunction pitch = [](double t) { return 320.0 + 380.0 * Decay(t, 0.02); };
    Mix(out, Tone(0.12, Shape::Sine, pitch, [](double t) { return AttackDecay(t, 0.001, 0.03); }), 0.0, 0.8);
    Track edge = Tone(0.12, Shape::Square, [&](double t) { return 2.0 * pitch(t); },
                      [](double t) { return AttackDecay(t, 0.001, 0.02); });
    LowPass(edge, [](double) { return 3000.0; }, 0.8);
    Mix(out, edge, 0.0, 0.15);
    Mix(out, SweptNoise(0.01, 0xBD01, NoiseColour::White, FilterMode::High,
                        [](double) { return 4000.0; }, 0.7,
                        [](double t) { return AttackDecay(t, 0.0002, 0.0006); }),
        0.0, 0.4);
    AddReverb(out, {0.5, 0.3, 6000, 0.004}, 0.12, 0.2);
    return out;
}

// A finger over a button: a light rising tick.
Track ButtonOver() {
    Track out = Silence(0.08);
    const TimeFunction pitch = [](double t) { return 2300.0 - 400.0 * Decay(t, 0.01); };
    Mix(out, Tone(0.08, Shape::Sine, pitch, [](double t) { return AttackDecay(t, 0.002, 0.018); }), 0.0, 0.7);
    Mix(out, Tone(0.08, Shape::Triangle, [&](double t) { return 0.5 * pitch(t); },
                  [](double t) { return AttackDecay(t, 0.002, 0.015); }),
        0.0, 0.2);
    AddReverb(out, {0.5, 0.3, 6000, 0.004}, 0.1, 0.15);
    return out;
}

// Closing an overlay: two blips falling a fifth.
Track ButtonClose() {
    Track out = Silence(0.13);
    const double notes[] = {1174.7, 784.0};  // D6, G5
    for (int k = 0; k < 2; ++k) {
        const double hz = notes[k];
        Track blip = Tone(0.05, Shape::Triangle, [=](double) { return hz; }, Blip(0.05, 0.002, 0.035));
        Mix(blip, Tone(0.05, Shape::Sine, [=](double) { return 2.0 * hz; }, Blip(0.05, 0.002, 0.03)), 0.0, 0.25);
        Mix(out, blip, 0.06 * k, 0.8);
    }
    Echo(out, 0.07, 0.25, 0.25, 0.2);
    return out;
}

// A purchase: a bright rising two-tone confirmation.
Track PurchasedBeep() {
    Track out = Silence(0.3);
    struct Note {
        double at, hz, length;
    };
    const Note notes[] = {{0.0, 880.0, 0.07}, {0.075, 1318.5, 0.18}};  // A5, then E6 held
    for (const Note& note : notes) {
        const double hz = note.hz;
        auto vibrato = [=](double t) { return hz * (1.0 + 0.004 * std::sin(2 * kPi * 7.0 * t)); };
        Track tone = Tone(note.length, Shape::Square, vibrato, Blip(note.length, 0.003, 0.04), 0.25);
        LowPass(tone, [](double) { return 4500.0; }, 0.8);
        Mix(tone, Tone(note.length, Shape::Sine, [=](double) { return 0.5 * hz; }, Blip(note.length, 0.003, 0.04)),
            0.0, 0.4);
        Mix(out, tone, note.at, 0.6);
    }
    Echo(out, 0.09, 0.3, 0.3, 0.4);
    return out;
}

// The enemy viewer opening on a new class: data chirps, a radar ping and a dark brass stab
// with a minor second in it.
Track NewEnemy() {
    Track out = Silence(1.8);
    Random random(0x4E01);
    const double pentatonic[] = {2093.0, 2349.3, 2793.8, 3136.0, 3520.0};
    for (int k = 0; k < 7; ++k) {
        const double hz = pentatonic[random.Next() % 5];
        Track chirp = Tone(0.025, Shape::Square, [=](double) { return hz; }, Blip(0.025, 0.001, 0.008), 0.5);
        LowPass(chirp, [](double) { return 6000.0; }, 0.7);
        Mix(out, chirp, 0.035 * k, 0.25);
    }
    Track ping = Tone(0.6, Shape::Sine, [](double) { return 1250.0; },
                      [](double t) { return AttackDecay(t, 0.002, 0.15); });
    Echo(ping, 0.11, 0.45, 0.5, 0.6);
    Mix(out, ping, 0.0, 0.5);
    const double stab[] = {38, 45, 50, 51};  // D2, A2, D3 and the E flat above
    Track brass = Silence(1.5);
    for (size_t k = 0; k < 4; ++k) {
        const double hz = MidiToHz(stab[k]);
        Mix(brass, SawStack(1.5, [=](double) { return hz; }, 4, 12, 0x4E10 + k), 0.0, 0.3);
    }
    LowPass(brass, LogCurve({{0.0, 300}, {0.18, 2500}, {1.4, 400}}), 1.4);
    for (size_t i = 0; i < brass.size(); ++i) brass[i] *= AttackDecay(double(i) / kRate, 0.05, 0.6);
    Mix(out, brass, 0.28, 1.0);
    AddReverb(out, {1.8, 2.0, 4000, 0.02}, 0.35, 1.4);
    return out;
}

// The shield is down: a two-tone alarm, beeping a falling fourth every 0.8 s, looped
// seamlessly with its echoes wrapped round.
Track Warning() {
    const size_t length = size_t(Samples(0.8));
    Track loop(length, 0.0);
    struct Beep {
        double at, hz;
    };
    const Beep beeps[] = {{0.0, 784.0}, {0.25, 587.3}};  // G5, D5
    for (const Beep& beep : beeps) {
        const double hz = beep.hz;
        Track tone = Tone(0.18, Shape::Square, [=](double) { return hz; }, Blip(0.18, 0.005, 0.02), 0.5);
        Mix(tone, Tone(0.18, Shape::Sine, [=](double) { return 2.0 * hz; }, Blip(0.18, 0.005, 0.02)), 0.0, 0.3);
        LowPass(tone, [](double) { return 3500.0; }, 0.8);
        MixWrapped(loop, tone, size_t(Samples(beep.at)));
    }
    AddLoopReverb(loop, {0.8, 0.5, 5000, 0.01}, 0.15);
    return loop;
}

// Flicking to the next upgrade card: a quick airy rising swish.
Track UpgradeSwipe() {
    Track out = Silence(0.3);
    Mix(out, SweptNoise(0.3, 0x5701, NoiseColour::Pink, FilterMode::Band,
                        LogCurve({{0.0, 700}, {0.22, 4000}}), 1.5, Blip(0.25, 0.05, 0.15)),
        0.0, 0.8);
    Mix(out, Tone(0.2, Shape::Sine, LogCurve({{0.0, 1800}, {0.15, 3200}}), Blip(0.15, 0.02, 0.1)), 0.03, 0.08);
    AddReverb(out, {0.8, 0.5, 5000, 0.008}, 0.15, 0.3);
    return out;
}

// The accessory panel sliding out or back: a servo, the slide and a latch.
Track AccessoriesPanelSwipe() {
    Track out = Silence(0.45);
    Track servo = Tone(0.3, Shape::Saw, LogCurve({{0.0, 180}, {0.25, 260}}), Blip(0.28, 0.02, 0.08));
    LowPass(servo, [](double) { return 900.0; }, 2.0);
    Mix(out, servo, 0.0, 0.35);
    Mix(out, SweptNoise(0.32, 0x5801, NoiseColour::White, FilterMode::Band,
                        LogCurve({{0.0, 2500}, {0.3, 900}}), 1.2, Blip(0.3, 0.03, 0.12)),
        0.0, 0.6);
    Track latch = Ring(0.05, {{2600, 0.01, 0.5}, {4100, 0.008, 0.3}}, 0x5802);
    Mix(latch, Thump(0.08, 300, 120, 0.01, 0.02), 0.0, 0.5);
    Mix(out, latch, 0.28, 0.6);
    AddReverb(out, {0.7, 0.5, 5000, 0.008}, 0.15, 0.3);
    return out;
}

}  // namespace synth
