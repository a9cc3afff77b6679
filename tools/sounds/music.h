// The game's music, "vuve_qvmix": 39 bars of dark synth in D minor at 100 beats a minute
// (93.6 s), arranged to loop. It ends on a single hit and lets that ring out into silence, so
// the decoder's gap at the loop point falls where the music itself pauses before the intro
// fades back in. Two mixes of the same arrangement: the full stereo mix, and a mono mix for a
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
