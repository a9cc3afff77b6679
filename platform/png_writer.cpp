/*
 * Encodes 8-bit pixels as a PNG in memory, then writes the file in one go. The public functions
 * all end in WritePicture, which frames the scanlines as an uncompressed zlib stream and wraps
 * that in checksummed chunks. WriteSurfaceAsLandscape first turns a bottom-up portrait surface
 * upright and drops its alpha. Each returns false when a size is not positive or the file cannot
 * be opened, written or closed.
 */
#include "platform/png_writer.h"

#include <cstdio>
#include <vector>

namespace standin {
namespace {

uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc = 0) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    // Inverting on entry and exit lets a previous result be passed as crc to carry on over more
    // data; the default 0 starts from all ones.
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG's integers and zlib's closing checksum both need.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    // The length counts the body alone, while the checksum below also covers the four type bytes.
    PutU32(out, uint32_t(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// Scanlines of channels bytes per pixel (3: RGB, 4: RGBA) as a whole PNG file.
bool WritePicture(const std::string& path, const uint8_t* pixels, int channels, int width,
                  int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = size_t(width) * size_t(channels);

    // Scanlines, each behind filter byte 0.
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels + rowBytes * size_t(y), pixels + rowBytes * size_t(y + 1));
    }

    // A zlib stream of stored blocks of at most 65,535 bytes each.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t n = raw.size() - pos;
        if (n > 65535) n = 65535;
        // With 100,000 raw bytes the first block takes 65,535 and is marked 0; the second takes
        // 34,465 and is marked 1, which ends the stream.
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        // Stored blocks give their length low byte first, unlike PNG's own numbers, then its
        // complement.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 runs over the raw scanlines, filter bytes included, not over the block headers.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);

    // 8 bits, RGB (2) or RGBA (6), deflate, no filter, no interlace.
    const uint8_t colourType = channels == 4 ? 6 : 2;
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(width));
    PutU32(header, uint32_t(height));
    header.insert(header.end(), {8, colourType, 0, 0, 0});

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", z);
    PutChunk(file, "IEND", {});

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // The close comes first in the expression so that it happens even after a short write;
    // buffered bytes may also fail only here.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* rgb, int width, int height) {
    return WritePicture(path, rgb, 3, width, height);
}

bool WritePngRgba(const std::string& path, const uint8_t* rgba, int width, int height) {
    return WritePicture(path, rgba, 4, width, height);
}

bool WriteSurfaceAsLandscape(const std::string& path, const uint8_t* rgba, int width, int height) {
    // A 320 x 480 surface gives a 480 x 320 picture, whose pixel (0, 0) comes from column 319, row
    // 479.
    const int lw = height, lh = width;
    std::vector<uint8_t> rgb(size_t(lw) * size_t(lh) * 3);
    for (int ly = 0; ly < lh; ++ly) {
        for (int lx = 0; lx < lw; ++lx) {
            // Landscape (lx, ly) is surface column width-1-ly, row height-1-lx counted from
            // the bottom, as GL stores it.
            const uint8_t* p = &rgba[(size_t(height - 1 - lx) * size_t(width) +
                                      size_t(width - 1 - ly)) * 4];
            uint8_t* q = &rgb[(size_t(ly) * size_t(lw) + size_t(lx)) * 3];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
    }
    return WritePng(path, rgb.data(), lw, lh);
}

}  // namespace standin
