/*
 * Converts colours to and from 16-bit pixels using one shared PixelState, which holds the pixel
 * format, the gamma table and the pen. MakePixelState() builds it, and the other functions reach
 * it through the engine's parts, so it must be installed there before they are called; otherwise
 * State() ends in NoEngine().
 */
#include "engine/Colors.h"

#include "engine/EngineParts.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>

namespace glimmerock::engine {

struct PixelState {
    PixelFormat format = PixelFormat::Rgb565();
    std::array<uint8_t, 256> gamma{};
    Pen pen;
};

namespace {

PixelState& State()
{
    PixelState* s = Parts().content.pixels;
    if (!s)
        NoEngine("pixel state");
    return *s;
}

// 255 * (i/255 + 0.0001)^(1 + g/20), rounded, above the identity's first 24 entries.
void FillGamma(std::array<uint8_t, 256>& table, int g)
{
    for (int i = 0; i < 256; ++i) {
        if (i < 24) {
            table[i] = static_cast<uint8_t>(i);
            continue;
        }
        // With g = 0 each entry rounds back to i; with g = 20 the exponent is 2 and entry 128
        // becomes 64.
        const double v = 255.0 * std::pow(i / 255.0 + 0.0001, 1.0 + g / 20.0);
        // A strongly negative g makes the power huge; the cap keeps the rounded value within a
        // 32-bit long.
        const long r = std::lrint(std::min(v, 1e9));
        table[i] = static_cast<uint8_t>(r & 0xFF);
    }
}

} // namespace

std::shared_ptr<PixelState> MakePixelState()
{
    auto state = std::make_shared<PixelState>();
    FillGamma(state->gamma, 0);
    return state;
}

Pen& ThePen()
{
    return State().pen;
}

PixelConverter CurrentPixelConverter()
{
    const PixelState& s = State();
    return PixelConverter(s.format, s.gamma);
}

PixelFormat CurrentPixelFormat()
{
    return State().format;
}

bool DisplayIs565()
{
    return State().format.Is565();
}

void SelectPixelFormat(uint32_t greenMask, uint32_t blueMask)
{
    State().format = PixelFormat::FromMasks(greenMask, blueMask);
}

void BuildGammaTable(int g)
{
    FillGamma(State().gamma, g);
}

void InitColors()
{
    // A missing or empty file leaves g at 0, which gives the identity table.
    int g = 0;
    if (auto lines = ReadGameTextLines("inf\\gamma.inf"); lines && !lines->empty())
        g = ParseIntegers((*lines)[0], 1, "inf\\gamma.inf")[0];
    BuildGammaTable(g);
}

uint8_t Gamma(int channel)
{
    return State().gamma[channel & 0xFF];
}

// Uses the format alone; RGBToPixel() also hands the gamma table to its converter.
uint16_t RGBToPixelRaw(int r, int g, int b)
{
    return State().format.FromRgb(r, g, b);
}

uint16_t RGBToPixel(int r, int g, int b)
{
    return CurrentPixelConverter()(r, g, b);
}

void PixelToRGB(uint16_t p, int& r, int& g, int& b)
{
    State().format.ToRgb(p, r, g, b);
}

uint16_t Darken(uint16_t p, int amount)
{
    return State().format.Darken(p, amount);
}

SurfacePtr CreateSystemSurface(int width, int height)
{
    return std::make_shared<Surface>(width, height, State().format);
}
SurfacePtr CreateCursorSurface(int width, int height)
{
    return std::make_shared<Surface>(width, height, State().format);
}

} // namespace glimmerock::engine
