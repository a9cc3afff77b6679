// The game's .fnt glyph table: 12 header bytes the game skips, then 96 records of four
// little-endian floats (u0, v0, u1, v1) for characters 32..127, v growing down the page.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int kFirstChar = 32;
constexpr int kGlyphCount = 96;
constexpr size_t kFntFileSize = 12 + kGlyphCount * 16;

struct GlyphRecord {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct FntFile {
    // The game ignores these; they record how the page was made, for whoever reads the file.
    int32_t pageSize = 0;
    int32_t lineHeight = 0;  // page pixels
    int32_t padding = 0;     // page pixels
    std::array<GlyphRecord, kGlyphCount> glyphs{};
};

bool WriteFnt(const std::string& path, const FntFile& fnt, std::string& error);
// Fails on a file of any other size.
bool ReadFnt(const std::string& path, FntFile& fnt, std::string& error);
