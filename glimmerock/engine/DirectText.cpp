/*
 * Draws text by writing glyph pixels straight into memory the caller supplies, from two separate
 * font tables: four-colour bitmap fonts and 16-level blended ones. One FontState holds the tables,
 * selections, colours, spacing, target and clip, so a setting stays in force for later calls until
 * something changes it. A caller loads a font, sets the target, may then narrow the clip, and
 * draws. The string functions step through the characters and leave clipping to the glyph
 * functions.
 */
#include "engine/EngineParts.h"
#include "engine/DirectText.h"

#include "engine/Runtime.h"

#include <algorithm>
#include <cstring>

namespace glimmerock::engine {

namespace {

constexpr size_t FntHeaderSize = 240;
// 256 bytes of glyph numbers plus 224 widths; RegisterAAFont refuses shorter data, so the tables
// are read without further checks.
constexpr size_t AAGlyphBase = 480;

struct BitmapFont {
    int cellWidth = 0;  // W
    int height = 0;     // H
    int glyphBytes = 0; // G
    uint8_t widths[224] = {};
    std::vector<uint8_t> glyphs; // 224 * G bytes
};

struct Target {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, bpp = 0, pitch = 0;
};

} // namespace

// The loaded fonts, the text colours and the surface text is drawn on.
struct FontState {
    std::vector<BitmapFont> fonts;
    std::vector<std::vector<uint8_t>> aaFonts;
    // 0 means none, otherwise within 1..fonts.size(): SelectFont ignores other numbers and only
    // ResetFontEngine removes fonts. Users of the number therefore test just for values below 1.
    int currentFont = 0;
    // May hold a number with no font behind it, so CurrentAA checks it on each use.
    int currentAA = 0;
    int spacing = 1;
    uint32_t colors[4] = {0, 0xFFFFFFFF, 0, 0};
    uint32_t aaColor = 0xFFFFFF;
    Target target;
    int clipMinX = 0, clipMinY = 0, clipMaxX = 800, clipMaxY = 600;
};

std::shared_ptr<FontState> MakeFontState()
{
    return std::make_shared<FontState>();
}

namespace {

FontState& State()
{
    FontState* s = Parts().content.fonts;
    if (!s)
        NoEngine("font engine");
    return *s;
}

inline uint8_t* PixelAddr(const Target& t, int x, int y)
{
    return t.pixels + static_cast<ptrdiff_t>(y) * t.pitch + static_cast<ptrdiff_t>(x) * t.bpp;
}

inline void PutPixel(const Target& t, int x, int y, uint32_t value)
{
    uint8_t* p = PixelAddr(t, x, y);
    switch (t.bpp) {
    case 1: *p = static_cast<uint8_t>(value); break;
    case 2: {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
        break;
    }
    default: std::memcpy(p, &value, 4); break;
    }
}

// The effective clip: the clip rectangle within the target.
void EffectiveClip(int& minX, int& minY, int& maxX, int& maxY)
{
    // Min is inclusive and max exclusive; a clip wholly outside the target gives an empty range.
    minX = std::max(State().clipMinX, 0);
    minY = std::max(State().clipMinY, 0);
    maxX = std::min(State().clipMaxX, State().target.width);
    maxY = std::min(State().clipMaxY, State().target.height);
}

int CharWidth(const BitmapFont& f, unsigned char c)
{
    return c >= 32 ? f.widths[c - 32] : 0;
}

// Cuts the glyph to the clip by columns once, then by rows one at a time. With x = -3, a width of
// 8 and a clip starting at 0, skip is 3, w becomes 5, x becomes 0, and each row is shifted right
// by 6 bits before its first pixel is taken.
void DrawBitmapGlyph(const BitmapFont& f, unsigned char c, int x, int y)
{
    const FontState& state = State();
    if (c < 32 || !state.target.pixels)
        return;
    int minX, minY, maxX, maxY;
    EffectiveClip(minX, minY, maxX, maxY);
    // A row is at most one 32-bit value: 16 pixels.
    int w = std::min(CharWidth(f, c), 16);
    // Past this test skip stays below w, so the later shift by 2 * skip is at most 30, within a
    // 32-bit value.
    if (x + w <= minX || x > maxX - 1)
        return;
    int skip = 0;
    if (x < minX) {
        skip = minX - x;
        w -= skip;
        x = minX;
    }
    if (x + w > maxX)
        w = maxX - x;
    if (w <= 0)
        return;
    const size_t glyphStart = size_t(c - 32) * size_t(f.glyphBytes);
    const size_t rowBytes = size_t(f.cellWidth / 4);
    for (int r = 0; r < f.height; ++r) {
        const int ty = y + r;
        if (ty < minY || ty > maxY - 1)
            continue;
        const size_t at = glyphStart + size_t(r) * rowBytes;
        uint32_t row = 0;
        // Four bytes are gathered even for shorter rows: with W = 8 a row has 2 bytes and the
        // upper half belongs to the next row. Bytes past the end of the data count as transparent.
        for (size_t k = 0; k < 4; ++k)
            if (at + k < f.glyphs.size())
                row |= uint32_t(f.glyphs[at + k]) << (8 * k);
        row >>= 2 * skip;
        for (int k = 0; k < w; ++k, row >>= 2) {
            const uint32_t v = row & 3;
            if (v != 0)
                PutPixel(state.target, x + k, ty, state.colors[v]);
        }
    }
}

const std::vector<uint8_t>* CurrentAA()
{
    if (State().currentAA < 1 || State().currentAA > int(State().aaFonts.size()))
        return nullptr;
    return &State().aaFonts[State().currentAA - 1];
}

int AAHeight(const std::vector<uint8_t>& d)
{
    return d[20];
}
int AACell(const std::vector<uint8_t>& d)
{
    return d[21];
}
uint32_t AAGlyphBytes(const std::vector<uint8_t>& d)
{
    return d[24] | (d[25] << 8) | (d[26] << 16) | (uint32_t(d[27]) << 24);
}
int AACharWidth(const std::vector<uint8_t>& d, unsigned char c)
{
    return c >= 32 ? d[256 + c - 32] : 0;
}

// Rounds toward minus infinity, where plain division rounds toward zero: -17 gives -(32 / 16) =
// -2.
inline int FloorDiv16(int v)
{
    return v >= 0 ? v / 16 : -((-v + 15) / 16);
}

void DrawAAGlyph(const std::vector<uint8_t>& d, unsigned char c, int x, int y)
{
    const Target& target = State().target;
    // Codes below 32 must be refused before d[c] is read, since some of those slots hold H, W and
    // G.
    if (c < 32 || !target.pixels || target.bpp != 4)
        return;
    int minX, minY, maxX, maxY;
    EffectiveClip(minX, minY, maxX, maxY);
    const int H = AAHeight(d), W = AACell(d);
    if (x >= maxX || y >= maxY || x < minX - W || y < minY - H)
        return;
    // 64-bit offsets cannot wrap even for the largest G and glyph number, so the comparison with
    // d.size() is reliable.
    const uint64_t G = AAGlyphBytes(d);
    const uint64_t glyphStart = AAGlyphBase + uint64_t(d[c]) * G;
    const uint64_t rowBytes = uint64_t(W / 2);
    const int cw = AACharWidth(d, c);
    const uint32_t colour = State().aaColor;
    for (int r = 0; r < H; ++r) {
        const int ty = y + r;
        if (ty < minY || ty > maxY - 1)
            continue;
        for (int j = 0; j < cw; ++j) {
            const int tx = x + j;
            if (tx < minX || tx > maxX - 1)
                continue;
            const uint64_t at = glyphStart + uint64_t(r) * rowBytes + uint64_t(j / 2);
            if (at >= d.size())
                continue;
            const int a = (j & 1) ? (d[at] >> 4) : (d[at] & 15);
            if (a == 0)
                continue;
            uint8_t* p = PixelAddr(target, tx, ty);
            // Full coverage is copied, as the blend below would stop at 15/16 of the way.
            if (a == 15) {
                std::memcpy(p, &colour, 4);
                continue;
            }
            // Moves each byte a/16 of the way to the colour: from 255 to 0 with a = 8, -2040 / 16
            // floors to -128 and leaves 127.
            for (int k = 0; k < 4; ++k) {
                const int dv = p[k];
                const int cv = (colour >> (8 * k)) & 0xFF;
                p[k] = static_cast<uint8_t>(std::clamp(dv + FloorDiv16((cv - dv) * a), 0, 255));
            }
        }
    }
}

} // namespace

void ResetFontEngine()
{
    FontState& f = State();
    f.fonts.clear();
    f.aaFonts.clear();
    f.currentFont = 0;
    f.currentAA = 0;
    f.spacing = 1;
    f.target = Target{};
    f.clipMinX = 0;
    f.clipMinY = 0;
    f.clipMaxX = 800;
    f.clipMaxY = 600;
}

bool LoadBitmapFontFromBytes(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The offset is compared before it is subtracted, since the unsigned difference would wrap for
    // a larger offset.
    if (int(State().fonts.size()) >= MaxBitmapFonts || offset > bytes.size() || bytes.size() - offset < FntHeaderSize)
        return false;
    const uint8_t* h = bytes.data() + offset;
    BitmapFont f;
    f.cellWidth = h[12];
    f.height = h[13];
    f.glyphBytes = h[15];
    std::memcpy(f.widths, h + 16, 224);
    const size_t glyphTotal = size_t(224) * size_t(f.glyphBytes);
    if (bytes.size() - offset - FntHeaderSize < glyphTotal)
        return false;
    f.glyphs.assign(h + FntHeaderSize, h + FntHeaderSize + glyphTotal);
    // The space (code 32) becomes 2 pixels wider than the file says, for measuring and drawing
    // alike.
    f.widths[0] = static_cast<uint8_t>(f.widths[0] + 2);
    State().fonts.push_back(std::move(f));
    State().currentFont = int(State().fonts.size());
    return true;
}

bool LoadBitmapFont(const std::string& fileName, size_t offset)
{
    if (int(State().fonts.size()) >= MaxBitmapFonts)
        return false;
    auto data = ReadGameFile(fileName);
    if (!data)
        return false;
    return LoadBitmapFontFromBytes(*data, offset);
}

int BitmapFontCount()
{
    return int(State().fonts.size());
}

bool RegisterAAFont(std::vector<uint8_t> data)
{
    if (int(State().aaFonts.size()) >= MaxAAFonts || data.size() < AAGlyphBase)
        return false;
    State().aaFonts.push_back(std::move(data));
    State().currentAA = int(State().aaFonts.size());
    return true;
}

int AAFontCount()
{
    return int(State().aaFonts.size());
}

void SelectFont(int n)
{
    if (n >= 1 && n <= int(State().fonts.size()))
        State().currentFont = n;
}

int CurrentFont()
{
    return State().currentFont;
}

void SelectAAFont(int n)
{
    State().currentAA = n;
}

// Resets the clip, so SetTextClip has to come after this call. Pixel sizes other than 1 and 2 are
// taken as 4.
void SetTextTarget(void* pixels, int width, int height, int bytesPerPixel, int pitch)
{
    FontState& f = State();
    f.target.pixels = static_cast<uint8_t*>(pixels);
    f.target.width = std::max(0, width);
    f.target.height = std::max(0, height);
    f.target.bpp = (bytesPerPixel == 1 || bytesPerPixel == 2) ? bytesPerPixel : 4;
    f.target.pitch = pitch;
    f.clipMinX = 0;
    f.clipMinY = 0;
    f.clipMaxX = f.target.width;
    f.clipMaxY = f.target.height;
}

void SetTextClip(int minX, int minY, int maxX, int maxY)
{
    FontState& f = State();
    f.clipMinX = minX;
    f.clipMinY = minY;
    f.clipMaxX = maxX;
    f.clipMaxY = maxY;
}

void SetTextSpacing(int n)
{
    State().spacing = std::clamp(n, 0, 255);
}
int TextSpacing()
{
    return State().spacing;
}

void SetFontColor(int n, uint32_t value)
{
    if (n >= 1 && n <= 3)
        State().colors[n] = value;
}

uint32_t FontColor(int n)
{
    return (n >= 1 && n <= 3) ? State().colors[n] : 0;
}

void SetAAColor(uint32_t rgb)
{
    State().aaColor = rgb;
}

int FontHeight()
{
    return State().currentFont >= 1 ? State().fonts[State().currentFont - 1].height : 0;
}

// Widths 6, 7 and 5 with spacing 1 give 6 + 1 + 7 + 1 + 5 = 20, the same steps DrawBitmapText
// takes.
int TextWidth(const std::string& text)
{
    if (State().currentFont < 1 || text.empty())
        return 0;
    const BitmapFont& f = State().fonts[State().currentFont - 1];
    int w = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        w += CharWidth(f, static_cast<unsigned char>(text[i])) + State().spacing;
    return w + CharWidth(f, static_cast<unsigned char>(text.back()));
}

int AATextWidth(const std::string& text)
{
    const auto* d = CurrentAA();
    if (!d || text.empty())
        return 0;
    int w = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        w += AACharWidth(*d, static_cast<unsigned char>(text[i])) + State().spacing;
    return w + AACharWidth(*d, static_cast<unsigned char>(text.back()));
}

void DrawBitmapText(int x, int y, const std::string& text)
{
    if (State().currentFont < 1)
        return;
    const BitmapFont& f = State().fonts[State().currentFont - 1];
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        DrawBitmapGlyph(f, c, x, y);
        if (i + 1 < text.size())
            x += CharWidth(f, c) + State().spacing;
    }
}

