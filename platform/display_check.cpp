#include "platform/display_check.h"

#include <cstring>

namespace standin {

bool IsWindowingDriver(const char* driverName) {
    return driverName &&
           (std::strcmp(driverName, "x11") == 0 || std::strcmp(driverName, "wayland") == 0);
}

const char* NoDisplayReason(bool chosen, const char* driverName) {
    if (chosen || IsWindowingDriver(driverName)) return nullptr;
    return driverName ? "no display answers (DISPLAY and WAYLAND_DISPLAY name none that runs)"
                      : "no video driver could be started";
}

}  // namespace standin
