// The display engine: the 800 x 600 16-bit picture, its surfaces, colour
// conversion through the gamma table, text and frames on surfaces, presenting
// frames, the software cursor and restoring after re-activation.
//
// The picture the player sees is PrimarySurface. Frames are composed on
// BackSurface and presented with PresentFrame (a flip). Whatever shows the
// picture (the platform window) registers a present handler and is told
// whenever PrimarySurface has changed.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(4, "display");

#include "engine/Colors.h"
#include "engine/DirectText.h"
#include "engine/Drawing.h"
#include "engine/Surface.h"

#include <cstdint>
#include <functional>
#include <string>

namespace glimmerock::engine {

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

// The display's own surfaces, as made before they are put in place.
struct DisplaySurfaceSet {
    SurfacePtr primary, back, compose, snapshot, next, cursor, cursorSave;
};

// The display's state, owned by the Engine (see TheDisplay).
struct DisplayState {
    // ---- Surfaces (all live for the whole run once the display has started) ----
    SurfacePtr PrimarySurface;     // what the player sees; the cursor is drawn on it
    SurfacePtr BackSurface;        // where each frame is composed before a flip
    SurfacePtr ComposeSurface;     // the current mode's background
    SurfacePtr SnapshotSurface;    // copy of the old screen for a transition
    SurfacePtr NextScreenSurface;  // the new screen for a transition
    SurfacePtr CursorSurface;      // 64 x 64, the current cursor picture
    SurfacePtr CursorSaveSurface;  // 64 x 64, the screen pixels under the cursor
    SurfacePtr CursorPictures[10]; // 1..9, "Mouse\mouse<n>.bmp"; empty slots stay null
    SurfacePtr HandSurface;        // "Mouse\hand.bmp" or null
    // The display has started: cursor moves are drawn and shown at once.
    bool EngineRunning = false;
    // PrepareDisplay has run and its surfaces wait for StartDisplay.
    bool isPrepared = false;
    DisplaySurfaceSet prepared;

    // ---- Cursor and frame state ----
    bool CursorShown = false;     // the software cursor is drawn
    int CursorPictureIndex = 1;   // last picture copied into CursorSurface (1 at start)
    int CursorX = 0, CursorY = 0; // pointer position in screen coordinates
    uint32_t FrameCounter = 0;    // frames presented since the display started
    uint32_t PicturesShown = 0;   // pictures handed to the window
    uint32_t FrameCounterStart = 0;

    // ---- Handed down from above ----
    std::function<void(bool immediate)> present; // SetPresentHandler
    std::function<bool()> wantsHand;             // SetHandCursorQuery

    // Where the cursor was drawn (and its saved pixels belong).
    bool cursorDrawn = false;
    SurfaceRect savedScreen, savedPicture;
};

// The display of the Engine that is alive.
DisplayState& TheDisplay();

// ---- Surfaces and drawing ----

// ---- Presenting and the cursor ----
// Called after PrimarySurface changed; `immediate` asks for the picture to be
// shown before returning (transitions, which take in no window messages).
void SetPresentHandler(std::function<void(bool immediate)> handler);
void NotifyPresent(bool immediate);

// Asked whenever the cursor is drawn: true while the pointer rests where the
// hand cursor belongs (the mode stack installs it; without one, the arrow).
void SetHandCursorQuery(std::function<bool()> wantsHand);

// Flips BackSurface onto PrimarySurface and draws the cursor.
void PresentFrame();

// The cursor's rectangles for a pointer position: on the screen and in the
// 48 x 48 picture, both cut where the screen rectangle passes an edge.
void CursorRects(int x, int y, SurfaceRect& screen, SurfaceRect& picture);
void DrawCursor();
void EraseCursor();
void MoveCursor(int x, int y);
void SetCursorPicture(int n);

// Restores lost surfaces: up to five attempts 50 ms apart for each; false
// when one stays lost. (The mode stack's RestoreSurfaces also redraws.)
bool RestoreDisplaySurfaces();

// ---- Start ----
// Resets the drawing state to its start values (module start).
void InitDisplayDefaults();
// Everything the display starts with that needs no window: loads the fonts,
// picks the pixel format, makes the surfaces (kept aside in `prepared`) and
// loads the cursor pictures. Touches nothing the window reads, so it may
// run on a loading thread while the window is being made.
void PrepareDisplay();
// Prepares the display unless that was done, puts its surfaces in place and
// clears the screen. The window must exist and be registered as the present
// handler first; the start mode is entered after this.
void StartDisplay();
// Marks the display as running once the start mode is on the screen:
// cursor moves are drawn at once, the frame counter starts.
void DisplayRunning();
// Creates the 800 x 600 surfaces and the cursor surfaces without starting a
// mode; StartDisplay does this too. Used where no window exists.
void CreateDisplaySurfaces();

} // namespace glimmerock::engine
