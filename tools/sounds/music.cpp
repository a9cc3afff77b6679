#include "music.h"

#include "instruments.h"
#include "layers.h"
#include "reverb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

namespace {

// 60 s / 100 beats / 4 steps = 0.15 s, so a bar lasts 2.4 s. Starts, risers and the echo time are
// multiples of these and follow a change of tempo; the small gaps between notes, such as 0.03 s,
// are fixed.
constexpr double kStep = 0.15;  // a sixteenth at 100 beats a minute
constexpr double kBeat = 4 * kStep;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 39;
constexpr double kLength = kBars * kBar;

// Music levels: as loud as the effects at their loudest, which carry the battle, and low
// enough to leave the mix room (main.cpp).
constexpr double kMusicLoudness = -23.0;
constexpr double kPhoneLoudness = -21.0;

// All values are MIDI note numbers, so adding 12 raises a note by an octave.
struct Chord {
    int bass;
    std::array<int, 3> pad;
    std::array<int, 4> arp;
};

// The pad voicings are inverted so that the voices move little between chords: from Dm to Bb only
// 57 moves, to 58.
const Chord kDm = {38, {50, 53, 57}, {62, 65, 69, 74}};
const Chord kBb = {34, {50, 53, 58}, {62, 65, 70, 74}};
const Chord kF = {41, {48, 53, 57}, {60, 65, 69, 72}};
const Chord kC = {36, {48, 52, 55}, {60, 64, 67, 72}};
const Chord kGm = {31, {50, 55, 58}, {62, 67, 70, 74}};
const Chord kA = {33, {49, 52, 57}, {61, 64, 69, 73}};

const std::array<const Chord*, 4> kRise = {&kDm, &kBb, &kF, &kC};    // i VI III VII
const std::array<const Chord*, 4> kTension = {&kDm, &kBb, &kGm, &kA};  // i VI iv V

// The chorus melody, eight bars: (bar, first sixteenth, sixteenths held, MIDI note). Bars 0 to
// 3 lie over the tense progression, 4 to 7 over the rising one.
struct MelodyNote {
    int bar, step, steps, note;
};
// The notes of a bar stand in time order and fill its sixteen steps without overlap, as in bar 0:
// 8 + 4 + 2 + 2. Melody keeps this order when it builds the line.
const MelodyNote kMelody[] = {
    {0, 0, 8, 69}, {0, 8, 4, 74}, {0, 12, 2, 72}, {0, 14, 2, 69},
    {1, 0, 6, 70}, {1, 6, 2, 69}, {1, 8, 4, 65}, {1, 12, 4, 67},
    {2, 0, 6, 67}, {2, 6, 2, 70}, {2, 8, 6, 74}, {2, 14, 2, 72},
    {3, 0, 4, 69}, {3, 4, 4, 73}, {3, 8, 8, 76},
    {4, 0, 6, 77}, {4, 6, 2, 76}, {4, 8, 8, 74},
    {5, 0, 4, 74}, {5, 4, 4, 77}, {5, 8, 8, 70},
    {6, 0, 6, 72}, {6, 6, 2, 69}, {6, 8, 4, 65}, {6, 12, 4, 69},
    {7, 0, 8, 67}, {7, 8, 4, 64}, {7, 12, 4, 67},
};

// What plays in one bar.
struct Bar {
    const Chord* chord = &kDm;
    double pad = 0.5;          // brightness; 0 = no pad
    double arp = 0.0;          // brightness; 0 = no arpeggio
    int bass = 0;              // 0 none, 1 held, 2 eighths, 3 sixteenths
    bool kick = false, snare = false, hats = false, busyHats = false;
    int melodyBar = -1;        // bar of the melody, or -1
    bool doubled = false;      // melody doubled an octave up
    bool crash = false, impact = false;
    double riser = 0.0;        // length of a riser ending at the bar's end, 0 = none
    bool roll = false, toms = false;
    // The turnaround into the loop's start: every part stops at this sixteenth and only the
    // hall rings on into the downbeat; the pad lets go earlier, after padBeats.
    int stopStep = 16;
    double padBeats = 4;
};

std::vector<Bar> Arrangement() {
    std::vector<Bar> bars(kBars);
    for (int b = 0; b < kBars; ++b) {
        Bar& bar = bars[size_t(b)];
        if (b < 4) {  // intro: the pad and a dark arpeggio opening up
            bar.chord = kRise[size_t(b % 4)];
            bar.pad = 0.45 + 0.1 * b;
            bar.arp = 0.25 + 0.08 * b;
            bar.riser = b == 3 ? kBar : 0.0;
            bar.impact = b == 0;  // the downbeat after the turnaround
        } else if (b < 12) {  // verse: the beat and the bass come in
            bar.chord = kRise[size_t(b % 4)];
            bar.pad = 0.6;
            bar.arp = 0.45;
            bar.bass = 2;
            bar.kick = bar.hats = true;
            bar.crash = bar.impact = b == 4;
            bar.riser = b == 11 ? 2 * kBeat : 0.0;
            bar.roll = b == 11;
        } else if (b < 20) {  // chorus: the melody over the full band
            bar.chord = b < 16 ? kTension[size_t(b % 4)] : kRise[size_t(b % 4)];
            bar.pad = 0.8;
            bar.arp = 0.6;
            bar.bass = 3;
            bar.kick = bar.snare = bar.hats = bar.busyHats = true;
            bar.melodyBar = b - 12;
            bar.crash = b == 12 || b == 16;
            bar.impact = b == 12;
        } else if (b < 24) {  // breakdown: drums out, held bass, the arpeggio alone
            bar.chord = kTension[size_t(b % 4)];
            bar.pad = 0.5;
            bar.arp = 0.7;
            bar.bass = 1;
            bar.kick = b >= 22;
            bar.riser = b == 23 ? kBar : 0.0;
            bar.roll = b == 23;
        } else if (b < 32) {  // second chorus, the melody doubled
            bar.chord = b < 28 ? kRise[size_t(b % 4)] : kTension[size_t(b % 4)];
            bar.pad = 0.9;
            bar.arp = 0.6;
            bar.bass = 3;
            bar.kick = bar.snare = bar.hats = bar.busyHats = true;
            bar.melodyBar = b < 28 ? b - 24 + 4 : b - 28;
            bar.doubled = true;
            bar.crash = b == 24 || b == 28;
            bar.impact = b == 24;
        } else if (b < 38) {  // the drive out, ending on the tense turn
            bar.chord = b < 36 ? kRise[size_t(b % 4)] : kTension[size_t(b % 4)];
            bar.pad = 0.7;
            bar.arp = 0.55;
            bar.bass = 3;
            bar.kick = bar.snare = bar.hats = true;
            bar.busyHats = b >= 34;
            bar.crash = b == 32;
            bar.toms = b == 37;
            bar.riser = b == 37 ? 2 * kBeat : 0.0;
        } else {  // the turnaround: the band stops short, and the loop starts again on the
                  // downbeat, so the decoder's short gap at the loop falls into that rest
            bar.chord = &kA;
            bar.pad = 0.6;
            bar.arp = 0.5;
            bar.bass = 3;
            bar.kick = bar.snare = bar.hats = true;
            bar.toms = true;
            bar.stopStep = 14;
            bar.padBeats = 3;
        }
    }
    return bars;
}

// The buffers run four seconds past the loop to give late notes and tails room; RenderMusic cuts
// that part off.
struct Stereo {
    Track left, right;
    Stereo() : left(Silence(kLength + 4.0)), right(Silence(kLength + 4.0)) {}
    // Equal power, with the centre at full level on both sides.
    void Add(const Track& source, double at, double gain, double pan) {
        // Maps pan -1 to 1 onto 0 to a quarter circle. At pan 0 both factors are 1.414 * 0.707 =
        // 1; at -1 the left gets 1.414 and the right nothing.
        const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
        const double root2 = 1.4142135623730951;
        Mix(left, source, at, gain * root2 * std::cos(angle));
        Mix(right, source, at, gain * root2 * std::sin(angle));
    }
};

// Bass and delay send are mono: the bass is added equally to both sides at mixdown, and the echo
// makes its own stereo.
struct Buses {
    Stereo drums, pad, arp, lead, fx;
    Track bass = Silence(kLength + 4.0);
    Stereo reverbSend;
    Track delaySend = Silence(kLength + 4.0);
    std::vector<double> kicks;  // times, for the pumping of the sustained parts
};

// Feeds the effects only, so the caller adds the dry sound itself. The reverb and delay arguments
// are send levels, not times, and pan affects the reverb alone.
void Send(Buses& buses, const Track& source, double at, double reverb, double delay, double pan = 0) {
    if (reverb > 0) buses.reverbSend.Add(source, at, reverb, pan);
    if (delay > 0) Mix(buses.delaySend, source, at, delay);
}

void PlayDrums(const Bar& bar, double start, Random& random, Buses& buses, const Track& kick) {
    for (int beat = 0; beat < 4; ++beat) {
        const double at = start + beat * kBeat;
        if (beat * 4 >= bar.stopStep) break;
        if (bar.kick) {
            buses.drums.Add(kick, at, 0.9, 0.0);
            Send(buses, kick, at, 0.04, 0.0);
            buses.kicks.push_back(at);
        }
        if (bar.snare && (beat == 1 || beat == 3)) {
            const Track snare = Snare(random.Next(), 0.9 + 0.1 * random.Uniform());
            buses.drums.Add(snare, at, 0.55, 0.05);
            Send(buses, snare, at, 0.35, 0.0);
        }
    }
    if (bar.hats) {
        for (int step = 0; step < bar.stopStep; ++step) {
            const bool offbeat = step % 4 == 2;
            if (!offbeat && !bar.busyHats) continue;
            const double velocity = (offbeat ? 1.0 : 0.45) * (0.85 + 0.15 * random.Uniform());
            buses.drums.Add(Hat(random.Next(), offbeat && !bar.busyHats, velocity), start + step * kStep,
                            0.22, 0.3);
        }
    }
    if (bar.roll) {
        for (int step = 8; step < bar.stopStep; ++step) {
            const double velocity = 0.3 + 0.7 * (step - 8) / 7.0;
            const Track snare = Snare(random.Next(), velocity);
            buses.drums.Add(snare, start + step * kStep, 0.45, 0.05);
            Send(buses, snare, start + step * kStep, 0.3, 0.0);
        }
    }
    if (bar.toms) {
        const double pitches[] = {196, 175, 147, 131, 110, 98, 87, 73};
        for (int step = 8; step < bar.stopStep; ++step) {
            const Track tom = Tom(pitches[step - 8], 0.8);
            const double pan = 0.6 - 1.2 * (step - 8) / 7.0;
            buses.drums.Add(tom, start + step * kStep, 0.5, pan);
            Send(buses, tom, start + step * kStep, 0.2, 0.0, pan);
        }
    }
    if (bar.crash) {
        const Track crash = Crash(random.Next());
        buses.drums.Add(crash, start, 0.22, -0.3);
        Send(buses, crash, start, 0.25, 0.0, -0.3);
    }
    if (bar.impact) buses.fx.Add(Impact(), start, 0.5, 0.0);
    if (bar.riser > 0) {
        const Track riser = Riser(bar.riser, random.Next());
        buses.fx.Add(riser, start + kBar - bar.riser, 0.18, 0.0);
        Send(buses, riser, start + kBar - bar.riser, 0.3, 0.0);
    }
}

void PlayBass(const Bar& bar, double start, Random& random, Buses& buses) {
    const int root = bar.chord->bass;
    switch (bar.bass) {
    case 1:
        Mix(buses.bass, Bass(root, kBar - 0.05, 0.3, random.Next()), start, 0.5);
        break;
    case 2:
        for (int e = 0; 2 * e < bar.stopStep; ++e) {
            const double accent = e % 2 == 0 ? 0.8 : 0.45;
            Mix(buses.bass, Bass(root, 2 * kStep - 0.03, accent, random.Next()), start + e * 2 * kStep, 0.5);
        }
        break;
    case 3:
        for (int s = 0; s < bar.stopStep; ++s) {
            const int note = s % 4 == 2 ? root + 12 : root;
            const double accent = s % 4 == 0 ? 1.0 : 0.5;
            Mix(buses.bass, Bass(note, kStep - 0.02, accent, random.Next()), start + s * kStep, 0.45);
        }
        break;
    default:
        break;
    }
}

void PlayHarmony(const Bar& bar, double start, Random& random, Buses& buses) {
    const Chord& chord = *bar.chord;
    if (bar.pad > 0) {
        const double held = bar.padBeats * kBeat;
        const double brightness = bar.pad;
        for (int note : chord.pad) {
            // Two detuned stacks per note, one each side: the pad's width.
            const Track left = PadNote(note, held, brightness, random.Next());
            const Track right = PadNote(note, held, brightness, random.Next());
            buses.pad.Add(left, start, 0.16, -0.7);
            buses.pad.Add(right, start, 0.16, 0.7);
            Send(buses, left, start, 0.2, 0.0, -0.7);
            Send(buses, right, start, 0.2, 0.0, 0.7);
        }
    }
    if (bar.arp > 0) {
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int s = 0; s < bar.stopStep; ++s) {
            const int note = chord.arp[size_t(order[s % 8])] + (s >= 8 && s % 2 == 1 ? 12 : 0);
            const double brightness = bar.arp * (s % 4 == 0 ? 1.0 : 0.75);
            const Track pluck = Pluck(note, brightness, random.Next());
            const double pan = s % 2 == 0 ? -0.35 : 0.35;
            buses.arp.Add(pluck, start + s * kStep, 0.2, pan);
            Send(buses, pluck, start + s * kStep, 0.12, 0.3, pan);
        }
    }
}

