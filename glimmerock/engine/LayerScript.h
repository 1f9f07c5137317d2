// Layer scripts: small text programs that compose a picture from other
// pictures, fills, recolouring and text. One line sets up one blit: tokens
// separated by blanks, KEY=value assignments and command words; a line with
// no "BLT" gets an implicit BLT at its end. "#" or ";" start a comment line.
//
// Keys: X/X1 Y/Y1 X2 Y2 (destination, inclusive), SX1 SY1 SX2 SY2 (source),
// WIDTH HEIGHT, SRC=picture, FILL=colour, TEXT (with "_" for blanks), SPACING,
// ALIGN=LEFT|RIGHT|CENTER|JUSTIFY, TEXTCOLOR=c1[,c2,c3], FONT (1..6 bitmap,
// 0 or less anti-aliased -n). Colours are decimal 0xRRGGBB values or hex
// digits ending in "H" (0FF8000H).
// Words: BLT DIRECT FLIPX FLIPY LINEAR NEAREST ALPHA TRANSPNONE TRANSPBLACK
// TRANSPALPHA SRCCOPY ADD SUB MODULATE CLIP SCALE TILE KERNING GRAYSCALE
// DUOTONE1.
//
// The source layer stays from one line to the next, and a line's implicit
// BLT runs after everything else on it, DIRECT included: a text line that
// should leave the canvas alone makes its source a black fill and its blit
// transparent ("FILL=0 TRANSPBLACK TEXT=Hello X=10 Y=10 DIRECT").
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(3, "resources");

#include "engine/Surface.h"

#include <memory>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace glimmerock::engine {

// The state of this module, owned by a Content object (Content.h).
struct LayerScriptState;
std::shared_ptr<LayerScriptState> MakeLayerScriptState();

// Where a script's SRC= pictures come from: the surface for a picture name
// (Pictures.h hands down the surface cache). It never returns null.
using LayerPictureSource = std::function<SurfacePtr(const std::string& name)>;

// Runs a script and returns its picture.
SurfacePtr RunLayerScript(const std::vector<uint8_t>& script, const std::string& name,
                          const LayerPictureSource& pictures);

// The script's lines as they are run: CR and LF runs end a line, and a last
// line of a single character without a line end is not read.
std::vector<std::string> LayerScriptLines(const std::vector<uint8_t>& script);

// A line's tokens: the runs between blanks, empty ones left out.
std::vector<std::string> LayerScriptTokens(const std::string& line);

// Parses a colour value of FILL or TEXTCOLOR.
uint32_t ParseLayerColor(const std::string& value);

// Largest canvas side a script may create (bigger sizes are cut to it).
void SetLayerCanvasLimit(int maxSide);

} // namespace glimmerock::engine
