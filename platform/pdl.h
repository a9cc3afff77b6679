// The phone's platform calls (webOS PDK), as the game uses them. On the desktop the stand-in
// emulates a phone: its portrait display, its application folder and its browser.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef int PDL_Err;
enum {
    PDL_NOERROR = 0,
    PDL_ESTARTUP = 3,    // the display cannot be used: start-up must fail
    PDL_EFALLBACK = 4,   // the metrics are unknown: use the 480 x 320 mode
    PDL_EBUFFER = 5,     // the caller's buffer is too small for the answer
    PDL_ELAUNCH = 6      // no browser could be started for the page
};

// The SDL attribute that asks the platform for an OpenGL ES context of a major version.
enum { PDL_GL_CONTEXT_MAJOR_VERSION = 17 };

// The display in its natural (portrait) orientation. The first two fields are the pixel counts.
typedef struct PDL_ScreenMetrics {
    int horizontalPixels;
    int verticalPixels;
    int horizontalDPI;
    int verticalDPI;
    double aspectRatio;
} PDL_ScreenMetrics;

PDL_Err PDL_Init(unsigned int flags);
void PDL_Quit(void);
PDL_Err PDL_GetScreenMetrics(PDL_ScreenMetrics* metrics);

// Writes the application folder, ending in a separator, into buffer (at most bufferLength
// bytes including the terminator). A folder that does not fit leaves the buffer empty.
PDL_Err PDL_GetCallingPath(char* buffer, int bufferLength);

// Opens the address in the platform's browser without waiting for the page. PDL_ELAUNCH when
// it could not be opened: on the desktop, when the launcher is missing or gives up at once
// (no browser on the machine).
PDL_Err PDL_LaunchBrowser(const char* url, const char* const* params);

#ifdef __cplusplus
}
#endif
