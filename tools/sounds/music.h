// The game's music, "vuve_qvmix": 39 bars of dark synth in D minor at 100 beats a minute
// (93.6 s), arranged and rendered as a loop: its last bar is a turnaround whose parts stop an
// eighth before the downbeat that starts the loop again, and what rings on past the end (the
// hall, the echoes, the releases) is laid over the start. The sound never drops out at the
// seam; the MP3 decoder's short gap there (some 50 ms) falls into that rest. Two mixes of the same arrangement: the full stereo mix, and a mono mix for a
// phone's small speaker whose bass is driven into harmonics it can reproduce.
#pragma once

#include "track.h"

namespace synth {

struct MusicMixes {
    Track wideLeft, wideRight;
    Track phone;
};

MusicMixes RenderMusic();

}  // namespace synth
