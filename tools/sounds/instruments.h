// The music's instruments: a drum kit, a filtered saw bass, a wide detuned pad, a plucked
// arpeggio voice, a gliding lead and the transition effects. Each note renders to a fresh
// mono track from its start; the arrangement places and pans them.
#pragma once

#include "dsp.h"
#include "track.h"

#include <cstdint>
#include <vector>

namespace synth {

Track Kick();
Track Snare(uint64_t seed, double velocity);
Track Hat(uint64_t seed, bool open, double velocity);
Track Crash(uint64_t seed);
Track Tom(double hz, double velocity);
Track Impact();                                     // a sub drop under a section's first beat
Track Riser(double seconds, uint64_t seed);         // noise sweeping up into a section

// note: MIDI number; seconds: held length (the voice releases after it).
Track Bass(double note, double seconds, double accent, uint64_t seed);
Track PadNote(double note, double seconds, double brightness, uint64_t seed);
Track Pluck(double note, double brightness, uint64_t seed);

// A monophonic line that glides from note to note.
struct LeadNote {
    double start, length;  // seconds
    double note;           // MIDI
};
Track LeadLine(const std::vector<LeadNote>& notes, double seconds, uint64_t seed);

}  // namespace synth
