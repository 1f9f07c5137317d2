// Screen modes: every screen is a tmode (or descendant) with a background,
// up to 32 buttons and up to 32 text input fields; modes live on a stack
// whose top receives the player's input.
//
// Mode operations run on the one thread, entered from the message pump with
// InputEnabled cleared, so an operation is never re-entered while it runs
// (RunModal opens a nested pump with input enabled for the window it shows).
//
// Files of a mode live in "Modes\<Name>\": "Image" (background), "buttons.inf"
// (button count, then x y width height hotkey transparent per button),
// "but<n>", "defbut<n>", "prbut<n>" (button pictures) and, for windowed
// modes, "size.inf" (width height).
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(5, "modes");

#include "engine/Display.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace glimmerock::engine {

class PictureCheck;

constexpr int MaxButtons = 32;
constexpr int MaxInputs = 32;
constexpr int MaxModeDepth = 1024;

struct tbutton {
    SurfacePtr HoverImage;   // shown while the pointer is over it ("but<n>")
    SurfacePtr IdleImage;    // shown otherwise ("defbut<n>"); null: not drawn at rest
    SurfacePtr PressedImage; // while the left button is held on it ("prbut<n>", else HoverImage)
    int X = 0, Y = 0;        // top-left, relative to the mode's X, Y
    int Width = 0, Height = 0;
    int HotKey = 0; // virtual-key code, 0 for none
    bool Shown = false;
    bool Visible = false;    // drawn, hit-tested, reacts to its hot key
    bool ColorKeyed = false; // black pixels of its pictures are transparent
    bool HandCursor = false; // the hand cursor shows while the pointer is over it
};

struct tinputfield {
    bool EnterEnds = false;                  // Enter triggers ButtonAction(0) instead of moving the focus
    int X = 0, Y = 0, Width = 0, Height = 0; // absolute screen coordinates
    int TextDX = 0, TextDY = 0;
    int FontHeight = 16;
    uint32_t TextColor = 0xFFFFFF; // 0xRRGGBB
    std::string FontName = "Arial";
    std::string Text;
    int MaxLength = 255;
};

class tmode {
public:
    // Create: X = Y = 0, 800 x 600, no buttons, not loaded.
    explicit tmode(std::string name = std::string());
    virtual ~tmode() = default;

    int X = 0, Y = 0;
    int Width = 800, Height = 600;
    std::string Name;
    SurfacePtr Background;
    std::array<tbutton, MaxButtons + 1> Buttons{};   // 1..32; [0] unused
    std::array<tinputfield, MaxInputs + 1> Inputs{}; // 1..32; [0] unused
    int ButtonCount = 0;
    int HoverButton = 0;
    int InputCount = 0;
    int FocusedInput = 0;
    bool Loaded = false;
    // Load ran ahead of the first activation (the engine loads the start
    // mode while the window is being made); a mode that loads again on every
    // activation takes that load for its first.
    bool LoadedAhead = false;
    bool Edited = false;

