// Writes 8-bit RGB pictures (and RGBA ones, for test fixtures) as PNG files, uncompressed
// (stored deflate blocks): the test mode's saved frames must not depend on a compression
// library's version.
#pragma once

#include <cstdint>
#include <string>

namespace standin {

// rgb holds width * height * 3 bytes, rows from the top. False when the file cannot be written.
bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height);
// The same with rgba holding width * height * 4 bytes, straight (not premultiplied) alpha.
bool WritePngRgba(const std::string& path, const uint8_t* rgba, int width, int height);
// The phone's portrait surface as the player sees it, turned to landscape (height x width, one
// surface pixel per picture pixel). rgba is the surface as glReadPixels gives it: width *
// height * 4 bytes, rows from the bottom. Its alpha is dropped.
bool WriteSurfaceAsLandscape(const std::string& path, const uint8_t* rgba, int width, int height);

}  // namespace standin
