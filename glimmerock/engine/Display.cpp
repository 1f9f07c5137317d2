/*
 * Keeps the picture the player sees, flips composed frames onto it and draws a software cursor
 * over it, all on one shared DisplayState. The pixels under the cursor are saved before it is
 * drawn and put back before it moves, so erasing has to come before a change of position or
 * picture. Start-up runs in steps: PrepareDisplay makes the surfaces aside, StartDisplay moves
 * them into place, and DisplayRunning lets cursor moves reach the screen.
 */
#include "engine/Display.h"

#include "engine/DirectText.h"
#include "engine/EngineParts.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace glimmerock::engine {

DisplayState& TheDisplay()
{
    if (!Parts().display)
        NoEngine("display");
    return *Parts().display;
}

namespace {

constexpr int CursorSize = 48;
constexpr int CursorHotX = 16;
constexpr int CursorHotY = 16;

} // namespace

void SetHandCursorQuery(std::function<bool()> wantsHand)
{
    TheDisplay().wantsHand = std::move(wantsHand);
}

void SetPresentHandler(std::function<void(bool)> handler)
{
    TheDisplay().present = std::move(handler);
}

void NotifyPresent(bool immediate)
{
    ++TheDisplay().PicturesShown;
    if (TheDisplay().present)
        TheDisplay().present(immediate);
}

void PresentFrame()
{
    ++TheDisplay().FrameCounter;
    if (!TheDisplay().PrimarySurface || !TheDisplay().BackSurface)
        return;
    // The cursor's saved pixels belong to the picture being replaced.
    TheDisplay().cursorDrawn = false;
    TheDisplay().PrimarySurface->SwapPixels(*TheDisplay().BackSurface);
    DrawCursor();
    NotifyPresent(false);
}

// For x = 5 the left edge falls at -11, so the picture starts at its column 11 and 37 columns
// remain. For x = 790 the right edge falls at 822, leaving 48 - 22 = 26 columns. A pointer well
// outside leaves no area, which DrawCursor tests for.
void CursorRects(int x, int y, SurfaceRect& screen, SurfaceRect& picture)
{
    screen = {x - CursorHotX, y - CursorHotY, x - CursorHotX + CursorSize, y - CursorHotY + CursorSize};
    picture = {0, 0, CursorSize, CursorSize};
    if (screen.left < 0) {
        picture.left -= screen.left;
        screen.left = 0;
    }
    if (screen.top < 0) {
        picture.top -= screen.top;
        screen.top = 0;
    }
    if (screen.right > ScreenWidth) {
        picture.right -= screen.right - ScreenWidth;
        screen.right = ScreenWidth;
    }
    if (screen.bottom > ScreenHeight) {
        picture.bottom -= screen.bottom - ScreenHeight;
        screen.bottom = ScreenHeight;
    }
}

// A cursor still on the screen must be erased first, or the save would take in the cursor itself.
// PresentFrame instead drops the old save, because the picture it belonged to is replaced.
void DrawCursor()
{
    if (!TheDisplay().CursorShown || !TheDisplay().PrimarySurface || !TheDisplay().CursorSaveSurface)
        return;
    SurfaceRect screen, pic;
    CursorRects(TheDisplay().CursorX, TheDisplay().CursorY, screen, pic);
    if (screen.Empty() || pic.Empty())
        return;
    CopySurface(*TheDisplay().CursorSaveSurface, pic.left, pic.top, *TheDisplay().PrimarySurface, &screen, false);
    // EraseCursor puts back exactly these rectangles, whatever CursorX and CursorY hold by then.
    TheDisplay().savedScreen = screen;
    TheDisplay().savedPicture = pic;
    TheDisplay().cursorDrawn = true;
    const Surface* picture = TheDisplay().CursorSurface.get();
    if (TheDisplay().HandSurface && TheDisplay().wantsHand && TheDisplay().wantsHand())
        picture = TheDisplay().HandSurface.get();
    if (picture)
        CopySurface(*TheDisplay().PrimarySurface, screen.left, screen.top, *picture, &pic, true);
}

// Does nothing while CursorShown is false, so erase before clearing that flag.
void EraseCursor()
{
    if (!TheDisplay().CursorShown || !TheDisplay().PrimarySurface || !TheDisplay().CursorSaveSurface ||
        !TheDisplay().cursorDrawn)
        return;
    CopySurface(*TheDisplay().PrimarySurface, TheDisplay().savedScreen.left, TheDisplay().savedScreen.top,
                *TheDisplay().CursorSaveSurface, &TheDisplay().savedPicture, false);
    TheDisplay().cursorDrawn = false;
}

void MoveCursor(int x, int y)
{
    // Until DisplayRunning only the position is recorded; the next DrawCursor uses it.
    if (TheDisplay().EngineRunning) {
        EraseCursor();
        TheDisplay().CursorX = x;
        TheDisplay().CursorY = y;
        DrawCursor();
        NotifyPresent(false);
    } else {
        TheDisplay().CursorX = x;
        TheDisplay().CursorY = y;
    }
}

void SetCursorPicture(int n)
{
    if (n < 1 || n > 9 || !TheDisplay().CursorPictures[n] || !TheDisplay().CursorSurface)
        return;
    EraseCursor();
    ThePen().CurrentColor = 0;
    // Clears the former picture, which would otherwise remain where the new one's keyed pixels are
    // not copied. The pen's colour stays 0 afterwards.
    FillSurface(*TheDisplay().CursorSurface);
    CopySurface(*TheDisplay().CursorSurface, 0, 0, *TheDisplay().CursorPictures[n], nullptr, true);
    TheDisplay().CursorPictureIndex = n;
    DrawCursor();
    NotifyPresent(false);
}

