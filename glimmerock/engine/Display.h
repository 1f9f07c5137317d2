// The display engine: the 800 x 600 16-bit picture, its surfaces, colour
// conversion through the gamma table, text and frames on surfaces, presenting
// frames, the software cursor and restoring after re-activation.
//
// The picture the player sees is PrimarySurface. Frames are composed on
// BackSurface and presented with PresentFrame (a flip). Whatever shows the
// picture (the platform window) registers a present handler and is told
// whenever PrimarySurface has changed.
#pragma once

#include "engine/Surface.h"

#include <cstdint>
#include <functional>
#include <string>

namespace glimmerock::engine {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// ---- Surfaces (all live for the whole run once the display has started) ----
extern SurfacePtr PrimarySurface;     // what the player sees; the cursor is drawn on it
extern SurfacePtr BackSurface;        // where each frame is composed before a flip
extern SurfacePtr ComposeSurface;     // the current mode's background
extern SurfacePtr SnapshotSurface;    // copy of the old screen for a transition
extern SurfacePtr NextScreenSurface;  // the new screen for a transition
extern SurfacePtr CursorSurface;      // 64 x 64, the current cursor picture
extern SurfacePtr CursorSaveSurface;  // 64 x 64, the screen pixels under the cursor
extern SurfacePtr CursorPictures[10]; // 1..9, "Mouse\mouse<n>.bmp"; empty slots stay null
extern SurfacePtr HandSurface;        // "Mouse\hand.bmp" or null

// ---- Drawing state ----
extern uint32_t CurrentColor;   // FillSurface: the pixel value; DrawGdiText/DrawFrame: 0xRRGGBB
extern uint32_t BackColor;      // DrawGdiText background 0xRRGGBB; 0 means transparent
extern std::string FontFace;    // DrawGdiText typeface, "Times new roman" at start
extern int FontWeight;          // DrawGdiText weight, 400 normal, 700 bold
extern bool CursorShown;        // the software cursor is drawn
extern int CursorPictureIndex;  // last picture copied into CursorSurface (1 at start)
extern int CursorX, CursorY;    // pointer position in screen coordinates
extern uint32_t FrameCounter;   // frames presented since the display started
extern uint32_t FrameCounterStart;

// ---- Pixel format and colours ----
// True when the display uses 5-6-5, false for 5-5-5. Chosen from the colour
// masks by SelectPixelFormat; 5-6-5 unless changed.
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

// ---- Surfaces and drawing ----
SurfacePtr CreateSystemSurface(int width, int height);
SurfacePtr CreateCursorSurface(int width, int height);
// Fills the whole surface with CurrentColor taken as a pixel value.
void FillSurface(Surface& surface);
// One-pixel outline in CurrentColor from (x, y) to (x+width-1, y+height-1).
void DrawFrame(Surface& surface, int x, int y, int height, int width);
// Text with the system's fonts: face FontFace, weight FontWeight, colour
// CurrentColor, background BackColor (0 transparent). Left-aligned in the
// rectangle (x, y)-(x+800, y+150), or centred in (x-400, y)-(x+400, y+150).
void DrawGdiText(Surface& surface, int x, int y, bool centred, const std::string& text, int height);
// The same, drawing nothing outside the clip rectangle (an input field's box).
void DrawGdiTextClipped(Surface& surface, int x, int y, const std::string& text, int height, SurfaceRect clip);
// Bitmap-font text (current colours of the font engine, spacing 0).
void DrawFontText(Surface& surface, int x, int y, bool centred, const std::string& text, int font);
// Bitmap-font text with a soft dark halo.
void DrawGlowText(Surface& target, int x, int y, const std::string& text, int font);

// ---- Presenting and the cursor ----
// Called after PrimarySurface changed; `immediate` asks for the picture to be
// shown before returning (transitions, which take in no window messages).
void SetPresentHandler(std::function<void(bool immediate)> handler);
void NotifyPresent(bool immediate);

// Flips BackSurface onto PrimarySurface and draws the cursor.
void PresentFrame();

// The cursor's rectangles for a pointer position: on the screen and in the
// 48 x 48 picture, both cut where the screen rectangle passes an edge.
void CursorRects(int x, int y, SurfaceRect& screen, SurfaceRect& picture);
void DrawCursor();
void EraseCursor();
void MoveCursor(int x, int y);
void SetCursorPicture(int n);

// Restores lost surfaces and redraws the current mode (after re-activation).
void RestoreSurfaces();

// ---- Start ----
// Resets the drawing state to its start values (module start).
void InitDisplayDefaults();
// Loads the fonts, creates the surfaces, cursor pictures and then enters the
// start mode with SetOnlyMode. The window must exist and be registered as the
// present handler first.
class tmode;
void StartDisplay(tmode* startMode);
// Creates the 800 x 600 surfaces and the cursor surfaces without starting a
// mode; StartDisplay does this too. Used where no window exists.
void CreateDisplaySurfaces();

} // namespace glimmerock::engine
