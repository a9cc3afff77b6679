/*
 * Steps through the chunks with a single position and picks up the size from the first one on the
 * way. Reaching an IEND is the one way to a sound result; each failure returns a fresh PngFraming,
 * so a size already read is dropped.
 */
#include "engine/png_check.h"

#include <cstring>

namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

PngFraming CheckPngFraming(const uint8_t* data, size_t size) {
    PngFraming result;
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return PngFraming();
    size_t pos = sizeof kSignature;
    bool first = true;
    for (;;) {
        // Length, type, the data and the CRC must all be inside the file.
        if (size - pos < 12) return PngFraming();
        const uint32_t length = BigEndian32(data + pos);
        const uint8_t* type = data + pos + 4;
        // At least 12 bytes are known to remain, so the subtraction cannot wrap; adding length to
        // pos instead could overflow a 32-bit size_t.
        if (length > 0x7FFFFFFFu || size - pos - 12 < length) return PngFraming();
        for (int i = 0; i < 4; ++i)
            if (!IsLetter(type[i])) return PngFraming();
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return PngFraming();
            result.width = BigEndian32(type + 4);
            result.height = BigEndian32(type + 8);
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            result.sound = true;
            return result;
        }
        // The check above keeps pos at or below size. Even an empty chunk moves it on by 12, so
        // the loop ends.
        pos += 12 + size_t(length);
    }
}
