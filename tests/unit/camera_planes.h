// Sets one of a camera's frustum planes (a, b, c, d) directly, so that a culling test chooses
// exactly what is in view.
#pragma once

#include "engine/camera.h"

inline void SetPlane(Camera& camera, int index, float a, float b, float c, float d) {
    float* plane = camera.planes[index];
    plane[0] = a;
    plane[1] = b;
    plane[2] = c;
    plane[3] = d;
}
