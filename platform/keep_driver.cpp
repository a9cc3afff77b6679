#include "platform/keep_driver.h"

#if defined(__SANITIZE_ADDRESS__)

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace standin {

void KeepGraphicsDriverLoaded() {
    // The names first: dlopen must not run while the loader's list is being walked.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const char* name = info->dlpi_name;
            const size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0) {
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            }
            return 0;
        },
        &drivers);
    // RTLD_NODELETE on an object already loaded keeps it loaded when its last user lets go.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace standin

#else

namespace standin {
void KeepGraphicsDriverLoaded() {}
}  // namespace standin

#endif
