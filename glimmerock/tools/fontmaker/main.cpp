// glimmerock-fontmaker: renders a bitmap font (".fnt") of the engine from a
// font installed on the system. See Help below and the engine's README.
//
// Pixel values: 1 the letter, 2 a one-pixel outline around it (--outline),
// 3 a drop shadow below right (--shadow). Cells are 16 pixels wide, the most
// the engine draws; wider letters are squeezed to fit.
#include "GlyphRender.h"
#include "ToolCli.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const Help =
    "usage: glimmerock-fontmaker OUT.fnt [--height H] [--family F] [--bold] [--outline] [--shadow]\n"
    "       glimmerock-fontmaker --standard DIR\n"
    "\n"
    "Renders a bitmap font for the game from a font installed on the system: four\n"
    "colours a pixel, cells 16 pixels wide, characters 32..255 (Latin-1).\n"
    "\n"
    "  --height H   rows of the font, 4..63 (default 16); the letters, their outline\n"
    "               and shadow fit in them\n"
    "  --family F   the system font to draw with (default \"DejaVu Sans\"; see fc-list)\n"
    "  --bold       the bold face\n"
    "  --outline    a one-pixel outline around every letter, in colour 2\n"
    "  --shadow     a shadow below right, in colour 3 (colour 1 is the letter)\n"
    "  --standard DIR  writes the six fonts the game ships with into DIR\n"
    "\n"
    "The game loads Fonts/font16.fnt, font20.fnt, font10.fnt, font12.fnt, font14.fnt\n"
    "and Decor.fnt as fonts 1 to 6 (layer scripts choose them with FONT=n); a font\n"
    "takes the place of one of them by taking its name. Letters wider than the\n"
    "cell are squeezed to fit, with a warning that names them.\n"
    "\n"
    "Exit status: 0 done, 1 the font could not be written, 2 a refused argument.\n";

const ToolCli cli("glimmerock-fontmaker", Help);

constexpr int CellWidth = 16;
// The bytes of a glyph (height x 4) are recorded in one byte.
constexpr int MaxHeight = 255 / (CellWidth / 4);

struct FontRequest {
    std::string file;
    int height = 16;
    QString family = QStringLiteral("DejaVu Sans");
    bool bold = false;
    bool outline = false;
    bool shadow = false;
};

bool IsBody(const GlyphCoverage& g, int x, int y)
{
    return g.At(x, y) >= 110;
}

struct BuiltFont {
    std::vector<uint8_t> bytes;
    std::vector<unsigned char> squeezed; // characters drawn narrower to fit the cell
    QString drawnFamily;
};

BuiltFont BuildFont(const FontRequest& request)
{
    const int pad = (request.outline ? 1 : 0);
    const int extra = pad * 2 + (request.shadow ? 1 : 0);
    // The letters' pixel size: the line (ascent + descent) fills the rows
    // left after the outline and shadow.
    int px = request.height;
    QFont font = MakerFont(request.family, px, request.bold);
    while (px > 4 && FontLineHeight(font) > request.height - extra) {
        --px;
        font = MakerFont(request.family, px, request.bold);
    }
    BuiltFont built;
    built.drawnFamily = DrawnFamily(font);
    const int H = request.height;
    const int W = CellWidth;
    const int G = H * (W / 4);
    std::vector<uint8_t> out(240 + size_t(224) * G, 0);
    std::memcpy(out.data(), "GLIMFONT\x01\x00\x00\x00", 12);
    out[12] = static_cast<uint8_t>(W);
    out[13] = static_cast<uint8_t>(H);
    out[14] = static_cast<uint8_t>(px);
    out[15] = static_cast<uint8_t>(G);
    const int maxLetter = W - extra;
    constexpr int Margin = 8;                 // room for letters that reach left of their origin
    const int mapWidth = Margin + 2 * H + 16; // room for the widest letters of the face
    for (int c = 32; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        GlyphCoverage g = RenderGlyphAt(font, ch, H, pad, mapWidth, Margin, 1.0);
        // The ink's columns: letters are set tight, one pixel apart (plus
        // their outline and shadow), rather than at the face's advance.
        auto inkRange = [&](const GlyphCoverage& m, int& lo, int& hi) {
            lo = m.width;
            hi = -1;
            for (int x = 0; x < m.width; ++x)
                for (int y = 0; y < m.height; ++y)
                    if (IsBody(m, x, y)) {
                        lo = std::min(lo, x);
                        hi = std::max(hi, x);
                    }
        };
        int lo, hi;
        inkRange(g, lo, hi);
        int width = 0;
        if (hi < 0) {
            // No ink: the space and the characters without a picture keep
            // the face's advance (the space gains 2 more when loaded).
            const GlyphCoverage adv = RenderGlyph(font, ch, H, pad, W);
            width = (c == 32 || adv.advance == 0) ? std::min(W, adv.advance) : 0;
            if (c == 32)
                width = std::max(1, width - 2);
        } else {
            if (hi - lo + 1 > maxLetter) {
                built.squeezed.push_back(ch);
                g = RenderGlyphAt(font, ch, H, pad, mapWidth, Margin, double(maxLetter) / double(hi - lo + 1));
                inkRange(g, lo, hi);
                hi = std::min(hi, lo + maxLetter - 1);
            }
            width = std::min(W, (hi - lo + 1) + extra + (request.outline ? 0 : 1));
        }
        out[16 + c - 32] = static_cast<uint8_t>(width);
        uint8_t* glyph = out.data() + 240 + size_t(c - 32) * G;
        for (int y = 0; y < H; ++y) {
            uint32_t row = 0;
            for (int x = 0; x < W; ++x) {
                const int gx = x - pad + lo; // letter pixels start after the outline
                uint32_t v = 0;
                if (hi >= 0 && IsBody(g, gx, y)) {
                    v = 1;
                } else if (hi >= 0 && request.outline) {
                    for (int dy = -1; dy <= 1 && !v; ++dy)
                        for (int dx = -1; dx <= 1 && !v; ++dx)
                            if (IsBody(g, gx + dx, y + dy))
                                v = 2;
                }
                if (!v && hi >= 0 && request.shadow && (IsBody(g, gx - 1, y - 1) || IsBody(g, gx - 2, y - 1)))
                    v = 3;
                row |= v << (2 * x);
            }
            for (int k = 0; k < W / 4; ++k)
                glyph[y * (W / 4) + k] = static_cast<uint8_t>(row >> (8 * k));
        }
    }
    built.bytes = std::move(out);
    return built;
}

