// The sanitizer build's one concession to the graphics driver: Mesa unloads its driver when
// the display closes at exit, after which the memory the driver keeps for the whole run looks
// lost to the leak checker and its frames cannot be named. Pinned for the run, the driver's
// memory stays reachable as it really is. Does nothing in other builds.
#pragma once

namespace standin {

// Called once the OpenGL context exists: keeps every loaded "*_dri.so" until the process ends.
void KeepGraphicsDriverLoaded();

}  // namespace standin
