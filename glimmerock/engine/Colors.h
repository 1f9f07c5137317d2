// Colours of the 16-bit picture: the pixel format the surfaces are made in,
// the gamma table the game's colours go through, and conversions between
// 0xRRGGBB colours and pixels.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(2, "pixels");

#include "engine/PixelFormat.h"
#include "engine/Surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace glimmerock::engine {

// What fills, frames and text with the system's fonts draw with (Drawing.h).
struct Pen {
    uint32_t CurrentColor = 0xFFFFFF;         // FillSurface: the pixel value; DrawGdiText/DrawFrame: 0xRRGGBB
    uint32_t BackColor = 0;                   // DrawGdiText background 0xRRGGBB; 0 means transparent
    std::string FontFace = "Times new roman"; // DrawGdiText typeface
    int FontWeight = 400;                     // DrawGdiText weight, 400 normal, 700 bold
};

// The state of this layer: the pixel format, the gamma table and the pen.
// Owned by a Content object; made here, where its parts are known.
struct PixelState;
std::shared_ptr<PixelState> MakePixelState();

// The pen of the Content alive.
Pen& ThePen();

// Colour to pixel through a gamma table, for loops over whole pictures: the
// format and the table in use are read once, when it is made.
class PixelConverter {
public:
    PixelConverter(PixelFormat format, const std::array<uint8_t, 256>& gamma) : format_(format), gamma_(&gamma) {}
    uint16_t operator()(int r, int g, int b) const
    {
        return format_.FromRgb((*gamma_)[r & 0xFF], (*gamma_)[g & 0xFF], (*gamma_)[b & 0xFF]);
    }

private:
    PixelFormat format_;
    const std::array<uint8_t, 256>* gamma_;
};
// The converter RGBToPixel uses, valid while the Content lives.
PixelConverter CurrentPixelConverter();

// The pixel format of the surfaces being made: chosen from the display's
// colour masks by SelectPixelFormat; 5-6-5 unless changed.
PixelFormat CurrentPixelFormat();
// True when the format in use is 5-6-5, false for 5-5-5.
bool DisplayIs565();
// Picks 5-6-5 when (green mask + blue mask + 1) / (blue mask + 1) is 64.
void SelectPixelFormat(uint32_t greenMask, uint32_t blueMask);

// Builds the gamma table for the setting g (0 = identity). Entries 0..23 are
// the identity; entry i >= 24 is 255 * (i/255 + 0.0001)^(1 + g/20), rounded.
void BuildGammaTable(int g);
// Reads the setting from the first line of "inf\gamma.inf" (0 when absent)
// and builds the table.
void InitColors();
uint8_t Gamma(int channel);

// 16-bit pixel for a colour, each channel through the gamma table.
uint16_t RGBToPixel(int red, int green, int blue);
// 16-bit pixel for a colour without gamma (the conversion the platform does
// when it copies 24-bit pictures and draws text).
uint16_t RGBToPixelRaw(int red, int green, int blue);
// The 8-bit channels of a pixel (top bits repeated into the low bits).
void PixelToRGB(uint16_t pixel, int& red, int& green, int& blue);
// Each channel reduced by amount/8 of its range (amount/4 for 6-bit green).
uint16_t Darken(uint16_t pixel, int amount);

// New surfaces in the pixel format in use, all pixels black.
SurfacePtr CreateSystemSurface(int width, int height);
SurfacePtr CreateCursorSurface(int width, int height);

} // namespace glimmerock::engine
