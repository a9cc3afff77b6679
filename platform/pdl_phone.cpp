// The PDK's calls that answer alike on every platform layer: the phone's display and the path
// of the application folder.
#include "platform/app_folder.h"
#include "platform/pdl.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {

PDL_Err PDL_GetScreenMetrics(PDL_ScreenMetrics* metrics) {
    if (!metrics) return PDL_ESTARTUP;
    const char* screen = std::getenv("QUORVANE_SCREEN");
    const bool small = screen && std::strcmp(screen, "small") == 0;
    metrics->horizontalPixels = 320;
    metrics->verticalPixels = small ? 400 : 480;
    metrics->horizontalDPI = 165;
    metrics->verticalDPI = 165;
    metrics->aspectRatio = double(metrics->horizontalPixels) / metrics->verticalPixels;
    return PDL_NOERROR;
}

PDL_Err PDL_GetCallingPath(char* buffer, int bufferLength) {
    if (!buffer || bufferLength <= 0) return PDL_EBUFFER;
    const std::string folder = standin::AppFolder();
    if (folder.size() + 1 > size_t(bufferLength)) {
        buffer[0] = '\0';
        return PDL_EBUFFER;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return PDL_NOERROR;
}

}  // extern "C"
