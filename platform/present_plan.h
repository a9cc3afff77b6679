// How the device surface becomes the window's picture. The surface is the phone's portrait
// screen, drawn at a whole multiple of the phone's pixels (1 for the phone's own picture, more
// for sharp lines); the picture is the letterbox's, at any size.
#pragma once

#include "platform/letterbox.h"

namespace standin {

enum class PresentFilter {
    Exact,   // every surface pixel an exact block of window pixels (nearest filtering)
    Smooth,  // the surface is at least the picture's size: linear filtering shrinks it
    Blocks,  // enlarged by a fraction: first by whole pixels (nearest), then linearly down
};

struct PresentPlan {
    PresentFilter filter = PresentFilter::Exact;
    int prescale = 1;  // Blocks: the whole number the surface is first enlarged by
};

PresentPlan PlanPresent(int surfaceScale, const Letterbox& box);

// The sharp surface's multiple for a picture: the smallest whole number at which the surface
// has at least the picture's pixels, at most limit.
int SharpSurfaceScale(const Letterbox& box, int limit);

}  // namespace standin
