// The application folder, as each platform layer keeps it (pdl.cpp of the desktop and of the
// web layer): where the game's data and its saved files lie, with a separator at its end.
#pragma once

#include <string>

namespace standin {

std::string AppFolder();

}  // namespace standin
