// What the desktop stand-in offers beyond the phone's own calls. Everything here is inert
// unless a test setting (QUORVANE_TEST_*) or a test program switches it on, so the game runs
// exactly as it would on the phone.
#pragma once

#include <cstdint>

namespace standin {

// Called by the frame loop for every input event it hands to the game; written to the trace
// file when QUORVANE_TEST_TRACE names one.
void TraceInput(int type, float x, float y);

// The clock behind gettimeofday and time. With a fixed clock both answer start + n * step,
// where n counts the buffer swaps (or AdvanceFixedClock calls) since the clock was fixed.
void UseFixedClock(int64_t startMicros, int64_t stepMicros);
void AdvanceFixedClock();
void SetFixedClock(int64_t micros);
void StepFixedClock(int64_t micros);  // moves the fixed clock by micros, either way
bool FixedClockActive();
void UseRealClock();

// A real-time test's hold on the real clock (QUORVANE_TEST_HOLD=FILE): while FILE exists the
// clock stands still, and once FILE has gone it runs on from where it stood, so that the game
// sees no jump. Frames, their pace and input go on as ever; only the time the game measures
// stops. Looked at once a frame (the first time also reads the setting); true while held.
bool UpdateClockHold();

// The window pixel, as the mouse reports it, that shows a landscape pixel of the emulated
// display as the picture is laid out now (in the window or on the full screen).
void LandscapeToWindow(int lx, int ly, int& wx, int& wy);

// Without a sound device the desktop plays on in silence (the default). Off, the game's own
// rule holds, as on the phone: the process ends with status 1.
void PlayOnWithoutSound(bool on);

}  // namespace standin