// Called once for each voice. The upper one skips bars that are not doubled and transposes the
// rest by an octave.
std::vector<LeadNote> Melody(const std::vector<Bar>& bars, bool upper) {
    std::vector<LeadNote> notes;
    for (int b = 0; b < kBars; ++b) {
        const Bar& bar = bars[size_t(b)];
        if (bar.melodyBar < 0 || (upper && !bar.doubled)) continue;
        for (const MelodyNote& m : kMelody) {
            if (m.bar != bar.melodyBar) continue;
            // The first note of bar 12 starts at 12 * 2.4 = 28.8 s and lasts 8 * 0.15 - 0.03 =
            // 1.17 s.
            notes.push_back({b * kBar + m.step * kStep, m.steps * kStep - 0.03, double(m.note + (upper ? 12 : 0))});
        }
    }
    return notes;
}

// The sustained parts dip under each kick and swell back: the pulse of the style.
void Pump(Track& track, const std::vector<double>& kicks) {
    // A single pass over the kicks, which works because they are sorted: next only moves forward
    // as t grows.
    size_t next = 0;
    // Ten seconds before the start, so that the intro does not open inside a dip.
    double last = -10.0;
    for (size_t i = 0; i < track.size(); ++i) {
        const double t = double(i) / kRate;
        while (next < kicks.size() && kicks[next] <= t) last = kicks[next++];
        track[i] *= 1.0 - 0.45 * Decay(t - last, 0.12);
    }
}

}  // namespace