    // Called when a mouse button is pressed (1 left, 2 right) at screen (x, y).
    virtual void MouseDown(int button, int x, int y);
    // Called when a mouse button is released; a left release whose press came
    // before this mode was activated never arrives here.
    virtual void MouseUp(int button, int x, int y);
    // Called when the pointer moved; (x, y) is the cursor position.
    virtual void MouseMove(int x, int y);
    // Called for every key press with its virtual-key code.
    virtual void KeyDown(int key);
    // Called for every key release.
    virtual void KeyUp(int key);
    // Called when button `index` fires (0 = cancel: Escape, or Enter on an
    // input field that ends with Enter).
    virtual void ButtonAction(int index);
    // Called by the pump whenever nothing else waits, while the mode is current.
    virtual void Idle();
    // Called by the main loop before it waits for input: how many
    // milliseconds may pass before Idle has something to do (0: call it
    // again at once; -1: nothing until input arrives). The default wakes for
    // the input fields' caret and otherwise rests.
    virtual int IdleWaitMs();
    // Called when the mode becomes current (push, replace or return by pop).
    virtual void Activate();
    // Called by every full redraw: puts the background onto the compose surface.
    virtual void DrawBackground();
    // Called by every redraw: compose surface to back surface, idle buttons, input fields.
    virtual void DrawControls();
    // Called by the first Activate: loads the mode's pictures and "buttons.inf".
    virtual void Load();
    // Checks, without loading pictures, that Load will find everything it
    // needs: the message naming the first missing or damaged file, or empty.
    virtual std::string CheckFiles(PictureCheck& pictures) const;
    // Releases the background and the buttons' hover pictures.
    virtual void ReleaseSurfaces();
    // Called to draw one picture of button i onto target.
    virtual void DrawButton(const SurfacePtr& picture, Surface& target, int i);
    // Called on every visible change: redraws the mode and presents the frame.
    virtual void Redraw(bool full);
    // Called by Activate: draws the mode into the next-screen surface and runs
    // the transition that brings it onto the screen.
    virtual void EnterWithTransition();
    // Called by EnterWithTransition: the transition that brings this mode in
    // after `from` (null when nothing was shown): kind (see Transitions.h)
    // and duration. By default the start screen slides in, the nag screen
    // cross-dissolves, leaving the start screen sweeps, all else dissolves.
    virtual void EntryTransition(const tmode* from, int& kind, int& ms) const;
    // The surface DrawControls and DrawButton compose the frame on: the back
    // surface, or the next screen while the mode prepares its entrance.
    Surface& FrameTarget() const;

    // Index of the visible button hit by (x, y), 0 for none.
    int ButtonAt(int x, int y) const;
    // Index of the input field hit by (x, y), 0 for none.
    int InputAt(int x, int y) const;
};

// A dialog-like mode: a window of "size.inf" size over the picture it was
// opened on, with a drop shadow.
class tWindowedMode : public tmode {
public:
    explicit tWindowedMode(std::string name = std::string());

    SurfacePtr Backdrop; // 800 x 600: the screen behind the window
    bool Shadow = true;

    void Activate() override;
    void DrawBackground() override;
    void Load() override;
    // Also "size.inf".
    std::string CheckFiles(PictureCheck& pictures) const override;
};

// The mode framework's state, owned by the Engine (see TheModes).
struct ModeState {
    // ---- Engine flags ----
    // InputEnabled guards against re-entrancy: it is cleared while a dispatched
    // operation or idle tick runs, so nested pumps take in window events but
    // dispatch no queued input.
    bool InputEnabled = true;
    bool AppActive = true;
    bool RestorePending = false;
    // Deactivated before the display started. Set by window events while the
    // start screen may still be loading on its own thread, hence atomic.
    std::atomic<bool> LoadRestorePending = false;
    bool RedrawPending = false;
    bool LeftDown = false;
    bool RightDown = false;
    bool PressSeen = false;

    // ---- Mode framework state ----
    bool DrawingAllowed = true;
    bool EnteredByPush = false;
    int LastPointerX = 0, LastPointerY = 0;
    char CaretChar = '-';
    tmode* PreviousMode = nullptr;

    // ---- The stack and what was handed in ----
    std::array<tmode*, MaxModeDepth + 1> stack{}; // 1..depth
    int depth = 0;
    std::function<short(int key)> keyState; // SetKeyStateHandler
    // While a mode prepares its entrance, the surface it composes on.
    Surface* frameTarget = nullptr;
};

// The mode framework of the Engine that is alive.
ModeState& TheModes();

// Where the engine asks for the state of Shift, Caps Lock and Num Lock
// (KeyStateDown / KeyStateToggled bits). The platform installs one.
void SetKeyStateHandler(std::function<short(int key)> handler);
short GetKeyState(int key);

// ---- The mode stack ----
void InitModes(); // empties the stack, CaretChar := '-'
tmode* CurrentMode();
int ModeDepth();
void PushMode(tmode* mode);
void SetOnlyMode(tmode* mode);
// Pops the current mode; popping the last one ends the program (closing
// transition, then FatalStop without a message).
void PopMode();
// Restores lost surfaces and redraws the current mode (after re-activation);
// the redraw waits for the pump when input is disabled.
void RestoreSurfaces();

// Darkens the drop shadow of a w x h window at (x, y) into the surface.
void DarkenShadow(Surface& s, int x, int y, int w, int h);

} // namespace glimmerock::engine
