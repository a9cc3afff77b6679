/*
 * Matches the driver's name exactly against two windowing systems; a failed match becomes the
 * start-up message.
 */
#include "platform/display_check.h"

#include <cstring>

namespace standin {

bool IsWindowingDriver(const char* driverName) {
    return driverName &&
           (std::strcmp(driverName, "x11") == 0 || std::strcmp(driverName, "wayland") == 0);
}

const char* NoDisplayReason(bool chosen, const char* driverName) {
    // IsWindowingDriver is false for null, so without its own test an unknown driver would end the
    // start-up.
    if (chosen || !driverName || IsWindowingDriver(driverName)) return nullptr;
    return "no display answers (DISPLAY and WAYLAND_DISPLAY name none that runs)";
}

}  // namespace standin
