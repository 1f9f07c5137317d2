#include "engine/Display.h"

#include "engine/DirectText.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <vector>

namespace glimmerock::engine {

SurfacePtr PrimarySurface;
SurfacePtr BackSurface;
SurfacePtr ComposeSurface;
SurfacePtr SnapshotSurface;
SurfacePtr NextScreenSurface;
SurfacePtr CursorSurface;
SurfacePtr CursorSaveSurface;
SurfacePtr CursorPictures[10];
SurfacePtr HandSurface;
bool EngineRunning = false;

bool CursorShown = false;
int CursorPictureIndex = 1;
int CursorX = 0, CursorY = 0;
uint32_t FrameCounter = 0;
uint32_t FrameCounterStart = 0;

namespace {

std::function<void(bool)> g_present;
std::function<bool()> g_wantsHand;

constexpr int CursorSize = 48;
constexpr int CursorHotX = 16;
constexpr int CursorHotY = 16;

// Where the cursor was drawn (and its saved pixels belong).
bool g_cursorDrawn = false;
SurfaceRect g_savedScreen, g_savedPicture;



} // namespace






void SetHandCursorQuery(std::function<bool()> wantsHand) { g_wantsHand = std::move(wantsHand); }

void SetPresentHandler(std::function<void(bool)> handler) { g_present = std::move(handler); }

void NotifyPresent(bool immediate)
{
    if (g_present)
        g_present(immediate);
}

void PresentFrame()
{
    ++FrameCounter;
    if (!PrimarySurface || !BackSurface)
        return;
    // The cursor's saved pixels belong to the picture being replaced.
    g_cursorDrawn = false;
    PrimarySurface->SwapPixels(*BackSurface);
    DrawCursor();
    NotifyPresent(false);
}

void CursorRects(int x, int y, SurfaceRect& screen, SurfaceRect& picture)
{
    screen = {x - CursorHotX, y - CursorHotY, x - CursorHotX + CursorSize, y - CursorHotY + CursorSize};
    picture = {0, 0, CursorSize, CursorSize};
    if (screen.left < 0) { picture.left -= screen.left; screen.left = 0; }
    if (screen.top < 0) { picture.top -= screen.top; screen.top = 0; }
    if (screen.right > ScreenWidth) { picture.right -= screen.right - ScreenWidth; screen.right = ScreenWidth; }
    if (screen.bottom > ScreenHeight) { picture.bottom -= screen.bottom - ScreenHeight; screen.bottom = ScreenHeight; }
}

void DrawCursor()
{
    if (!CursorShown || !PrimarySurface || !CursorSaveSurface)
        return;
    SurfaceRect screen, pic;
    CursorRects(CursorX, CursorY, screen, pic);
    if (screen.Empty() || pic.Empty())
        return;
    CopySurface(*CursorSaveSurface, pic.left, pic.top, *PrimarySurface, &screen, false);
    g_savedScreen = screen;
    g_savedPicture = pic;
    g_cursorDrawn = true;
    const Surface* picture = CursorSurface.get();
    if (HandSurface && g_wantsHand && g_wantsHand())
        picture = HandSurface.get();
    if (picture)
        CopySurface(*PrimarySurface, screen.left, screen.top, *picture, &pic, true);
}

void EraseCursor()
{
    if (!CursorShown || !PrimarySurface || !CursorSaveSurface || !g_cursorDrawn)
        return;
    CopySurface(*PrimarySurface, g_savedScreen.left, g_savedScreen.top, *CursorSaveSurface, &g_savedPicture, false);
    g_cursorDrawn = false;
}

void MoveCursor(int x, int y)
{
    if (EngineRunning) {
        EraseCursor();
        CursorX = x;
        CursorY = y;
        DrawCursor();
        NotifyPresent(false);
    } else {
        CursorX = x;
        CursorY = y;
    }
}

void SetCursorPicture(int n)
{
    if (n < 1 || n > 9 || !CursorPictures[n] || !CursorSurface)
        return;
    EraseCursor();
    CurrentColor = 0;
    FillSurface(*CursorSurface);
    CopySurface(*CursorSurface, 0, 0, *CursorPictures[n], nullptr, true);
    CursorPictureIndex = n;
    DrawCursor();
    NotifyPresent(false);
}

namespace {
// Restores one surface: up to five attempts 50 ms apart; false when it stays lost.
bool RestoreOne(Surface* s, bool resetCursor)
{
    if (!s || !s->IsLost())
        return true;
    for (int attempt = 0; attempt < 5; ++attempt) {
        EngineSleep(50);
        const bool ok = s->Restore();
        if (resetCursor)
            SetCursorPicture(CursorPictureIndex);
        if (ok)
            return true;
    }
    return false;
}
} // namespace

bool RestoreDisplaySurfaces()
{
    return RestoreOne(PrimarySurface.get(), false) && RestoreOne(CursorSurface.get(), true)
           && RestoreOne(CursorSaveSurface.get(), false);
}

void InitDisplayDefaults()
{
    ResetPen();
    CursorShown = false;
    CursorPictureIndex = 1;
    CursorX = CursorY = 0;
    FrameCounter = 0;
    g_cursorDrawn = false;
}

void CreateDisplaySurfaces()
{
    PrimarySurface = CreateSystemSurface(ScreenWidth, ScreenHeight);
    BackSurface = CreateSystemSurface(ScreenWidth, ScreenHeight);
    ComposeSurface = CreateSystemSurface(ScreenWidth, ScreenHeight);
    SnapshotSurface = CreateSystemSurface(ScreenWidth, ScreenHeight);
    NextScreenSurface = CreateSystemSurface(ScreenWidth, ScreenHeight);
    CursorSurface = CreateCursorSurface(64, 64);
    CursorSurface->ColorKeyed = true;
    CursorSaveSurface = CreateCursorSurface(64, 64);
    g_cursorDrawn = false;
}

void StartDisplay()
{
    ClearSurfaceCache();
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
    CreateDisplaySurfaces();
    CurrentColor = 0;
    FillSurface(*PrimarySurface);

    for (int n = 1; n <= 9; ++n) {
        const std::string name = "Mouse\\mouse" + std::to_string(n) + ".bmp";
        CursorPictures[n] = PlainFileExists(name) ? LoadImage(name) : nullptr;
        if (CursorPictures[n])
            CursorPictures[n]->ColorKeyed = true;
    }
    HandSurface = PlainFileExists("Mouse\\hand.bmp") ? LoadImage("Mouse\\hand.bmp") : nullptr;
    if (HandSurface)
        HandSurface->ColorKeyed = true;

}

void DisplayRunning()
{
    EngineRunning = true;
    FrameCounter = 0;
    FrameCounterStart = NowMs() - 1;
}

} // namespace glimmerock::engine