MusicMixes RenderMusic() {
    const std::vector<Bar> bars = Arrangement();
    Buses buses;
    Random random(0x7E5A);
    const Track kick = Kick();
    for (int b = 0; b < kBars; ++b) {
        const double start = b * kBar;
        PlayDrums(bars[size_t(b)], start, random, buses, kick);
        PlayBass(bars[size_t(b)], start, random, buses);
        PlayHarmony(bars[size_t(b)], start, random, buses);
    }
    const Track lead = LeadLine(Melody(bars, false), kLength + 1.0, 0x1EAD);
    const Track upper = LeadLine(Melody(bars, true), kLength + 1.0, 0x1EAE);
    buses.lead.Add(lead, 0.0, 0.6, 0.0);
    buses.lead.Add(upper, 0.0, 0.25, 0.15);
    Send(buses, lead, 0.0, 0.3, 0.25);
    Send(buses, upper, 0.0, 0.15, 0.12, 0.15);

    Pump(buses.bass, buses.kicks);
    for (Track* track : {&buses.pad.left, &buses.pad.right, &buses.arp.left, &buses.arp.right}) {
        Pump(*track, buses.kicks);
    }

    // Echoes first, so that they are also heard in the hall.
    const size_t length = buses.bass.size();
    PingPong echo(3 * kStep, 0.38, 3000);
    Stereo echoes;
    for (size_t i = 0; i < length; ++i) {
        const auto [l, r] = echo.Process(buses.delaySend[i], 0.0);
        echoes.left[i] = l;
        echoes.right[i] = r;
        buses.reverbSend.left[i] += 0.2 * l;
        buses.reverbSend.right[i] += 0.2 * r;
    }
    Reverb hall({1.8, 2.6, 5000, 0.025});
    Stereo wet;
    for (size_t i = 0; i < length; ++i) {
        const auto [l, r] = hall.Process(buses.reverbSend.left[i], buses.reverbSend.right[i]);
        wet.left[i] = l;
        wet.right[i] = r;
    }

    // The loop is rendered as the circle it is played as: what still rings after its end (the
    // hall, the echoes, the last notes' releases) is laid over its start, and the filters run
    // once round the loop before the take, so nothing breaks at the seam.
    const size_t end = size_t(Samples(kLength));
    Track left(end, 0.0), right(end, 0.0), bass(end, 0.0);
    for (size_t i = 0; i < length; ++i) {
        const double l = buses.drums.left[i] + buses.pad.left[i] + buses.arp.left[i] + buses.lead.left[i] +
                         buses.fx.left[i] + echoes.left[i] * 0.2 + wet.left[i] * 0.2;
        const double r = buses.drums.right[i] + buses.pad.right[i] + buses.arp.right[i] + buses.lead.right[i] +
                         buses.fx.right[i] + echoes.right[i] * 0.2 + wet.right[i] * 0.2;
        left[i % end] += l;
        right[i % end] += r;
        bass[i % end] += buses.bass[i];
    }

    MusicMixes mixes;
    mixes.wideLeft.assign(end, 0.0);
    mixes.wideRight.assign(end, 0.0);
    mixes.phone.assign(end, 0.0);
    Biquad lowCutLeft = Biquad::HighPass(28, 0.7071), lowCutRight = Biquad::HighPass(28, 0.7071);
    // A phone speaker gives nothing below about 150 Hz: the bass is driven so its upper
    // harmonics carry the line, and everything below the speaker's range is cut.
    Biquad phoneCutA = Biquad::HighPass(150, 0.5412), phoneCutB = Biquad::HighPass(150, 1.3066);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < end; ++i) {
            const double drivenBass = 0.5 * std::tanh(4.0 * bass[i]);
            const double wideLeft = lowCutLeft.Process(left[i] + bass[i]);
            const double wideRight = lowCutRight.Process(right[i] + bass[i]);
            const double phone = phoneCutB.Process(phoneCutA.Process(0.5 * (left[i] + right[i]) + drivenBass));
            if (pass == 0) continue;
            mixes.wideLeft[i] = wideLeft;
            mixes.wideRight[i] = wideRight;
            mixes.phone[i] = phone;
        }
    }
    MasterStereo(mixes.wideLeft, mixes.wideRight, true, kMusicLoudness, -1.0);
    Master(mixes.phone, true, kPhoneLoudness, -1.0);
    return mixes;
}

}  // namespace synth