namespace {
// Restores one surface: up to five attempts 50 ms apart; false when it stays lost.
bool RestoreOne(Surface* s, bool resetCursor)
{
    if (!s || !s->IsLost())
        return true;
    // The wait comes before each attempt, the first included, so a lost surface costs at least 50
    // ms and 250 ms of waiting when it stays lost.
    for (int attempt = 0; attempt < 5; ++attempt) {
        EngineSleep(50);
        const bool ok = s->Restore();
        if (resetCursor)
            SetCursorPicture(TheDisplay().CursorPictureIndex);
        if (ok)
            return true;
    }
    return false;
}
} // namespace

// Stops at the first surface that stays lost; those after it are not tried.
bool RestoreDisplaySurfaces()
{
    return RestoreOne(TheDisplay().PrimarySurface.get(), false) && RestoreOne(TheDisplay().CursorSurface.get(), true) &&
           RestoreOne(TheDisplay().CursorSaveSurface.get(), false);
}

void InitDisplayDefaults()
{
    ResetPen();
    TheDisplay().CursorShown = false;
    TheDisplay().CursorPictureIndex = 1;
    TheDisplay().CursorX = TheDisplay().CursorY = 0;
    TheDisplay().FrameCounter = 0;
    TheDisplay().cursorDrawn = false;
}

namespace {

// The surfaces take the pixel format in use at this moment, so SelectPixelFormat has to come
// first.
DisplaySurfaceSet MakeSurfaceSet()
{
    DisplaySurfaceSet set;
    for (SurfacePtr* s : {&set.primary, &set.back, &set.compose, &set.snapshot, &set.next})
        *s = CreateSystemSurface(ScreenWidth, ScreenHeight);
    set.cursor = CreateCursorSurface(64, 64);
    set.cursor->ColorKeyed = true;
    set.cursorSave = CreateCursorSurface(64, 64);
    return set;
}

void InstallSurfaces(DisplaySurfaceSet set)
{
    DisplayState& d = TheDisplay();
    d.PrimarySurface = std::move(set.primary);
    d.BackSurface = std::move(set.back);
    d.ComposeSurface = std::move(set.compose);
    d.SnapshotSurface = std::move(set.snapshot);
    d.NextScreenSurface = std::move(set.next);
    d.CursorSurface = std::move(set.cursor);
    d.CursorSaveSurface = std::move(set.cursorSave);
    // The new save surface holds no screen pixels yet, so nothing may be put back from it.
    d.cursorDrawn = false;
}

} // namespace

void CreateDisplaySurfaces()
{
    InstallSurfaces(MakeSurfaceSet());
}

void PrepareDisplay()
{
    ClearSurfaceCache();
    // Loading order decides the numbers SelectFont takes: from an empty table these become 1 to 6.
    // A font that fails takes no number, so without font20 the third file would be number 2.
    static const char* const fonts[] = {"Fonts\\font16.fnt", "Fonts\\font20.fnt", "Fonts\\font10.fnt",
                                        "Fonts\\font12.fnt", "Fonts\\font14.fnt", "Fonts\\Decor.fnt"};
    for (const char* f : fonts)
        if (!LoadBitmapFont(f))
            LogLine(std::string("Font ") + f + " not loaded");
    if (OpenPackage("Fonts\\RFonts.dat", package_format::FontSeed)) {
        if (PackageEntryCount() >= 1)
            RegisterAAFont(ReadEntry(1));
        ClosePackage();
    } else {
        LogLine("Fonts\\RFonts.dat not loaded");
    }

    // Our surfaces are QImages in 5-6-5: green mask 0x7E0, blue mask 0x1F.
    SelectPixelFormat(0x7E0, 0x1F);
    // The masks above give (2016 + 31 + 1) / 32 = 64, which selects 5-6-5 before the surfaces are
    // made.
    DisplayState& d = TheDisplay();
    d.prepared = MakeSurfaceSet();
    // Written once now, so that their memory is in place before the first
    // frames need it: the system hands out fresh pages only as they are
    // first written, and that is slow enough to hold up the first picture.
    for (const SurfacePtr& s :
         {d.prepared.primary, d.prepared.back, d.prepared.compose, d.prepared.snapshot, d.prepared.next})
        FillPixels(*s, 0);
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "Mouse\\mouse" + std::to_string(n) + ".bmp";
        d.CursorPictures[n] = PlainFileExists(name) ? LoadImage(name) : nullptr;
        if (d.CursorPictures[n])
            d.CursorPictures[n]->ColorKeyed = true;
    }
    d.HandSurface = PlainFileExists("Mouse\\hand.bmp") ? LoadImage("Mouse\\hand.bmp") : nullptr;
    if (d.HandSurface)
        d.HandSurface->ColorKeyed = true;
    d.isPrepared = true;
}

void StartDisplay()
{
    if (!TheDisplay().isPrepared)
        PrepareDisplay();
    // Cleared so that another start prepares a fresh set, since this one is moved out and leaves
    // the prepared member empty.
    TheDisplay().isPrepared = false;
    InstallSurfaces(std::exchange(TheDisplay().prepared, DisplaySurfaceSet{}));
    ThePen().CurrentColor = 0;
    FillSurface(*TheDisplay().PrimarySurface);
}

void DisplayRunning()
{
    TheDisplay().EngineRunning = true;
    TheDisplay().FrameCounter = 0;
    // One millisecond back, so that time measured from here is at least 1 even within the same
    // millisecond.
    TheDisplay().FrameCounterStart = NowMs() - 1;
}

} // namespace glimmerock::engine
