// The phone's display surface in the browser (device.cpp): the framebuffer object the game
// draws into, which stands for the phone's framebuffer 0.
#pragma once

#include "platform/gles.h"

namespace web {

// 0 until the video mode is set.
GLuint DeviceFramebuffer();

}  // namespace web
