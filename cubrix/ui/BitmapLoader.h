// Reads 24-bit uncompressed Windows bitmap files into RGB arrays for textures.
// Standard C++ only, so it can be fuzzed and tested without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cubrix_ui {

struct RgbImage {
    int width = 0;
    int height = 0;
    // width * height * 3 bytes, rows from the bottom of the picture up (the
    // order OpenGL expects for texture coordinate t = 0 at the bottom).
    std::vector<std::uint8_t> rgb;
};

// Largest side accepted; anything bigger is refused rather than allocated.
inline constexpr int MaxBitmapSide = 4096;

// Decodes a bitmap held in memory. Returns nothing for anything that is not a
// complete 24-bit uncompressed bitmap of a sane size; never reads out of bounds.
std::optional<RgbImage> decodeBitmap24(const std::uint8_t* data, std::size_t size);

// Reads and decodes a file; nothing when it cannot be opened or decoded.
std::optional<RgbImage> loadBitmap24(const std::string& path);

} // namespace cubrix_ui
