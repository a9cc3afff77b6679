// The few process-wide values of the shell: the one application object and the screen class.
#pragma once

#include <cstdint>

class GameFoundation;

// The one application object, created at start-up and never destroyed.
extern GameFoundation* g_application;

// 10 on the normal display, 5 on a display shorter than 480 pixels: selects the small-screen
// fonts, music and layouts.
extern int32_t ScreenClass;

constexpr int32_t kScreenClassNormal = 10;
constexpr int32_t kScreenClassSmall = 5;

// The application's package identifier, under which it writes to the system log.
constexpr const char* kPackageIdentifier = "com.quorvane.lite";
