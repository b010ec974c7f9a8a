#pragma once
// Reads the pixels of the PNG pictures the asset generators write (8 bits per
// channel, RGB or RGBA, not interlaced), so tests can look at what is drawn.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, four bytes a pixel
    std::string error;          // empty when the picture was read

    uint8_t alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};

PngPixels readPng(const std::filesystem::path& file);
