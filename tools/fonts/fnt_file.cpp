/*
 * Converts an FntFile to and from its fixed 1548-byte form. Both directions go through the same
 * 32-bit little-endian helpers, with floats carried as their raw bits, so values survive a round
 * trip exactly on any byte order. Neither direction judges the coordinates; callers do that.
 */
#include "fnt_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

uint32_t GetU32(const uint8_t* p) {
    // Each byte is widened before shifting, as a plain int would overflow when a byte of 128 or
    // more moves up 24 bits.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint32_t FloatBits(float f) {
    uint32_t bits;
    // Copying the bytes avoids reading a float through an integer pointer, which the language
    // leaves undefined.
    std::memcpy(&bits, &f, 4);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

bool WriteFnt(const std::string& path, const FntFile& fnt, std::string& error) {
    std::vector<uint8_t> bytes;
    PutU32(bytes, static_cast<uint32_t>(fnt.pageSize));
    PutU32(bytes, static_cast<uint32_t>(fnt.lineHeight));
    PutU32(bytes, static_cast<uint32_t>(fnt.padding));
    for (const GlyphRecord& g : fnt.glyphs) {
        PutU32(bytes, FloatBits(g.u0));
        PutU32(bytes, FloatBits(g.v0));
        PutU32(bytes, FloatBits(g.u1));
        PutU32(bytes, FloatBits(g.v1));
    }
    // The table is written beside its target and renamed over it only when complete, so a failed
    // write leaves an existing file as it was.
    const std::string temp = path + ".part";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        error = "cannot write " + temp;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can first show up here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadFnt(const std::string& path, FntFile& fnt, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    // One byte more than expected, so an oversized file is noticed: it reads as 1549 however long
    // it is.
    std::vector<uint8_t> bytes(kFntFileSize + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (got != kFntFileSize) {
        error = path + ": " + std::to_string(got) + " bytes, expected " +
                std::to_string(kFntFileSize);
        return false;
    }
    fnt.pageSize = static_cast<int32_t>(GetU32(&bytes[0]));
    fnt.lineHeight = static_cast<int32_t>(GetU32(&bytes[4]));
    fnt.padding = static_cast<int32_t>(GetU32(&bytes[8]));
    for (int i = 0; i < kGlyphCount; ++i) {
        // Record i starts at 12 + 16 * i, so 'A', index 33, is at byte 540.
        const uint8_t* p = &bytes[12 + i * 16];
        fnt.glyphs[i] = {BitsFloat(GetU32(p)), BitsFloat(GetU32(p + 4)),
                         BitsFloat(GetU32(p + 8)), BitsFloat(GetU32(p + 12))};
    }
    return true;
}
