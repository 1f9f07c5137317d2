// glimmerock-fontmaker: renders a bitmap font (".fnt") from a system font.
//
//   glimmerock-fontmaker OUT.fnt --height H [--family F] [--bold] [--outline] [--shadow]
//   glimmerock-fontmaker --standard DIR
//
// Pixel values: 1 the letter, 2 a one-pixel outline around it (--outline),
// 3 a drop shadow below right (--shadow). Cells are 16 pixels wide; wider
// letters are squeezed to fit. --standard writes the six fonts the game loads:
// font10, font12, font14, font16, font20 and Decor.
#include "GlyphRender.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int CellWidth = 16;

struct FontRequest {
    std::string file;
    int height = 16;
    QString family = QStringLiteral("DejaVu Sans");
    bool bold = false;
    bool outline = false;
    bool shadow = false;
};

bool IsBody(const GlyphCoverage& g, int x, int y) { return g.At(x, y) >= 110; }

std::vector<uint8_t> BuildFont(const FontRequest& request)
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
    constexpr int Margin = 8;  // room for letters that reach left of their origin
    for (int c = 32; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        GlyphCoverage g = RenderGlyphAt(font, ch, H, pad, 48, Margin, 1.0);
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
                g = RenderGlyphAt(font, ch, H, pad, 48, Margin, double(maxLetter) / double(hi - lo + 1));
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
                const int gx = x - pad + lo;  // letter pixels start after the outline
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
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    if (std::filesystem::path(path).has_parent_path())
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

int Usage()
{
    std::cerr << "usage: glimmerock-fontmaker OUT.fnt --height H [--family F] [--bold] [--outline] [--shadow]\n"
                 "       glimmerock-fontmaker --standard DIR\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    StartGlyphRendering(argc, argv);
    if (argc < 3)
        return Usage();
    std::vector<FontRequest> requests;
    if (std::string(argv[1]) == "--standard") {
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
    } else {
        FontRequest s;
        s.file = argv[1];
        for (int i = 2; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--height" && i + 1 < argc) s.height = std::atoi(argv[++i]);
            else if (a == "--family" && i + 1 < argc) s.family = QString::fromLocal8Bit(argv[++i]);
            else if (a == "--bold") s.bold = true;
            else if (a == "--outline") s.outline = true;
            else if (a == "--shadow") s.shadow = true;
            else return Usage();
        }
        if (s.height < 4 || s.height > 64)
            return Usage();
        requests.push_back(s);
    }
    for (const auto& s : requests) {
        if (!WriteFile(s.file, BuildFont(s))) {
            std::cerr << "cannot write " << s.file << "\n";
            return 1;
        }
    }
    return 0;
}
