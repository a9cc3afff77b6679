// A look at a PNG file's chunk framing before any decoder sees it. SDL_image 1.2 keeps reading
// past the end of a file cut short (libpng then sees stale bytes and, inside an ancillary chunk,
// retries for ever), so only files whose every chunk lies inside them are handed to it.
#pragma once

#include <cstddef>
#include <cstdint>

struct PngFraming {
    bool sound = false;   // the signature, an IHDR first, every chunk whole, an IEND
    uint32_t width = 0;   // from the IHDR, when sound
    uint32_t height = 0;
};

// Walks the chunks by their declared lengths, as a decoder does: the signature, then chunks of
// a length up to 2^31 - 1 and a type of four ASCII letters, each with its CRC inside the data,
// the first an IHDR of 13 bytes, up to the first IEND. Bytes after the IEND are never read by a
// decoder and are allowed. CRCs are left to the decoder, which copes with bad ones.
PngFraming CheckPngFraming(const uint8_t* data, size_t size);
