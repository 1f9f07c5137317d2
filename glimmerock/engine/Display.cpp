#include "engine/Display.h"

#include "engine/DirectText.h"
#include "engine/Modes.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Pump.h"
#include "engine/Runtime.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

uint32_t CurrentColor = 0xFFFFFF;
uint32_t BackColor = 0;
std::string FontFace = "Times new roman";
int FontWeight = 400;
bool CursorShown = false;
int CursorPictureIndex = 1;
int CursorX = 0, CursorY = 0;
uint32_t FrameCounter = 0;
uint32_t FrameCounterStart = 0;

namespace {

bool g_is565 = true;
uint8_t g_gamma[256];
bool g_gammaReady = false;
std::function<void(bool)> g_present;

constexpr int CursorSize = 48;
constexpr int CursorHotX = 16;
constexpr int CursorHotY = 16;

// Where the cursor was drawn (and its saved pixels belong).
bool g_cursorDrawn = false;
SurfaceRect g_savedScreen, g_savedPicture;

void EnsureGamma()
{
    if (!g_gammaReady)
        BuildGammaTable(0);
}

// The system font standing in for a typeface the game names.
QString SystemFace(const std::string& face)
{
    const std::string f = LowerAscii(face);
    if (f.find("times") != std::string::npos || f.find("serif") != std::string::npos
        || f.find("georgia") != std::string::npos || f.find("roman") != std::string::npos)
        return QStringLiteral("DejaVu Serif");
    if (f.find("courier") != std::string::npos || f.find("mono") != std::string::npos
        || f.find("console") != std::string::npos)
        return QStringLiteral("DejaVu Sans Mono");
    return QStringLiteral("DejaVu Sans");
}

QColor ToQColor(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

} // namespace

bool DisplayIs565() { return g_is565; }

void SelectPixelFormat(uint32_t greenMask, uint32_t blueMask)
{
    g_is565 = blueMask + 1 != 0 && (greenMask + blueMask + 1) / (blueMask + 1) == 64;
}

void BuildGammaTable(int g)
{
    for (int i = 0; i < 256; ++i) {
        if (i < 24) {
            g_gamma[i] = static_cast<uint8_t>(i);
            continue;
        }
        const double v = 255.0 * std::pow(i / 255.0 + 0.0001, 1.0 + g / 20.0);
        const long r = std::lrint(std::min(v, 1e9));
        g_gamma[i] = static_cast<uint8_t>(r & 0xFF);
    }
    g_gammaReady = true;
}

void InitColors()
{
    int g = 0;
    if (auto lines = ReadGameTextLines("inf\\gamma.inf"); lines && !lines->empty())
        g = ParseIntegers((*lines)[0], 1, "inf\\gamma.inf")[0];
    BuildGammaTable(g);
}

uint8_t Gamma(int channel)
{
    EnsureGamma();
    return g_gamma[channel & 0xFF];
}

uint16_t RGBToPixelRaw(int r, int g, int b)
{
    r &= 0xFF; g &= 0xFF; b &= 0xFF;
    if (g_is565)
        return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

uint16_t RGBToPixel(int r, int g, int b)
{
    EnsureGamma();
    return RGBToPixelRaw(g_gamma[r & 0xFF], g_gamma[g & 0xFF], g_gamma[b & 0xFF]);
}

void PixelToRGB(uint16_t p, int& r, int& g, int& b)
{
    int r5, g6, b5;
    if (g_is565) {
        r5 = (p >> 11) & 31; g6 = (p >> 5) & 63; b5 = p & 31;
        g = (g6 << 2) | (g6 >> 4);
    } else {
        r5 = (p >> 10) & 31; const int g5 = (p >> 5) & 31; b5 = p & 31;
        g = (g5 << 3) | (g5 >> 2);
    }
    r = (r5 << 3) | (r5 >> 2);
    b = (b5 << 3) | (b5 >> 2);
}

uint16_t Darken(uint16_t p, int amount)
{
    const int d5 = amount / 8;
    if (g_is565) {
        const int r = std::max(0, ((p >> 11) & 31) - d5);
        const int g = std::max(0, ((p >> 5) & 63) - amount / 4);
        const int b = std::max(0, (p & 31) - d5);
        return static_cast<uint16_t>((r << 11) | (g << 5) | b);
    }
    const int r = std::max(0, ((p >> 10) & 31) - d5);
    const int g = std::max(0, ((p >> 5) & 31) - d5);
    const int b = std::max(0, (p & 31) - d5);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

SurfacePtr CreateSystemSurface(int width, int height) { return std::make_shared<Surface>(width, height); }
SurfacePtr CreateCursorSurface(int width, int height) { return std::make_shared<Surface>(width, height); }

void FillSurface(Surface& s) { FillPixels(s, static_cast<uint16_t>(CurrentColor)); }

void DrawFrame(Surface& s, int x, int y, int height, int width)
{
    if (width <= 0 || height <= 0)
        return;
    const uint16_t p = RGBToPixelRaw((CurrentColor >> 16) & 0xFF, (CurrentColor >> 8) & 0xFF, CurrentColor & 0xFF);
    FillRectPixels(s, {x, y, x + width, y + 1}, p);
    FillRectPixels(s, {x, y + height - 1, x + width, y + height}, p);
    FillRectPixels(s, {x, y, x + 1, y + height}, p);
    FillRectPixels(s, {x + width - 1, y, x + width, y + height}, p);
}

namespace {

void DrawGdiTextIn(Surface& s, int x, int y, bool centred, const std::string& text, int height, const SurfaceRect* clip)
{
    QPainter painter(&s.Image());
    if (clip)
        painter.setClipRect(QRect(clip->left, clip->top, clip->Width(), clip->Height()));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(SystemFace(FontFace));
    // The height is the character cell; the em size is about four fifths of it.
    font.setPixelSize(std::max(1, height * 4 / 5));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(FontWeight, 100, 900)));
    painter.setFont(font);
    const QString str = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const QRect rect = centred ? QRect(x - 400, y, 800, 150) : QRect(x, y, 800, 150);
    const int flags = (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
    if (BackColor != 0) {
        const QRect used = painter.boundingRect(rect, flags, str);
        painter.fillRect(used, ToQColor(BackColor));
    }
    painter.setPen(ToQColor(CurrentColor));
    painter.drawText(rect, flags, str);
}

} // namespace

void DrawGdiText(Surface& s, int x, int y, bool centred, const std::string& text, int height)
{
    DrawGdiTextIn(s, x, y, centred, text, height, nullptr);
}

void DrawGdiTextClipped(Surface& s, int x, int y, const std::string& text, int height, SurfaceRect clip)
{
    DrawGdiTextIn(s, x, y, false, text, height, &clip);
}

void DrawFontText(Surface& s, int x, int y, bool centred, const std::string& text, int font)
{
    uint8_t* bits = s.Lock();
    SelectFont(font);
    SetTextTarget(bits, s.Width(), s.Height(), 2, s.Pitch());
    SetTextSpacing(0);
    if (centred)
        DrawCentredText(x, y, text);
    else
        DrawBitmapText(x, y, text);
    s.Unlock();
}

void DrawGlowText(Surface& target, int x, int y, const std::string& text, int font)
{
    SelectFont(font);
    const int w = TextWidth(text);
    const int h = FontHeight();
    if (w <= 0 || h <= 0)
        return;
    Surface textSurface(w, h);
    uint8_t* bits = textSurface.Lock();
    SetTextTarget(bits, w, h, 2, textSurface.Pitch());
    DrawBitmapText(0, 0, text);
    textSurface.Unlock();
    textSurface.ColorKeyed = true;

    const int mw = w + 8, mh = h + 8;
    std::vector<int> mask(size_t(mw) * mh, 0);
    auto at = [&](int r, int c) -> int& { return mask[size_t(r) * mw + c]; };
    for (int pass = 0; pass < 5; ++pass) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (textSurface.PixelAt(c, r) != 0)
                    at(r + 4, c + 4) = 32;
        for (int r = 1; r <= h + 6; ++r)
            for (int c = 1; c <= w + 6; ++c)
                if (at(r, c) < 32)
                    at(r, c) = (at(r, c - 1) + at(r, c + 1) + at(r - 1, c) + at(r + 1, c)) / 4;
    }
    const int glowR = 8, glowB = 8, glowG = g_is565 ? 16 : 8;
    target.Lock();
    for (int r = 1; r <= h + 6; ++r) {
        const int ty = y + r - 4;
        if (ty < 0 || ty >= target.Height())
            continue;
        for (int c = 1; c <= w + 6; ++c) {
            const int v = at(r, c);
            const int tx = x + c - 4;
            if (v <= 3 || v >= 32 || tx < 0 || tx >= target.Width())
                continue;
            const int st = std::min(v, 25);
            const uint16_t p = target.PixelAt(tx, ty);
            int pr, pg, pb;
            if (g_is565) {
                pr = (p >> 11) & 31; pg = (p >> 5) & 63; pb = p & 31;
            } else {
                pr = (p >> 10) & 31; pg = (p >> 5) & 31; pb = p & 31;
            }
            pr = (glowR * st + (32 - st) * pr) / 32;
            pg = (glowG * st + (32 - st) * pg) / 32;
            pb = (glowB * st + (32 - st) * pb) / 32;
            target.SetPixel(tx, ty, static_cast<uint16_t>(g_is565 ? (pr << 11) | (pg << 5) | pb
                                                                  : (pr << 10) | (pg << 5) | pb));
        }
    }
    target.Unlock();
    CopySurface(target, x, y, textSurface, nullptr, true);
}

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
    if (HandSurface) {
        if (tmode* m = CurrentMode(); m && m->HoverButton >= 1 && m->HoverButton <= MaxButtons
                                      && m->Buttons[m->HoverButton].HandCursor)
            picture = HandSurface.get();
    }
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

void RestoreSurfaces()
{
    if (!RestoreOne(PrimarySurface.get(), false))
        return;
    if (!RestoreOne(CursorSurface.get(), true))
        return;
    if (!RestoreOne(CursorSaveSurface.get(), false))
        return;
    tmode* m = CurrentMode();
    if ((InputEnabled || LoadRestorePending) && m && m->Loaded)
        m->Redraw(true);
    else
        RedrawPending = true;
    LoadRestorePending = false;
    RestorePending = false;
}

void InitDisplayDefaults()
{
    CurrentColor = 0xFFFFFF;
    BackColor = 0;
    FontFace = "Times new roman";
    FontWeight = 400;
    CursorShown = false;
    CursorPictureIndex = 1;
    CursorX = CursorY = 0;
    FrameCounter = 0;
    g_cursorDrawn = false;
    InputEnabled = false;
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

void StartDisplay(tmode* startMode)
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

    if (startMode)
        SetOnlyMode(startMode);
    EngineRunning = true;
    InputEnabled = true;
    FrameCounter = 0;
    FrameCounterStart = NowMs() - 1;
}

} // namespace glimmerock::engine
