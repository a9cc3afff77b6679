// Straight-alpha RGBA PNG files for the font tools: written with fixed settings so the same
// pixels always give the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows top to bottom

    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
// Any PNG libpng can read, expanded to 8-bit RGBA.
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);
