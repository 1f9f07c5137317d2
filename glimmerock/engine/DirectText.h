// The engine's own fonts, drawn straight into locked pixel memory of 1, 2 or
// 4 bytes per pixel: up to 10 bitmap fonts with four-colour glyphs (".fnt"
// files) and up to 20 anti-aliased fonts with 16-level glyphs (package data).
//
// Bitmap font file (".fnt"):
//   12  cell width W (at most 16)   13 height H   15 bytes per glyph G
//   16  224 character widths (codes 32..255)     240 224 glyphs of G bytes
//   A glyph row r starts at byte r * (W / 4); pixel k is bits 2k..2k+1 of the
//   row read as a little-endian 32-bit value: 0 transparent, 1..3 colour 1..3.
// Anti-aliased font data:
//   0   glyph number per character code (bytes 20, 21, 24..27 hold H, W, G)
//   256 224 character widths           480 glyphs by number, G bytes each
//   A glyph has H rows of W / 2 bytes; 4 bits per pixel, left pixel low.
//
// Callers point the engine at their pixels with SetTextTarget before drawing;
// the pointer is only used while they hold the memory.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(3, "resources");

#include "engine/Surface.h"

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

namespace glimmerock::engine {

// The state of this module, owned by a Content object (Content.h).
struct FontState;
std::shared_ptr<FontState> MakeFontState();

constexpr int MaxBitmapFonts = 10;
constexpr int MaxAAFonts = 20;

// Empties the font tables and restores the defaults (spacing 1, no target).
void ResetFontEngine();

// Loads a bitmap font from a game file, starting at byte `offset`. The font
// gets the next number and becomes current. Returns false (nothing changes)
// when 10 fonts are loaded or the file is missing or too short.
bool LoadBitmapFont(const std::string& fileName, size_t offset = 0);
bool LoadBitmapFontFromBytes(const std::vector<uint8_t>& bytes, size_t offset = 0);
int BitmapFontCount();

// Registers anti-aliased font data (taken over by the engine) and makes it
// current. Returns false when 20 are registered or the data is shorter than
// its fixed tables.
bool RegisterAAFont(std::vector<uint8_t> data);
int AAFontCount();

// Selects bitmap font n (1..count); other values change nothing.
void SelectFont(int n);
int CurrentFont();
// Selects anti-aliased font n; numbers that are not registered select none.
void SelectAAFont(int n);

// The target memory; the clip rectangle becomes the whole target. pitch is
// in bytes and may be negative (bottom-up bitmaps).
void SetTextTarget(void* pixels, int width, int height, int bytesPerPixel, int pitch);
void SetTextClip(int minX, int minY, int maxX, int maxY);
void SetTextSpacing(int n);
int TextSpacing();

// Colours 1..3 of bitmap-font pixels, in the target's format.
void SetFontColor(int n, uint32_t value);
uint32_t FontColor(int n);
// Colour 0xRRGGBB of anti-aliased text.
void SetAAColor(uint32_t rgb);

// H of the current bitmap font (0 when none).
int FontHeight();
// Width of the last character plus, for each other, its width plus spacing.
int TextWidth(const std::string& text);
int AATextWidth(const std::string& text);

// Bitmap-font text with its left edge at x and top at y.
void DrawBitmapText(int x, int y, const std::string& text);
void DrawCentredText(int x, int y, const std::string& text);
// Anti-aliased text; the target must have 4 bytes per pixel.
void DrawAAText(int x, int y, const std::string& text);

// ---- Text on surfaces ----
// Bitmap-font text (current colours of the font engine, spacing 0).
void DrawFontText(Surface& surface, int x, int y, bool centred, const std::string& text, int font);
// Bitmap-font text with a soft dark halo.
void DrawGlowText(Surface& target, int x, int y, const std::string& text, int font);

} // namespace glimmerock::engine