void DrawCentredText(int x, int y, const std::string& text)
{
    DrawBitmapText(x - TextWidth(text) / 2, y, text);
}

void DrawAAText(int x, int y, const std::string& text)
{
    const auto* d = CurrentAA();
    if (!d)
        return;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        DrawAAGlyph(*d, c, x, y);
        if (i + 1 < text.size())
            x += AACharWidth(*d, c) + State().spacing;
        x += State().spacing;
    }
}

void DrawFontText(Surface& s, int x, int y, bool centred, const std::string& text, int font)
{
    uint8_t* bits = s.Lock();
    // An unknown number keeps the font that was current. The font and the spacing of 0 stay set
    // after the call.
    SelectFont(font);
    SetTextTarget(bits, s.Width(), s.Height(), 2, s.Pitch());
    SetTextSpacing(0);
    if (centred)
        DrawCentredText(x, y, text);
    else
        DrawBitmapText(x, y, text);
    s.Unlock();
}

// Draws the text on a surface of its own, spreads its shape into a mask 4 pixels larger on each
// side, blends the halo into the target by that mask, then copies the text on top. Letter spacing
// is whatever was last set.
void DrawGlowText(Surface& target, int x, int y, const std::string& text, int font)
{
    SelectFont(font);
    const int w = TextWidth(text);
    const int h = FontHeight();
    if (w <= 0 || h <= 0)
        return;
    Surface textSurface(w, h, target.Format());
    uint8_t* bits = textSurface.Lock();
    SetTextTarget(bits, w, h, 2, textSurface.Pitch());
    DrawBitmapText(0, 0, text);
    textSurface.Unlock();
    textSurface.ColorKeyed = true;

    const int mw = w + 8, mh = h + 8;
    // Strengths from 0 to 32. Text pixel (c, r) sits at cell (c + 4, r + 4); the outermost ring
    // stays 0, so the averaging can read neighbours without leaving the mask.
    std::vector<int> mask(size_t(mw) * mh, 0);
    auto at = [&](int r, int c) -> int& { return mask[size_t(r) * mw + c]; };
    for (int pass = 0; pass < 5; ++pass) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                if (textSurface.PixelAt(c, r) != 0)
                    at(r + 4, c + 4) = 32;
        // Text cells stay at 32 as the source. The averaging works in place, so left and upper
        // neighbours already have this pass's values. Just right of a lone text pixel the first
        // pass gives (32 + 0 + 2 + 0) / 4 = 8, the 2 coming from the row above.
        for (int r = 1; r <= h + 6; ++r)
            for (int c = 1; c <= w + 6; ++c)
                if (at(r, c) < 32)
                    at(r, c) = (at(r, c - 1) + at(r, c + 1) + at(r - 1, c) + at(r + 1, c)) / 4;
    }
    const PixelFormat format = target.Format();
    // Green has twice the range in 5-6-5, so 16 there matches 8 in the other channels.
    const int glowR = 8, glowB = 8, glowG = format.Is565() ? 16 : 8;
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
            // At most 25 of 32 parts are halo, so some of the picture shows through. A channel of
            // 31 at strength 8 becomes (64 + 744) / 32 = 25.
            const int st = std::min(v, 25);
            const uint16_t p = target.PixelAt(tx, ty);
            int pr, pg, pb;
            format.Unpack(p, pr, pg, pb);
            pr = (glowR * st + (32 - st) * pr) / 32;
            pg = (glowG * st + (32 - st) * pg) / 32;
            pb = (glowB * st + (32 - st) * pb) / 32;
            target.SetPixel(tx, ty, format.Pack(pr, pg, pb));
        }
    }
    target.Unlock();
    CopySurface(target, x, y, textSurface, nullptr, true);
}

} // namespace glimmerock::engine
