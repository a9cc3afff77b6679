// The one input record of the game: a touch, a drag, a release or the back gesture.
#pragma once

#include <cstdint>

struct InputEvent {
    float x = 0;       // portrait surface pixels, as the platform reports them
    float y = 0;
    int32_t type = 0;  // one of the codes below
};

enum InputEventType : int32_t {
    kInputPress = 1,
    kInputDrag = 2,
    kInputRelease = 4,
    kInputBack = 6,
};
