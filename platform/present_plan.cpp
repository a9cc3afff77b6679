/*
 * Chooses how a drawn surface is filtered into the letterbox's picture, and which whole multiple a
 * sharp surface should be drawn at; both answers come from the arguments alone, with no state
 * kept.
 */
#include "platform/present_plan.h"

#include <algorithm>
#include <cmath>

namespace standin {

PresentPlan PlanPresent(int surfaceScale, const Letterbox& box) {
    PresentPlan plan;
    const int k = std::max(surfaceScale, 1);
    const int whole = box.WholeScale();
    if (whole > 0 && whole % k == 0) return plan;
    const double ratio = std::max(box.ScaleX(), box.ScaleY()) / k;
    if (ratio <= 1) {
        plan.filter = PresentFilter::Smooth;
        return plan;
    }
    plan.filter = PresentFilter::Blocks;
    // A surface at 1 shown at 2.5 is enlarged to 3, then brought down.
    plan.prescale = int(std::ceil(ratio));
    return plan;
}

int SharpSurfaceScale(const Letterbox& box, int limit) {
    if (!box.HasPicture()) return 1;
    // A hair under a whole number is that number: the picture's size was rounded.
    const double scale = std::max(box.ScaleX(), box.ScaleY());
    const int k = int(std::ceil(scale - 1e-6));
    return std::clamp(k, 1, std::max(limit, 1));
}

}  // namespace standin
