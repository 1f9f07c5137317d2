// How a 16-bit pixel holds its colour: 5-6-5 (red 5, green 6, blue 5 bits)
// or 5-5-5 (the top bit unused). A plain value: every surface carries the
// format it was made in, and the code that packs or unpacks pixels asks
// the format instead of branching on the display's choice.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(2, "pixels");

#include <QImage>

#include <algorithm>
#include <cstdint>

namespace glimmerock::engine {

class PixelFormat {
public:
    constexpr PixelFormat() = default;
    static constexpr PixelFormat Rgb565() { return PixelFormat(true); }
    static constexpr PixelFormat Rgb555() { return PixelFormat(false); }
    // The format with these colour masks: 5-6-5 when
    // (green mask + blue mask + 1) / (blue mask + 1) is 64, else 5-5-5.
    static constexpr PixelFormat FromMasks(uint32_t greenMask, uint32_t blueMask)
    {
        return PixelFormat(blueMask + 1 != 0 && (greenMask + blueMask + 1) / (blueMask + 1) == 64);
    }

    constexpr bool Is565() const { return is565_; }
    constexpr int GreenBits() const { return is565_ ? 6 : 5; }
    constexpr int RedShift() const { return is565_ ? 11 : 10; }
    QImage::Format ImageFormat() const { return is565_ ? QImage::Format_RGB16 : QImage::Format_RGB555; }

    // Packs channels already reduced to the format's bits (red and blue 0..31,
    // green 0..63 or 0..31).
    constexpr uint16_t Pack(int r, int g, int b) const
    {
        return static_cast<uint16_t>((r << RedShift()) | (g << 5) | b);
    }
    // The reduced channels of a pixel.
    constexpr void Unpack(uint16_t p, int& r, int& g, int& b) const
    {
        r = (p >> RedShift()) & 31;
        g = (p >> 5) & (is565_ ? 63 : 31);
        b = p & 31;
    }
    // Packs 8-bit channels (low bits dropped).
    constexpr uint16_t FromRgb(int r, int g, int b) const
    {
        return Pack((r & 0xFF) >> 3, (g & 0xFF) >> (8 - GreenBits()), (b & 0xFF) >> 3);
    }
    // The 8-bit channels of a pixel, top bits repeated into the low bits.
    constexpr void ToRgb(uint16_t p, int& r, int& g, int& b) const
    {
        int r5 = 0, gx = 0, b5 = 0;
        Unpack(p, r5, gx, b5);
        r = (r5 << 3) | (r5 >> 2);
        g = is565_ ? (gx << 2) | (gx >> 4) : (gx << 3) | (gx >> 2);
        b = (b5 << 3) | (b5 >> 2);
    }
    // Each channel reduced by amount/8 of its range (amount/4 for 6-bit green).
    constexpr uint16_t Darken(uint16_t p, int amount) const
    {
        int r = 0, g = 0, b = 0;
        Unpack(p, r, g, b);
        const int d5 = amount / 8;
        return Pack(std::max(0, r - d5), std::max(0, g - (is565_ ? amount / 4 : d5)), std::max(0, b - d5));
    }

    constexpr bool operator==(const PixelFormat&) const = default;

private:
    constexpr explicit PixelFormat(bool is565) : is565_(is565) {}
    bool is565_ = true;
};

} // namespace glimmerock::engine
