/*
 * Runs a text script that builds a picture out of layers. Tokens of a line are carried out from
 * left to right on one TLayer, so a setting must stand before the BLT or DIRECT that is to use it.
 * The canvas, the mask and the last source carry over from line to line, while positions, modes
 * and text return to their defaults. Blits sample the source into a 32-bit canvas, and
 * RunLayerScript turns that canvas into a 16-bit surface at the end.
 */
#include "engine/EngineParts.h"
#include "engine/LayerScript.h"

#include "engine/Colors.h"
#include "engine/Drawing.h"
#include "engine/DirectText.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace glimmerock::engine {

namespace {} // namespace

// The largest canvas a layer script may make.
struct LayerScriptState {
    // Applies to width and height separately. A full 4096 x 4096 canvas takes 64 MB at four bytes
    // a pixel.
    int canvasLimit = 4096;
};

// The struct is complete only in this file. A shared_ptr carries its deleter along, so a holder
// can release the state knowing no more than the forward declaration.
std::shared_ptr<LayerScriptState> MakeLayerScriptState()
{
    return std::make_shared<LayerScriptState>();
}

namespace {

LayerScriptState& State()
{
    LayerScriptState* s = Parts().content.layerScripts;
    if (!s)
        NoEngine("layer-script limits");
    return *s;
}

// A 32-bit picture: one uint32 per pixel, 0x00RRGGBB.
struct Bitmap32 {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    Bitmap32() = default;
    Bitmap32(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    // Rows lie one after another without padding. Nothing checks the range, so callers clamp
    // first; y is widened before the multiplication so that a large picture does not overflow int.
    uint32_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The alpha mask, one byte a pixel and as large as the canvas. It starts at zero, which lets
// nothing of a layer through.
struct Bitmap8 {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    Bitmap8(int w, int h) : width(w), height(h), bytes(size_t(w) * size_t(h), 0) {}
    uint8_t& At(int x, int y) { return bytes[size_t(y) * width + x]; }
};

// Scale stretches the source rectangle over the destination, Clip copies it unscaled and stops at
// its end, and Tile copies it unscaled and wraps round.
enum Scaling : uint8_t { Clip = 0, Scale = 1, Tile = 2 };
enum Blend : uint8_t { Copy = 0, Add = 1, Subtract = 2, Modulate = 3 };
// TranspBlack skips source pixels that are exactly 0; TranspAlpha weighs each pixel by the mask
// that an earlier ALPHA blit wrote.
enum Transparency : uint8_t { TranspNone = 0, TranspBlack = 1, TranspAlpha = 2 };
enum Align : uint8_t { Left = 0, Right = 1, Centre = 2, Justify = 3 };

// The interpreter's whole state. Canvas, canvas size, mask, source and picture last for the whole
// script; the fields from X1 on belong to the current line.
struct TLayer {
    const LayerPictureSource* pictures = nullptr; // SRC= pictures by name
    int canvasWidth = 0, canvasHeight = 0;
    int layerWidth = 0, layerHeight = 0;
    std::unique_ptr<Bitmap32> canvas;
    std::unique_ptr<Bitmap8> alpha;
    std::unique_ptr<Bitmap32> source;
    // A picture named by SRC is read where it lies, each pixel widened as it
    // is sampled; it becomes a `source` of its own only to be recoloured.
    SurfacePtr picture;
    // Destination corners, both inclusive. A -1 in X2 or Y2 stands for "not given", and BltFrom
    // then works the end out from the size of the source rectangle.
    int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
    // Source corners, inclusive too. Here -1 becomes the last column or row, and a first corner
    // greater than the second mirrors the picture.
    int SX1 = 0, SY1 = 0, SX2 = -1, SY2 = -1;
    uint8_t scaling = Scale, filter = 0, blend = Copy, transparency = TranspNone;
    // After a BLT in the same line, blitted turns GRAYSCALE and DUOTONE1 from the source to the
    // canvas. While alphaTarget is set, blits write the mask in place of the canvas.
    bool blitted = false, alphaTarget = false;
    std::string text;
    // The bitmap fonts use all three colours, the AA fonts just the first.
    uint32_t textColor[3] = {0xFFFFFF, 0x101010, 0};
    // From 1 up this is a bitmap font's number; zero or below selects the AA font with the sign
    // turned, so -2 is AA font 2.
    int font = 1;
    uint8_t align = Left;
    int spacing = 1;
    bool kerning = false;

    // Leaves source and picture alone, so a later line can blit the same picture again without a
    // new SRC, and with SX2 and SY2 at -1 it starts from the whole of it.
    void ResetLine()
    {
        layerWidth = canvasWidth;
        layerHeight = canvasHeight;
        X1 = Y1 = 0;
        X2 = Y2 = -1;
        SX1 = SY1 = 0;
        SX2 = SY2 = -1;
        scaling = Scale;
        filter = 0;
        blend = Copy;
        transparency = TranspNone;
        blitted = false;
        alphaTarget = false;
        text.clear();
        textColor[0] = 0xFFFFFF;
        textColor[1] = 0x101010;
        textColor[2] = 0;
        font = 1;
        align = Left;
        spacing = 1;
        kerning = false;
    }

    // The canvas gets its size at the first call and keeps it: a WIDTH or HEIGHT read later
    // changes just the layer. With no size given it has zero sides, which the drawing code must
    // allow for.
    void EnsureCanvas()
    {
        if (!canvas)
            canvas = std::make_unique<Bitmap32>(std::max(canvasWidth, 0), std::max(canvasHeight, 0));
    }
};

int ParseNumber(const std::string& s, const std::string& scriptName)
{
    return ParseIntegers(s, 1, scriptName)[0];
}

// Knows upper-case letters only, so the text must go through UpperAscii first. Anything else gives
// -1.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int ClampSide(int v)
{
    return std::clamp(v, 0, State().canvasLimit);
}

uint32_t Channel(uint32_t v, int shift)
{
    return (v >> shift) & 0xFF;
}

// A picture seen as 32-bit pixels, 0x00RRGGBB.
struct PictureView {
    // Held by reference: the surface must outlive the view. In Blt and PictureToSource, L.picture
    // keeps it alive.
    const Surface& surface;
    int width, height;
    PixelFormat format; // the format in use, read once for the whole picture
    explicit PictureView(const Surface& s)
        : surface(s), width(s.Width()), height(s.Height()), format(CurrentPixelFormat())
    {}
    uint32_t At(int x, int y) const
    {
        int r, g, b;
        format.ToRgb(surface.PixelAt(x, y), r, g, b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
};

// Sample of the source at (sx, sy).
template <class Source>
uint32_t SampleNearest(const Source& src, float sx, float sy)
{
    // Rounding can land one past the edge. A mirrored ten-column source ends at -0.01, which the
    // stepping turns into 9.99; that rounds to 10 and is brought back to column 0 here.
    long ix = std::lrint(sx), iy = std::lrint(sy);
    // A step that overshoots wraps to the other side, as the stepping does.
    if (ix >= src.width)
        ix -= src.width;
    if (ix < 0)
        ix += src.width;
    if (iy >= src.height)
        iy -= src.height;
    if (iy < 0)
        iy += src.height;
    // The wrap above moves the index by one width or height at most, so the clamp is what finally
    // guarantees that At stays inside the picture.
    ix = std::clamp<long>(ix, 0, src.width - 1);
    iy = std::clamp<long>(iy, 0, src.height - 1);
    return src.At(int(ix), int(iy));
}

template <class Source>
uint32_t SampleLinear(const Source& src, float sx, float sy)
{
    // Splits the position into a whole pixel and a fraction in 256ths: 3.25 gives column 3 and fx
    // = 64.
    int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    int fx = static_cast<int>((sx - ix) * 256.0f), fy = static_cast<int>((sy - iy) * 256.0f);
    ix = std::clamp(ix, 0, src.width - 1);
    iy = std::clamp(iy, 0, src.height - 1);
    fx = std::clamp(fx, 0, 255);
    fy = std::clamp(fy, 0, 255);
    // In the last column or row the neighbour is the pixel itself, so the edge is not mixed with
    // anything outside.
    const int ix1 = std::min(ix + 1, src.width - 1);
    const int iy1 = std::min(iy + 1, src.height - 1);
    const uint32_t p00 = src.At(ix, iy), p10 = src.At(ix1, iy), p01 = src.At(ix, iy1), p11 = src.At(ix1, iy1);
    // The four weights add up to 65536, which the shift by 16 takes out again. With fx = 64 and fy
    // = 0 they are 49152 and 16384, so channels 100 and 200 mix to 125.
    const uint32_t w00 = uint32_t((256 - fx) * (256 - fy)), w10 = uint32_t(fx * (256 - fy));
    const uint32_t w01 = uint32_t((256 - fx) * fy), w11 = uint32_t(fx * fy);
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (Channel(p00, shift) * w00 + Channel(p10, shift) * w10 + Channel(p01, shift) * w01 +
                            Channel(p11, shift) * w11) >>
                           16;
        out |= (c & 0xFF) << shift;
    }
    return out;
}

// start + |b - a|, kept within int: a script may give any corner.
int DerivedEnd(int start, int a, int b)
{
    const int64_t end = int64_t(start) + std::llabs(int64_t(b) - int64_t(a));
    return static_cast<int>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX));
}

// Settles the corners, clips to the canvas, works out the steps and then copies pixel by pixel.
// The corners are written back into L, so a second BLT in the same line starts from the settled
// values.
template <class Source>
void BltFrom(TLayer& L, const Source& src)
{
    const int sw = src.width, sh = src.height;
    if (sw <= 0 || sh <= 0)
        return;
    if (L.SX2 == -1)
        L.SX2 = sw - 1;
    if (L.SY2 == -1)
        L.SY2 = sh - 1;
    // Both ends are inclusive: X1 = 10 with source columns 5 to 24 gives X2 = 29, twenty columns
    // each. This comes before the source corners are clamped, so SX2 = 99 on a 50-column picture
    // still asks for a 100-column destination.
    if (L.X2 == -1)
        L.X2 = DerivedEnd(L.X1, L.SX1, L.SX2);
    if (L.Y2 == -1)
        L.Y2 = DerivedEnd(L.Y1, L.SY1, L.SY2);
    L.SX1 = std::clamp(L.SX1, 0, sw - 1);
    L.SX2 = std::clamp(L.SX2, 0, sw - 1);
    L.SY1 = std::clamp(L.SY1, 0, sh - 1);
    L.SY2 = std::clamp(L.SY2, 0, sh - 1);
    // Only the destination is put in order. Source corners stay as given, because their order is
    // what tells BltFrom to mirror.
    if (L.X2 < L.X1)
        std::swap(L.X1, L.X2);
    if (L.Y2 < L.Y1)
        std::swap(L.Y1, L.Y2);
    L.EnsureCanvas();
    const int cw = L.canvas->width, ch = L.canvas->height;
    // Clipping comes before the steps are worked out, so a scaled picture is fitted to the part of
    // its rectangle that lies on the canvas.
    L.X1 = std::max(L.X1, 0);
    L.Y1 = std::max(L.Y1, 0);
    L.X2 = std::min(L.X2, cw - 1);
    L.Y2 = std::min(L.Y2, ch - 1);
    LogLine("Starting BLT: " + std::to_string(L.X1) + "," + std::to_string(L.Y1) + "-" + std::to_string(L.X2) + "," +
            std::to_string(L.Y2));

    // The 0.01 keeps a forward walk from running past SX2: columns 0 to 9 over 19 pixels step by
    // about 0.499 and end at 8.99, which rounds to 9. A destination one pixel wide has step 0,
    // which also avoids a division by zero.
    float dx = L.X1 < L.X2 ? (float(L.SX2 - L.SX1) - 0.01f) / float(L.X2 - L.X1) : 0.0f;
    float dy = L.Y1 < L.Y2 ? (float(L.SY2 - L.SY1) - 0.01f) / float(L.Y2 - L.Y1) : 0.0f;
    if (L.scaling == Clip || L.scaling == Tile) {
        // Without scaling only the direction of the step matters: one source pixel per canvas
        // pixel, backwards when the source is mirrored.
        dx = dx >= 0 ? 1.0f : -1.0f;
        dy = dy >= 0 ? 1.0f : -1.0f;
    }
    if (L.scaling == Clip) {
        L.X2 = std::min(L.X2, L.X1 + std::abs(L.SX2 - L.SX1));
        L.Y2 = std::min(L.Y2, L.Y1 + std::abs(L.SY2 - L.SY1));
    }
    // Catches a rectangle wholly off the canvas, and also a canvas with a zero side, where X2 or
    // Y2 has been cut to -1. The row access below relies on it.
    if (L.X2 < L.X1 || L.Y2 < L.Y1)
        return;

    // The mask is made here for either use, so arow below is not null in the branches that read or
    // write it. TRANSPALPHA with no mask written before finds zeros and leaves the canvas
    // unchanged.
    if (L.alphaTarget && !L.alpha)
        L.alpha = std::make_unique<Bitmap8>(cw, ch);
    if (L.transparency == TranspAlpha && !L.alpha)
        L.alpha = std::make_unique<Bitmap8>(cw, ch);
    Bitmap32& canvas = *L.canvas;
    const bool linear = L.filter == 1;

    float sy = float(L.SY1);
    for (int y = L.Y1; y <= L.Y2; ++y) {
        float sx = float(L.SX1);
        uint32_t* row = &canvas.At(0, y);
        uint8_t* arow = L.alpha ? &L.alpha->At(0, y) : nullptr;
        for (int x = L.X1; x <= L.X2; ++x) {
            const uint32_t s = linear ? SampleLinear(src, sx, sy) : SampleNearest(src, sx, sy);
            if (L.alphaTarget) {
                // The mask takes the sample's blue byte, which for a grey picture is its
                // brightness. Blend and transparency have no say in this branch.
                arow[x] = static_cast<uint8_t>(s & 0xFF);
            } else if (!(L.transparency == TranspBlack && s == 0)) {
                uint32_t& D = row[x];
                if (L.transparency != TranspAlpha) {
                    switch (L.blend) {
                    case Copy: D = s; break;
                    case Add:
                    case Subtract:
                    case Modulate: {
                        uint32_t out = 0;
                        for (int shift = 0; shift <= 16; shift += 8) {
                            const int d = int(Channel(D, shift)), c = int(Channel(s, shift));
                            // Modulate treats 128 as neutral: a canvas value of 100 stays 100
                            // under 128 and rises to 199 under 255.
                            int v = L.blend == Add        ? std::min(255, d + c)
                                    : L.blend == Subtract ? std::max(0, d - c)
                                                          : std::min(255, d * c / 128);
                            out |= uint32_t(v) << shift;
                        }
                        D = out;
                        break;
                    }
                    }
                } else {
                    const int a = arow[x];
                    uint32_t out = 0;
                    for (int shift = 0; shift <= 16; shift += 8) {
                        const int d = int(Channel(D, shift)), c = int(Channel(s, shift));
                        int v;
                        switch (L.blend) {
                        // Dividing by 256 means that a full mask of 255 falls just short of the
                        // source: 0 towards 255 gives 254. Modulate below divides by 255 and
                        // reaches its value exactly.
                        case Copy: v = d + (c - d) * a / 256; break;
                        case Add: v = std::min(255, d + c * a / 256); break;
                        case Subtract: v = std::max(0, d - c * a / 256); break;
                        default: {
                            const int m = std::min(255, d * c / 128);
                            v = d + (m - d) * a / 255;
                            break;
                        }
                        }
                        out |= uint32_t(std::clamp(v, 0, 255)) << shift;
                    }
                    D = out;
                }
            }
            sx += dx;
            // Together the two tests wrap at the picture's full width, not at SX2. With ten
            // columns, 10 becomes 0, but 5 with SX2 = 4 becomes -5 and then 5 again. A mirrored
            // walk, where SX2 is the low end, passes through unharmed in the same way.
            if (sx > float(L.SX2))
                sx -= float(sw);
            if (sx < 0)
                sx += float(sw);
        }
        sy += dy;
        if (sy > float(L.SY2))
            sy -= float(sh);
        if (sy < 0)
            sy += float(sh);
    }
}

void PictureToSource(TLayer& L);

void Blt(TLayer& L)
{
    // The linear filter reads four pixels for each one it writes: widening
    // the picture once is then cheaper than widening as it goes.
    if (L.picture && L.filter == 1)
        PictureToSource(L);
    // At most one of source and picture is set: SetSource, Fill and PictureToSource each drop the
    // one they do not fill.
    if (L.source)
        BltFrom(L, *L.source);
    else if (L.picture)
        BltFrom(L, PictureView(*L.picture));
}

// The picture as a 32-bit source of its own.
void PictureToSource(TLayer& L)
{
    // Copies the pixels, so that recolouring does not write into the surface the picture callback
    // handed out.
    const PictureView view(*L.picture);
    L.source = std::make_unique<Bitmap32>(view.width, view.height);
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            L.source->At(x, y) = view.At(x, y);
    L.picture.reset();
}

// Makes a picture the current source; nothing reaches the canvas before a BLT.
void SetSource(TLayer& L, const std::string& value)
{
    SurfacePtr s = (*L.pictures)(value);
    LogLine("Surface " + value + " loaded");
    const int w = s->Width(), h = s->Height();
    // The first picture sizes a canvas that does not exist yet, even over a WIDTH read earlier:
    // WIDTH=800 and then a SRC 100 pixels wide makes a canvas 100 wide.
    if (!L.canvas) {
        L.canvasWidth = ClampSide(w);
        L.canvasHeight = ClampSide(h);
        L.EnsureCanvas();
    }
    // The source rectangle becomes the whole picture, so SX1 to SY2 and the FLIP words take effect
    // only when they follow SRC.
    L.SX1 = 0;
    L.SY1 = 0;
    L.SX2 = w - 1;
    L.SY2 = h - 1;
    L.layerWidth = w;
    L.layerHeight = h;
    L.source.reset();
    L.picture = std::move(s);
    LogLine("Layer blitted");
}

// Makes a plain-coloured source of the layer's size for the next BLT. WIDTH and HEIGHT must come
// before FILL in the line, or the layer has the canvas's size.
void Fill(TLayer& L, const std::string& value)
{
    const uint32_t c = ParseLayerColor(value);
    const uint32_t colour = (uint32_t(Gamma(int(Channel(c, 16)))) << 16) | (uint32_t(Gamma(int(Channel(c, 8)))) << 8) |
                            uint32_t(Gamma(int(Channel(c, 0))));
    L.EnsureCanvas();
    const int lw = ClampSide(L.layerWidth), lh = ClampSide(L.layerHeight);
    if (L.SX2 == -1)
        L.SX2 = lw - 1;
    if (L.SY2 == -1)
        L.SY2 = lh - 1;
    LogLine(std::to_string(L.layerWidth) + "-" + std::to_string(L.layerHeight));
    // The source corners bound the coloured part: with WIDTH=100, SX1=10 and SX2=19, columns 10 to
    // 19 are filled and the rest stays 0, which TRANSPBLACK leaves out.
    L.SX1 = std::min(L.SX1, lw - 1);
    L.SX2 = std::min(L.SX2, lw - 1);
    L.SY1 = std::min(L.SY1, lh - 1);
    L.SY2 = std::min(L.SY2, lh - 1);
    L.picture.reset();
    L.source = std::make_unique<Bitmap32>(lw, lh);
    for (int y = std::max(L.SY1, 0); y <= L.SY2; ++y)
        for (int x = std::max(L.SX1, 0); x <= L.SX2; ++x)
            L.source->At(x, y) = colour;
}

void Recolour(TLayer& L, bool duotone)
{
    if (!L.blitted && L.picture)
        PictureToSource(L);
    // After a BLT in this line the whole canvas is recoloured, earlier layers included; before it,
    // just the source.
    Bitmap32* bm = L.blitted ? L.canvas.get() : L.source.get();
    if (!bm)
        return;
    for (auto& p : bm->pixels) {
        const int r = int(Channel(p, 16)), g = int(Channel(p, 8)), b = int(Channel(p, 0));
        if (!duotone) {
            // The weights add up to 16, so white stays 255. Red 200, green 100 and blue 0 give
            // 1800 / 16 = 112.
            const uint32_t v = uint32_t((8 * g + 5 * r + 3 * b) / 16);
            p = (v << 16) | (v << 8) | v;
        } else {
            // Each sum weighs 24 of 32, and the offsets lift green and blue: black turns into (0,
            // 31, 63) and white into (191, 222, 254).
            const uint32_t nr = uint32_t((9 * g + 12 * r + 3 * b) / 32);
            const uint32_t ng = uint32_t((15 * g + 6 * r + 3 * b) / 32 + 31);
            const uint32_t nb = uint32_t((10 * g + 4 * r + 10 * b) / 32 + 63);
            p = (std::min(nr, 255u) << 16) | (std::min(ng, 255u) << 8) | std::min(nb, 255u);
        }
    }
}

void Direct(TLayer& L)
{
    // Text needs a canvas that an earlier SRC, FILL or BLT has made; without one it is dropped, as
    // is justified text.
    if (!L.canvas || L.align == Justify || L.canvas->width == 0 || L.canvas->height == 0)
        return;
    Bitmap32& c = *L.canvas;
    // The text code writes straight into the canvas, at four bytes a pixel and width * 4 bytes a
    // row.
    SetTextTarget(c.pixels.data(), c.width, c.height, 4, c.width * 4);
    SetTextSpacing(L.spacing);
    int width;
    if (L.font >= 1) {
        SelectFont(L.font);
        for (int k = 0; k < 3; ++k)
            SetFontColor(k + 1, L.textColor[k]);
        width = TextWidth(L.text);
    } else {
        SelectAAFont(-L.font);
        SetAAColor(L.textColor[0]);
        width = AATextWidth(L.text);
    }
    // X1 is the left edge, right edge or middle of the text depending on ALIGN. Centred at 400, a
    // text 101 wide starts at 350.
    int x = L.X1;
    if (L.align == Right)
        x = L.X1 - width;
    else if (L.align == Centre)
        x = L.X1 - width / 2;
    if (L.font >= 1)
        DrawBitmapText(x, L.Y1, L.text);
    else
        DrawAAText(x, L.Y1, L.text);
}

// Expects the key in upper case and passes over one it does not know.
void Assign(TLayer& L, const std::string& key, const std::string& value, const std::string& name)
{
    if (key == "X" || key == "X1")
        L.X1 = ParseNumber(value, name);
    else if (key == "Y" || key == "Y1")
        L.Y1 = ParseNumber(value, name);
    else if (key == "X2")
        L.X2 = ParseNumber(value, name);
    else if (key == "Y2")
        L.Y2 = ParseNumber(value, name);
    else if (key == "SX1")
        L.SX1 = ParseNumber(value, name);
    else if (key == "SY1")
        L.SY1 = ParseNumber(value, name);
    else if (key == "SX2")
        L.SX2 = ParseNumber(value, name);
    else if (key == "SY2")
        L.SY2 = ParseNumber(value, name);
    else if (key == "WIDTH") {
        L.layerWidth = ClampSide(ParseNumber(value, name));
        // WIDTH sizes the canvas only as long as none exists; afterwards it affects just the
        // layer, that is, the size of a FILL.
        if (!L.canvas)
            L.canvasWidth = L.layerWidth;
    } else if (key == "HEIGHT") {
        L.layerHeight = ClampSide(ParseNumber(value, name));
        if (!L.canvas)
            L.canvasHeight = L.layerHeight;
    } else if (key == "SRC")
        SetSource(L, value);
    else if (key == "FILL")
        Fill(L, value);
    else if (key == "TEXT") {
        // Spaces separate tokens, so a script writes an underscore for each space in a text.
        L.text = value;
        std::replace(L.text.begin(), L.text.end(), '_', ' ');
    } else if (key == "SPACING")
        L.spacing = ParseNumber(value, name);
    else if (key == "ALIGN") {
        // An unknown word leaves the alignment as it was.
        const std::string v = UpperAscii(value);
        if (v == "CENTER")
            L.align = Centre;
        else if (v == "RIGHT")
            L.align = Right;
        else if (v == "JUSTIFY")
            L.align = Justify;
    } else if (key == "TEXTCOLOR") {
        // Takes up to three colours parted by commas. When fewer are given, the remaining ones
        // keep their values.
        size_t start = 0;
        for (int k = 0; k < 3; ++k) {
            const size_t comma = value.find(',', start);
            L.textColor[k] =
                ParseLayerColor(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    } else if (key == "FONT")
        L.font = ParseNumber(value, name);
}

void Command(TLayer& L, const std::string& word)
{
    if (word == "BLT") {
        // A BLT before any SRC or FILL does nothing and leaves blitted unset.
        if (L.source || L.picture) {
            Blt(L);
            L.blitted = true;
            LogLine("BLT Finished");
        }
    } else if (word == "DIRECT")
        Direct(L);
    else if (word == "FLIPX")
        std::swap(L.SX1, L.SX2);
    else if (word == "FLIPY")
        std::swap(L.SY1, L.SY2);
    else if (word == "LINEAR")
        L.filter = 1;
    else if (word == "NEAREST")
        L.filter = 0;
    else if (word == "ALPHA")
        L.alphaTarget = true;
    else if (word == "TRANSPNONE")
        L.transparency = TranspNone;
    else if (word == "TRANSPBLACK")
        L.transparency = TranspBlack;
    else if (word == "TRANSPALPHA")
        L.transparency = TranspAlpha;
    else if (word == "SRCCOPY")
        L.blend = Copy;
    else if (word == "ADD")
        L.blend = Add;
    else if (word == "SUB")
        L.blend = Subtract;
    else if (word == "MODULATE")
        L.blend = Modulate;
    else if (word == "CLIP")
        L.scaling = Clip;
    else if (word == "SCALE")
        L.scaling = Scale;
    else if (word == "TILE")
        L.scaling = Tile;
    else if (word == "KERNING")
        L.kerning = true;
    else if (word == "GRAYSCALE")
        Recolour(L, false);
    else if (word == "DUOTONE1")
        Recolour(L, true);
}

} // namespace

void SetLayerCanvasLimit(int maxSide)
{
    // The limit is at least 1. It is read when a size is parsed or a source is made, so a canvas
    // that exists already is not resized.
    State().canvasLimit = std::max(1, maxSide);
}

// Reads hex digits that end in H, or else a plain integer. Whatever follows the first H is
// ignored.
uint32_t ParseLayerColor(const std::string& value)
{
    const std::string up = UpperAscii(value);
    const size_t h = up.find('H');
    if (h == std::string::npos)
        return static_cast<uint32_t>(ParseNumber(value, "colour value"));
    uint32_t result = 0;
    uint32_t weight = 1;
    int lastDigit = 0;
    // Goes from the last digit to the first. A character that is no hex digit repeats the digit to
    // its right, so "1G5H" reads as 0x155. After eight digits weight has wrapped to 0 and further
    // ones add nothing.
    for (size_t i = h; i-- > 0;) {
        int d = HexDigit(up[i]);
        if (d < 0)
            d = lastDigit;
        result += uint32_t(d) * weight;
        weight *= 16;
        lastDigit = d;
    }
    return result;
}

std::vector<std::string> LayerScriptLines(const std::vector<uint8_t>& script)
{
    std::vector<std::string> lines;
    std::string cur;
    for (uint8_t b : script) {
        // Either character ends a line and empty lines are dropped, so a CR LF pair counts once.
        // RunLayerScript relies on this when it looks at a line's first and last characters.
        if (b == '\r' || b == '\n') {
            if (!cur.empty())
                lines.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(b);
        }
    }
    // A last line without a line end is read unless it is one character.
    if (cur.size() > 1)
        lines.push_back(cur);
    return lines;
}

std::vector<std::string> LayerScriptTokens(const std::string& line)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        // A run of spaces yields no empty tokens. A tab is no separator and stays within its
        // token.
        if (end > start)
            tokens.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return tokens;
}

SurfacePtr RunLayerScript(const std::vector<uint8_t>& script, const std::string& name,
                          const LayerPictureSource& pictures)
{
    LogLine("Processing " + name);
    TLayer L;
    L.pictures = &pictures;
    for (std::string line : LayerScriptLines(script)) {
        // A line that does not mention BLT gets one at its end, after its settings. The search
        // covers values too, so a picture name containing those letters also keeps it from being
        // added.
        if (UpperAscii(line).find("BLT") == std::string::npos)
            line += " BLT ";
        if (line.back() != ' ')
            line += ' ';
        L.ResetLine();
        // Marks a comment only in the first column; a line with a space before the sign is run.
        if (line[0] == '#' || line[0] == ';')
            continue;
        for (const std::string& token : LayerScriptTokens(line)) {
            LogLine("Executing " + token);
            // The first equals sign splits the token, so a value may contain more of them. Keys
            // and commands are put in upper case, while the value is passed on as written.
            const size_t eq = token.find('=');
            if (eq != std::string::npos)
                Assign(L, UpperAscii(token.substr(0, eq)), token.substr(eq + 1), name);
            else
                Command(L, UpperAscii(token));
        }
    }

    KeepAlive();
    // An empty script, or a canvas with a zero side, still yields a surface of at least 1 x 1.
    const int w = std::max(1, L.canvas ? L.canvas->width : L.canvasWidth);
    const int h = std::max(1, L.canvas ? L.canvas->height : L.canvasHeight);
    SurfacePtr result = CreateSystemSurface(w, h);
    if (L.canvas) {
        // Layers are combined at eight bits a channel up to this point; the loss to 16 bits on the
        // way out happens once, not per layer.
        const PixelFormat format = result->Format();
        for (int y = 0; y < L.canvas->height; ++y) {
            uint16_t* out = result->Line(y);
            for (int x = 0; x < L.canvas->width; ++x) {
                const uint32_t p = L.canvas->At(x, y);
                out[x] = format.FromRgb(int(Channel(p, 16)), int(Channel(p, 8)), int(Channel(p, 0)));
            }
        }
    }
    KeepAlive();
    LogLine("All OK");
    return result;
}

} // namespace glimmerock::engine
