// The pen: the colour, background and typeface that fills, frames and text
// with the system's fonts draw with, and those drawing operations.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(2, "pixels");

#include "engine/Colors.h"
#include "engine/Surface.h"

#include <cstdint>
#include <string>

namespace glimmerock::engine {

// The pen is ThePen() (Colors.h): CurrentColor, BackColor, FontFace, FontWeight.

// Puts the pen back to its start values.
void ResetPen();

// Fills the whole surface with the pen's CurrentColor taken as a pixel value.
void FillSurface(Surface& surface);
// One-pixel outline in CurrentColor from (x, y) to (x+width-1, y+height-1).
void DrawFrame(Surface& surface, int x, int y, int height, int width);
// Text with the system's fonts: face FontFace, weight FontWeight, colour
// CurrentColor, background BackColor (0 transparent). Left-aligned in the
// rectangle (x, y)-(x+800, y+150), or centred in (x-400, y)-(x+400, y+150).
void DrawGdiText(Surface& surface, int x, int y, bool centred, const std::string& text, int height);
// The same, drawing nothing outside the clip rectangle (an input field's box).
void DrawGdiTextClipped(Surface& surface, int x, int y, const std::string& text, int height, SurfaceRect clip);

} // namespace glimmerock::engine
