/*
 * Screens live on a stack, and the top one turns mouse and key input into button actions and text
 * edits. A frame is built in steps: DrawBackground fills the compose surface, DrawControls copies
 * that to the back surface and adds resting buttons and input fields, the hovered button is drawn
 * on top, and PresentFrame shows the result. Load reads pictures and button rectangles from the
 * mode's folder; Activate calls it on first use and then plays the entry transition. The state
 * shared between modes sits in TheModes(). The stack functions set EnteredByPush and PreviousMode
 * before they call Activate, because activation reads both.
 */
#include "engine/Modes.h"

#include "engine/EngineParts.h"
#include "engine/Pictures.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"
#include "engine/VirtualKeys.h"

#include <algorithm>

namespace glimmerock::engine {

// The code relies on NoEngine not returning, since the pointer is dereferenced right after the
// test.
ModeState& TheModes()
{
    if (!Parts().modes)
        NoEngine("mode stack");
    return *Parts().modes;
}

namespace {

std::string ModeFile(const tmode& m, const std::string& file)
{
    return "modes\\" + m.Name + "\\" + file;
}
std::string SizeFile(const std::string& modeName)
{
    return "Modes\\" + modeName + "\\size.inf";
}

bool ShiftHeld()
{
    return (GetKeyState(vk::Shift) & KeyStateDown) != 0;
}
// A lock key counts as on when it is toggled and not held at the moment.
bool LockOn(int key)
{
    return GetKeyState(key) == KeyStateToggled;
}

// "buttons.inf": the count, then x y width height hot key transparency for
// each button; at most MaxButtons are read. A missing file means no buttons.
struct ButtonsFile {
    // Keeps the count as the file states it, even above MaxButtons, so that Load can log the
    // surplus.
    int declared = 0;
    std::vector<std::array<int, 6>> buttons;
    std::string problem; // the message a malformed file stops the program with
};

// On a malformed line the buttons read so far stay in the result and problem is set, so callers
// must test problem before using the list. A count of zero or less gives no buttons and no
// problem.
ButtonsFile ReadButtonsFile(const std::string& infName)
{
    ButtonsFile file;
    const auto lines = ReadGameTextLines(infName);
    if (!lines)
        return file;
    size_t next = 0;
    std::vector<int> v;
    // Skips lines holding only blanks or tabs, then consumes one line that must yield count
    // integers. Running out of lines is a problem too, so an existing but empty file is an error
    // while a missing one is not.
    auto parseNext = [&](size_t count) {
        while (next < lines->size() && (*lines)[next].find_first_not_of(" \t") == std::string::npos)
            ++next;
        if (next >= lines->size()) {
            file.problem = "Unexpected end of file " + infName;
            return false;
        }
        return TryParseIntegers((*lines)[next++], count, infName, v, file.problem);
    };
    if (!parseNext(1))
        return file;
    file.declared = v[0];
    for (int n = 1; n <= std::min(file.declared, MaxButtons); ++n) {
        if (!parseNext(6))
            return file;
        file.buttons.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    return file;
}

// "size.inf": the window's width and height on its first line.
std::string ReadSizeFile(const std::string& sizeName, int& width, int& height)
{
    const auto lines = ReadGameTextLines(sizeName);
    if (!lines || lines->empty())
        return "File not found: " + sizeName;
    std::vector<int> v;
    std::string problem;
    // Only the very first line counts; blank lines are not skipped as they are in buttons.inf. On
    // failure width and height keep the caller's values.
    if (!TryParseIntegers((*lines)[0], 2, sizeName, v, problem))
        return problem;
    width = v[0];
    height = v[1];
    return std::string();
}

} // namespace

void SetKeyStateHandler(std::function<short(int)> handler)
{
    TheModes().keyState = std::move(handler);
}
short GetKeyState(int key)
{
    // Without a handler every key reads as up and untoggled, so letters come out in lower case and
    // the numeric keypad types nothing.
    return TheModes().keyState ? TheModes().keyState(key) : 0;
}

tmode::tmode(std::string name) : Name(std::move(name)) {}

// Button positions are relative to the mode, so X and Y are added, and both edges are inclusive:
// with X = 100, a button at 10 that is 20 wide covers 110 to 129. Where buttons overlap, the
// lowest index wins.
int tmode::ButtonAt(int x, int y) const
{
    for (int i = 1; i <= std::min(ButtonCount, MaxButtons); ++i) {
        const tbutton& b = Buttons[i];
        if (b.Visible && b.X + X <= x && x <= b.X + X + b.Width - 1 && b.Y + Y <= y && y <= b.Y + Y + b.Height - 1)
            return i;
    }
    return 0;
}

int tmode::InputAt(int x, int y) const
{
    for (int i = 1; i <= std::min(InputCount, MaxInputs); ++i) {
        const tinputfield& f = Inputs[i];
        // Fields are in screen coordinates, so unlike buttons they do not move with the mode's X
        // and Y.
        if (f.X <= x && x <= f.X + f.Width - 1 && f.Y <= y && y <= f.Y + f.Height - 1)
            return i;
    }
    return 0;
}

void tmode::MouseDown(int button, int x, int y)
{
    if (button == 2)
        return;
    const int c = ButtonAt(x, y);
    if (const int f = InputAt(x, y))
        FocusedInput = f;
    // A press only shows the pressed picture; the action waits for the release. A click that
    // merely changes the focused field draws nothing here, and the caret moves with the next
    // redraw.
    if (c != 0 && TheDisplay().BackSurface) {
        DrawControls();
        DrawButton(Buttons[c].PressedImage, *TheDisplay().BackSurface, c);
        PresentFrame();
    }
}

void tmode::MouseUp(int button, int x, int y)
{
    if (button == 2)
        return;
    const int f = ButtonAt(x, y);
    if (const int i = InputAt(x, y))
        FocusedInput = i;
    if (f != 0) {
        if (TheDisplay().BackSurface) {
            DrawControls();
            DrawButton(Buttons[f].HoverImage, *TheDisplay().BackSurface, f);
            PresentFrame();
        }
        // Fires last because an override may switch modes, and a frame presented after that would
        // put this mode over the new one.
        ButtonAction(f);
    }
}

void tmode::MouseMove(int x, int y)
{
    // Recorded before any early return, because a full Redraw finds the hovered button again from
    // this position.
    TheModes().LastPointerX = x;
    TheModes().LastPointerY = y;
    const int i = ButtonAt(x, y);
    if (i == HoverButton)
        return;
    // Set before the DrawingAllowed test: EnterWithTransition turns drawing off and calls this
    // method just to learn which button lies under the cursor. DrawControls also needs the new
    // value, as it leaves that button out.
    HoverButton = i;
    if (!TheModes().DrawingAllowed || !TheDisplay().BackSurface)
        return;
    DrawControls();
    if (HoverButton != 0)
        DrawButton(TheModes().LeftDown ? Buttons[HoverButton].PressedImage : Buttons[HoverButton].HoverImage,
                   *TheDisplay().BackSurface, HoverButton);
    PresentFrame();
}

void tmode::KeyDown(int key)
{
    // Hot keys come before text entry, so a letter that is the hot key of a visible button never
    // reaches an input field.
    for (int i = 1; i <= std::min(ButtonCount, MaxButtons); ++i) {
        const tbutton& b = Buttons[i];
        if (b.Visible && b.HotKey != 0 && b.HotKey == key) {
            ButtonAction(i);
            return;
        }
    }
    if (InputCount == 0)
        return;
    if (FocusedInput < 1 || FocusedInput > std::min(InputCount, MaxInputs))
        FocusedInput = 1;
    tinputfield& f = Inputs[FocusedInput];
    if (key == vk::Back) {
        if (!f.Text.empty())
            f.Text.pop_back();
        // The first key after activation finds Edited false, so Backspace then wipes a prefilled
        // text whole; later it removes one character.
        if (!Edited)
            f.Text.clear();
    } else if (key == vk::Tab || (key == vk::Return && !f.EnterEnds)) {
        // Wraps from the last field to the first: with three fields, 1, 2, 3 and then 1 again.
        FocusedInput = FocusedInput >= std::min(InputCount, MaxInputs) ? 1 : FocusedInput + 1;
    } else if (key == vk::Escape || key == vk::Return) {
        ButtonAction(0);
        return;
    } else if (key == vk::Space) {
        f.Text += ' ';
    } else if (key >= '0' && key <= '9') {
        f.Text += static_cast<char>(key);
    } else if (key >= 'A' && key <= 'Z') {
        const bool shift = ShiftHeld();
        const bool caps = LockOn(vk::Capital);
        // Shift and Caps Lock cancel each other: neither or both give lower case, exactly one
        // gives upper case.
        const bool lower = shift == caps;
        f.Text += static_cast<char>(lower ? key - 'A' + 'a' : key);
    } else if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) {
        if (LockOn(vk::NumLock))
            f.Text += static_cast<char>('0' + key - vk::Numpad0);
    }
    // The field that was edited may not be the focused one any more.
    if (int(f.Text.size()) > std::max(0, f.MaxLength))
        f.Text.resize(size_t(std::max(0, f.MaxLength)));
    Edited = true;
    Redraw(true);
}

void tmode::KeyUp(int) {}

void tmode::ButtonAction(int) {}

void tmode::Idle()
{
    if (InputCount <= 0)
        return;
    static const char carets[3] = {'-', '\\', '/'};
    // Each caret character lasts 300 ms and the cycle 900 ms: at clock 700, 700 / 300 is 2, which
    // picks the slash.
    TheModes().CaretChar = carets[(NowMs() / 300) % 3];
    Redraw(true);
}

// The wait ends exactly when Idle would pick the next caret character. At clock 700 it is 300 -
// 100 = 200 ms; on an exact step it is the full 300, so it is never 0 while there are fields.
int tmode::IdleWaitMs()
{
    if (InputCount <= 0)
        return -1;
    // The caret changes on every 300 ms step of the clock.
    return int(300 - NowMs() % 300);
}

void tmode::Activate()
{
    // Starts the activation with no button held, so a hovered button is drawn with its hover
    // picture and not the pressed one.
    TheModes().LeftDown = false;
    TheModes().RightDown = false;
    TheModes().PressSeen = false;
    // An override that needs to know about a load ahead has to read this flag before calling the
    // base Activate.
    LoadedAhead = false;
    if (!Loaded)
        Load();
    ThePen().CurrentColor = 0;
    HoverButton = 0;
    Edited = false;
    if (InputCount > 0)
        FocusedInput = 1;
    EnterWithTransition();
}

void tmode::EnterWithTransition()
{
    if (!TheDisplay().BackSurface || !TheDisplay().NextScreenSurface)
        return;
    DrawBackground();
    // Sends DrawControls to the next-screen surface, so the new screen is composed out of sight.
    // It must be null again before normal redraws, which belong on the back surface.
    TheModes().frameTarget = TheDisplay().NextScreenSurface.get();
    DrawControls();
    KeepAlive();
    // With drawing off, MouseMove updates the pointer position and HoverButton without presenting
    // a half-prepared frame.
    TheModes().DrawingAllowed = false;
    MouseMove(TheDisplay().CursorX, TheDisplay().CursorY);
    TheModes().DrawingAllowed = true;
    if (HoverButton > 0)
        DrawButton(Buttons[HoverButton].HoverImage, *TheDisplay().NextScreenSurface, HoverButton);
    TheModes().frameTarget = nullptr;
    // The snapshot keeps what is on the screen now, as the picture the transition starts from.
    CopySurface(*TheDisplay().SnapshotSurface, 0, 0, *TheDisplay().PrimarySurface);
    int kind, ms;
    EntryTransition(TheModes().PreviousMode, kind, ms);
    RunTransition(kind, ms);
}

// The mode's own name is tested first, so NagScreen gets kind 8 even when it follows Init. A null
// from is treated like any mode other than Init: kind 1 for 300 ms.
void tmode::EntryTransition(const tmode* from, int& kind, int& ms) const
{
    if (Name == "NagScreen") {
        kind = 8;
        ms = 500;
    } else if (Name == "Init") {
        kind = 7;
        ms = 500;
    } else if (!from || from->Name != "Init") {
        kind = 1;
        ms = 300;
    } else {
        kind = 9;
        ms = 500;
    }
}

Surface& tmode::FrameTarget() const
{
    // Callers must have checked that BackSurface exists, as DrawControls does, because it is
    // dereferenced when no entrance is being prepared.
    return TheModes().frameTarget ? *TheModes().frameTarget : *TheDisplay().BackSurface;
}

void tmode::DrawBackground()
{
    if (TheDisplay().ComposeSurface && Background)
        CopySurface(*TheDisplay().ComposeSurface, 0, 0, *Background);
}

// Copying the compose surface first wipes the previous frame's buttons and text. The shared pen's
// colour and font are left changed when there are fields, so later drawing must set its own.
void tmode::DrawControls()
{
    if (!TheDisplay().BackSurface || !TheDisplay().ComposeSurface)
        return;
    Surface& back = FrameTarget();
    CopySurface(back, 0, 0, *TheDisplay().ComposeSurface);
    for (int i = 1; i <= std::min(ButtonCount, MaxButtons); ++i)
        if (i != HoverButton && Buttons[i].IdleImage)
            DrawButton(Buttons[i].IdleImage, back, i);
    for (int i = 1; i <= std::min(InputCount, MaxInputs); ++i) {
        const tinputfield& f = Inputs[i];
        FillRectPixels(back, {f.X, f.Y, f.X + f.Width, f.Y + f.Height}, 0);
        ThePen().CurrentColor = 0x969696;
        // DrawFrame takes the height before the width.
        DrawFrame(back, f.X + 1, f.Y + 1, f.Height - 2, f.Width - 2);
        ThePen().CurrentColor = 0x646464;
        DrawFrame(back, f.X, f.Y, f.Height, f.Width);
        ThePen().FontFace = f.FontName;
        ThePen().FontWeight = 400;
        ThePen().CurrentColor = f.TextColor;
        // The caret is added to a copy, so it never becomes part of the stored text or counts
        // against MaxLength.
        std::string text = f.Text;
        if (i == FocusedInput)
            text += TheModes().CaretChar;
        // A long name stays inside its box instead of running over the buttons.
        DrawGdiTextClipped(back, f.X + f.TextDX, f.Y + f.TextDY, text, f.FontHeight,
                           {f.X + 2, f.Y + 2, f.X + f.Width - 2, f.Y + f.Height - 2});
    }
}

void tmode::Load()
{
    LogLine(Name + " loading");
    // A load ahead on the loading thread leaves the restore to the next load
    // on the main thread.
    if (TheModes().LoadRestorePending && OnMainThread())
        RestoreSurfaces();
    // Set after the restore above, which redraws the current mode if it is Loaded; on a first load
    // this mode has no pictures to draw yet.
    Loaded = true;
    Background = LoadImage(ModeFile(*this, "Image"));
    // Fields do not come from a file, so a descendant that has any must set InputCount after this
    // base Load.
    InputCount = 0;
    FocusedInput = 0;
    const std::string infName = ModeFile(*this, "buttons.inf");
    const ButtonsFile file = ReadButtonsFile(infName);
    if (!file.problem.empty())
        FatalStop(file.problem);
    if (file.declared > MaxButtons)
        LogLine(infName + " names " + std::to_string(file.declared) + " buttons; the first " +
                std::to_string(MaxButtons) + " are used");
    ButtonCount = 0;
    for (int n = 1; n <= int(file.buttons.size()); ++n) {
        const auto& v = file.buttons[size_t(n - 1)];
        tbutton& b = Buttons[n];
        const std::string num = std::to_string(n);
        b.HoverImage = LoadImage(ModeFile(*this, "but" + num));
        b.X = v[0];
        b.Y = v[1];
        b.Width = v[2];
        b.Height = v[3];
        b.HotKey = v[4];
        b.Visible = true;
        const std::string idle = ModeFile(*this, "defbut" + num);
        b.IdleImage = ResourceExists(idle) ? LoadImage(idle) : nullptr;
        const std::string pressed = ModeFile(*this, "prbut" + num);
        // Without a pressed picture the button shares the hover surface, so pressing it changes
        // nothing visible.
        b.PressedImage = ResourceExists(pressed) ? LoadImage(pressed) : b.HoverImage;
        b.Shown = b.Visible;
        b.ColorKeyed = v[5] != 0;
        for (SurfacePtr* s : {&b.HoverImage, &b.IdleImage, &b.PressedImage})
            if (*s && b.ColorKeyed)
                (*s)->ColorKeyed = true;
        b.HandCursor = false;
        // Raised only once the button is complete, so hit tests and drawing never count one that
        // is half set up.
        ButtonCount = n;
    }
}

// Follows the same order and rules as Load, with the idle and pressed pictures optional, and has
// to change together with it.
std::string tmode::CheckFiles(PictureCheck& pictures) const
{
    if (std::string p = pictures.Check(ModeFile(*this, "Image")); !p.empty())
        return p;
    const ButtonsFile file = ReadButtonsFile(ModeFile(*this, "buttons.inf"));
    if (!file.problem.empty())
        return file.problem;
    for (size_t n = 1; n <= file.buttons.size(); ++n) {
        const std::string num = std::to_string(n);
        if (std::string p = pictures.Check(ModeFile(*this, "but" + num)); !p.empty())
            return p;
        for (const char* optional : {"defbut", "prbut"}) {
            const std::string name = ModeFile(*this, optional + num);
            if (ResourceExists(name))
                if (std::string p = pictures.Check(name); !p.empty())
                    return p;
        }
    }
    return std::string();
}

void tmode::ReleaseSurfaces()
{
    Background.reset();
    // A surface that also serves as the pressed picture stays alive through PressedImage.
    for (int i = 1; i <= MaxButtons; ++i)
        Buttons[i].HoverImage.reset();
}

void tmode::DrawButton(const SurfacePtr& picture, Surface& target, int i)
{
    // Accepting a null picture lets callers pass a button's pictures without testing whether they
    // were loaded.
    if (i < 1 || i > MaxButtons || !picture)
        return;
    const tbutton& b = Buttons[i];
    if (b.Visible)
        CopySurface(target, b.X + X, b.Y + Y, *picture, nullptr, b.ColorKeyed);
}

void tmode::Redraw(bool full)
{
    if (!TheModes().DrawingAllowed || !TheDisplay().BackSurface)
        return;
    // A partial redraw reuses the compose surface, so it is enough only while the background is
    // unchanged.
    if (full)
        DrawBackground();
    DrawControls();
    if (full)
        HoverButton = ButtonAt(TheModes().LastPointerX, TheModes().LastPointerY);
    if (HoverButton != 0)
        DrawButton(TheModes().LeftDown ? Buttons[HoverButton].PressedImage : Buttons[HoverButton].HoverImage,
                   *TheDisplay().BackSurface, HoverButton);
    PresentFrame();
}

// ---- Windowed modes ----

tWindowedMode::tWindowedMode(std::string name) : tmode(std::move(name)) {}

void tWindowedMode::Load()
{
    Shadow = true;
    X = 0;
    Y = 0;
    tmode::Load();
    int w = 0, h = 0;
    if (std::string problem = ReadSizeFile(SizeFile(Name), w, h); !problem.empty())
        FatalStop(problem);
    Width = std::clamp(w, 0, ScreenWidth);
    Height = std::clamp(h, 0, ScreenHeight);
    // Centred across, and 50 pixels above the middle but never off the top. On an 800 x 600 screen
    // a 400 x 300 window lands at (200, 100); one 560 high would get 20 - 50 = -30 and is held at
    // 0.
    X = (ScreenWidth - Width) / 2;
    Y = std::max(0, (ScreenHeight - Height) / 2 - 50);
    Backdrop = CreateSystemSurface(ScreenWidth, ScreenHeight);
}

std::string tWindowedMode::CheckFiles(PictureCheck& pictures) const
{
    if (std::string p = tmode::CheckFiles(pictures); !p.empty())
        return p;
    int w = 0, h = 0;
    return ReadSizeFile(SizeFile(Name), w, h);
}

// The right strip is 8 pixels wide and the bottom strip 6 high, both offset from the window's
// corner. They must not overlap, or shared pixels would be darkened twice: for x = 200 and w = 400
// the bottom covers columns 207 to 599 and the right 600 to 607. Pixels outside the surface are
// skipped, as a window may fill the screen.
void DarkenShadow(Surface& s, int x, int y, int w, int h)
{
    auto darken = [&](int x0, int x1, int y0, int y1) {
        for (int yy = y0; yy <= y1; ++yy) {
            if (yy < 0 || yy >= s.Height())
                continue;
            for (int xx = x0; xx <= x1; ++xx)
                if (xx >= 0 && xx < s.Width())
                    s.SetPixel(xx, yy, Darken(s.PixelAt(xx, yy), 56));
        }
    };
    darken(x + w, x + w + 7, y + 5, y + h + 5);
    darken(x + 7, x + w - 1, y + h, y + h + 5);
}

void tWindowedMode::Activate()
{
    // Must come first, since Load creates Backdrop and sets the window's position and size used
    // below.
    if (!Loaded)
        Load();
    if (Backdrop) {
        // Only a fresh entry captures the screen. On a return by pop the screen still shows the
        // mode that is closing, so the earlier backdrop is kept, with its shadow darkened just
        // once.
        if (TheModes().EnteredByPush && TheDisplay().PrimarySurface) {
            CopySurface(*Backdrop, 0, 0, *TheDisplay().PrimarySurface);
            // The cursor drawn on the screen is not part of the picture behind.
            if (TheDisplay().CursorShown && TheDisplay().CursorSaveSurface) {
                SurfaceRect screen, pic;
                CursorRects(TheDisplay().CursorX, TheDisplay().CursorY, screen, pic);
                // Puts the saved pixels from under the cursor back over its image in the copy.
                CopySurface(*Backdrop, screen.left, screen.top, *TheDisplay().CursorSaveSurface, &pic);
            }
            if (Shadow)
                DarkenShadow(*Backdrop, X, Y, Width, Height);
        }
        if (Background) {
            SurfaceRect r{0, 0, Width, Height};
            CopySurface(*Backdrop, X, Y, *Background, &r);
        }
    }
    // Runs last because the entry transition calls DrawBackground, which copies the finished
    // Backdrop.
    tmode::Activate();
}

// Backdrop already holds the window's own background, so one copy gives the whole picture.
void tWindowedMode::DrawBackground()
{
    if (TheDisplay().ComposeSurface && Backdrop)
        CopySurface(*TheDisplay().ComposeSurface, 0, 0, *Backdrop);
}

// ---- The mode stack ----

void RestoreSurfaces()
{
    // On failure the pending flags stay set, so the restore is still marked as due.
    if (!RestoreDisplaySurfaces())
        return;
    tmode* m = CurrentMode();
    // LoadRestorePending permits an immediate redraw even with input disabled. A mode that is not
    // loaded yet is never drawn; the redraw is left pending instead.
    if ((TheModes().InputEnabled || TheModes().LoadRestorePending) && m && m->Loaded)
        m->Redraw(true);
    else
        TheModes().RedrawPending = true;
    TheModes().LoadRestorePending = false;
    TheModes().RestorePending = false;
}

void InitModes()
{
    // The hand cursor shows while the pointer rests on a button that asks for it.
    SetHandCursorQuery([] {
        // Looks up the current mode at each query, so it stays right as the stack changes. The
        // range test keeps out index 0, which means no button.
        const tmode* m = CurrentMode();
        return m && m->HoverButton >= 1 && m->HoverButton <= MaxButtons && m->Buttons[m->HoverButton].HandCursor;
    });
    TheModes().stack.fill(nullptr);
    TheModes().depth = 0;
    TheModes().CaretChar = '-';
    TheModes().PreviousMode = nullptr;
    TheModes().DrawingAllowed = true;
    TheModes().EnteredByPush = false;
    TheModes().LastPointerX = TheModes().LastPointerY = 0;
}

tmode* CurrentMode()
{
    // Slot 0 is unused, so depth is also the index of the top mode.
    return TheModes().depth > 0 ? TheModes().stack[TheModes().depth] : nullptr;
}
int ModeDepth()
{
    return TheModes().depth;
}

// The stack holds plain pointers and deletes nothing, so a mode must outlive its stay on it.
// PreviousMode is taken before depth grows, while the old mode is still the top.
void PushMode(tmode* mode)
{
    if (TheModes().depth >= MaxModeDepth)
        FatalStop("Mode stack overflow");
    TheModes().EnteredByPush = true;
    TheModes().PreviousMode = CurrentMode();
    ++TheModes().depth;
    TheModes().stack[TheModes().depth] = mode;
    mode->Activate();
}

void SetOnlyMode(tmode* mode)
{
    TheModes().EnteredByPush = true;
    TheModes().PreviousMode = CurrentMode();
    // Modes deeper in the stack are dropped without any call to them, and a later pop ends the
    // program.
    TheModes().depth = 1;
    TheModes().stack[1] = mode;
    mode->Activate();
}

void PopMode()
{
    TheModes().EnteredByPush = false;
    // Here the previous mode is the one being closed; the mode below is activated again, with
    // EnteredByPush false to tell it that this is a return.
    TheModes().PreviousMode = CurrentMode();
    if (TheModes().depth > 0)
        --TheModes().depth;
    if (TheModes().depth > 0) {
        TheModes().stack[TheModes().depth]->Activate();
        return;
    }
    // The last mode has gone: fade to black and end.
    ThePen().CurrentColor = 0;
    if (TheDisplay().BackSurface && TheDisplay().NextScreenSurface && TheDisplay().SnapshotSurface &&
        TheDisplay().PrimarySurface) {
        FillSurface(*TheDisplay().BackSurface);
        FillSurface(*TheDisplay().NextScreenSurface);
        CopySurface(*TheDisplay().SnapshotSurface, 0, 0, *TheDisplay().PrimarySurface);
        RunTransition(8, 500);
        // Leaves both surfaces filled with the pen's colour, set to black above, once the
        // transition is over.
        FillSurface(*TheDisplay().BackSurface);
        FillSurface(*TheDisplay().PrimarySurface);
        NotifyPresent(true);
    }
    FatalStop();
}

} // namespace glimmerock::engine
