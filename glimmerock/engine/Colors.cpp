#include "engine/Colors.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>

namespace glimmerock::engine {

namespace {

PixelFormat g_format = PixelFormat::Rgb565();
uint8_t g_gamma[256];
bool g_gammaReady = false;

void EnsureGamma()
{
    if (!g_gammaReady)
        BuildGammaTable(0);
}
} // namespace

PixelFormat CurrentPixelFormat() { return g_format; }

bool DisplayIs565() { return g_format.Is565(); }

void SelectPixelFormat(uint32_t greenMask, uint32_t blueMask)
{
    g_format = PixelFormat::FromMasks(greenMask, blueMask);
}

void BuildGammaTable(int g)
{
    for (int i = 0; i < 256; ++i) {
        if (i < 24) {
            g_gamma[i] = static_cast<uint8_t>(i);
            continue;
        }
        const double v = 255.0 * std::pow(i / 255.0 + 0.0001, 1.0 + g / 20.0);
        const long r = std::lrint(std::min(v, 1e9));
        g_gamma[i] = static_cast<uint8_t>(r & 0xFF);
    }
    g_gammaReady = true;
}

void InitColors()
{
    int g = 0;
    if (auto lines = ReadGameTextLines("inf\\gamma.inf"); lines && !lines->empty())
        g = ParseIntegers((*lines)[0], 1, "inf\\gamma.inf")[0];
    BuildGammaTable(g);
}

uint8_t Gamma(int channel)
{
    EnsureGamma();
    return g_gamma[channel & 0xFF];
}

uint16_t RGBToPixelRaw(int r, int g, int b) { return g_format.FromRgb(r, g, b); }

uint16_t RGBToPixel(int r, int g, int b)
{
    EnsureGamma();
    return RGBToPixelRaw(g_gamma[r & 0xFF], g_gamma[g & 0xFF], g_gamma[b & 0xFF]);
}

void PixelToRGB(uint16_t p, int& r, int& g, int& b) { g_format.ToRgb(p, r, g, b); }

uint16_t Darken(uint16_t p, int amount) { return g_format.Darken(p, amount); }

SurfacePtr CreateSystemSurface(int width, int height) { return std::make_shared<Surface>(width, height, g_format); }
SurfacePtr CreateCursorSurface(int width, int height) { return std::make_shared<Surface>(width, height, g_format); }

} // namespace glimmerock::engine