// The names the game loads its six bitmap fonts by, lower-cased.
bool IsGameFontName(const std::string& path)
{
    static const std::set<std::string> names = {"font16.fnt", "font20.fnt", "font10.fnt",
                                                "font12.fnt", "font14.fnt", "decor.fnt"};
    return names.count(LowerFileName(path)) != 0;
}

// The standard set is the game's own: its squeezed letters are part of its
// design and its names are the game's, so `warn` is off for it.
void MakeFont(const FontRequest& request, bool warn)
{
    const BuiltFont font = BuildFont(request);
    if (QString::compare(font.drawnFamily, request.family, Qt::CaseInsensitive) != 0)
        cli.Warn(request.file + ": the family \"" + request.family.toStdString() +
                 "\" is not installed; drawn with \"" + font.drawnFamily.toStdString() + "\"");
    if (warn && !font.squeezed.empty())
        cli.Warn(request.file + ": " + std::to_string(font.squeezed.size()) + " characters are wider than the " +
                 std::to_string(CellWidth) + "-pixel cell and were squeezed to fit: " + CharacterList(font.squeezed) +
                 " (a smaller --height, or no --bold, --outline or --shadow, squeezes fewer)");
    if (warn && !IsGameFontName(request.file))
        cli.Warn(request.file + ": the game loads only Fonts/font16.fnt, font20.fnt, font10.fnt, font12.fnt, "
                                "font14.fnt and Decor.fnt; give the font one of these names to use it");
    cli.WriteOutput(request.file, font.bytes);
}

} // namespace

int main(int argc, char** argv)
{
    cli.HelpIfAsked(argc, argv);
    if (argc < 2)
        cli.Refuse("OUT.fnt", "missing; give the font file to write, or --standard DIR");
    std::vector<FontRequest> requests;
    if (std::string(argv[1]) == "--standard") {
        if (argc < 3)
            cli.Refuse("--standard", "needs the directory to write the fonts into");
        if (argc > 3)
            cli.Refuse(argv[3], "unexpected argument; --standard takes only a directory");
        const std::string dir = argv[2];
        auto add = [&](const char* name, int h, bool bold, bool outline, bool shadow, const char* family) {
            FontRequest s;
            s.file = dir + "/" + name;
            s.height = h;
            s.bold = bold;
            s.outline = outline;
            s.shadow = shadow;
            s.family = QString::fromLatin1(family);
            requests.push_back(s);
        };
        add("font16.fnt", 18, true, true, false, "DejaVu Sans");
        add("font20.fnt", 22, true, true, true, "DejaVu Sans");
        add("font10.fnt", 11, false, false, false, "DejaVu Sans");
        add("font12.fnt", 13, false, false, false, "DejaVu Sans");
        add("font14.fnt", 16, true, true, false, "DejaVu Sans");
        add("Decor.fnt", 26, true, true, true, "DejaVu Serif");
        StartGlyphRendering(argc, argv);
        for (const auto& r : requests)
            MakeFont(r, false);
        return 0;
    }
    FontRequest s;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--height")
            s.height = int(cli.Number("--height", cli.Value(argc, argv, i, "the number of rows"), 4, MaxHeight));
        else if (a == "--family")
            s.family = QString::fromLocal8Bit(cli.Value(argc, argv, i, "a font family").c_str());
        else if (a == "--bold")
            s.bold = true;
        else if (a == "--outline")
            s.outline = true;
        else if (a == "--shadow")
            s.shadow = true;
        else if (a == "--standard")
            cli.Refuse(a, "comes first and alone: glimmerock-fontmaker --standard DIR");
        else if (a.size() > 1 && a[0] == '-')
            cli.Refuse(a, "unknown option");
        else if (!s.file.empty())
            cli.Refuse(a, "unexpected argument; the font to write is " + s.file);
        else
            s.file = a;
    }
    if (s.file.empty())
        cli.Refuse("OUT.fnt", "missing; give the font file to write");
    if (s.family.trimmed().isEmpty())
        cli.Refuse("--family ''", "give a font family, such as \"DejaVu Sans\"");
    cli.CheckOutput(s.file);
    StartGlyphRendering(argc, argv);
    MakeFont(s, true);
    return 0;
}
