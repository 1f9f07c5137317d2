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

struct FontSpec {
    std::string file;
    int height = 16;
    QString family = QStringLiteral("DejaVu Sans");
    bool bold = false;
    bool outline = false;
    bool shadow = false;
};

bool IsBody(const GlyphCoverage& g, int x, int y) { return g.At(x, y) >= 110; }

std::vector<uint8_t> BuildFont(const FontSpec& spec)
{
    const int pad = (spec.outline ? 1 : 0);
    const int extra = pad * 2 + (spec.shadow ? 1 : 0);
    // The letters' pixel size: the line (ascent + descent) fills the rows
    // left after the outline and shadow.
    int px = spec.height;
    QFont font = MakerFont(spec.family, px, spec.bold);
    while (px > 4 && FontLineHeight(font) > spec.height - extra) {
        --px;
        font = MakerFont(spec.family, px, spec.bold);
    }
    const int H = spec.height;
    const int W = CellWidth;
    const int G = H * (W / 4);
    std::vector<uint8_t> out(240 + size_t(224) * G, 0);
    std::memcpy(out.data(), "GLIMFONT\x01\x00\x00\x00", 12);
    out[12] = static_cast<uint8_t>(W);
    out[13] = static_cast<uint8_t>(H);
    out[14] = static_cast<uint8_t>(px);
    out[15] = static_cast<uint8_t>(G);
    const int maxLetter = W - extra;
    for (int c = 32; c < 256; ++c) {
        const GlyphCoverage g = RenderGlyph(font, static_cast<unsigned char>(c), H, pad, maxLetter);
        // The outline may overlap the next letter's; only the shadow adds room.
        const int width = g.advance == 0 ? 0 : std::min(W, g.advance + pad + (spec.shadow ? 1 : 0));
        out[16 + c - 32] = static_cast<uint8_t>(width);
        uint8_t* glyph = out.data() + 240 + size_t(c - 32) * G;
        for (int y = 0; y < H; ++y) {
            uint32_t row = 0;
            for (int x = 0; x < W; ++x) {
                const int gx = x - pad;  // letter pixels start after the outline
                uint32_t v = 0;
                if (IsBody(g, gx, y)) {
                    v = 1;
                } else if (spec.outline) {
                    for (int dy = -1; dy <= 1 && !v; ++dy)
                        for (int dx = -1; dx <= 1 && !v; ++dx)
                            if (IsBody(g, gx + dx, y + dy))
                                v = 2;
                }
                if (!v && spec.shadow && (IsBody(g, gx - 1, y - 1) || IsBody(g, gx - 2, y - 1)))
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
    std::vector<FontSpec> specs;
    if (std::string(argv[1]) == "--standard") {
        const std::string dir = argv[2];
        auto add = [&](const char* name, int h, bool bold, bool outline, bool shadow, const char* family) {
            FontSpec s;
            s.file = dir + "/" + name;
            s.height = h;
            s.bold = bold;
            s.outline = outline;
            s.shadow = shadow;
            s.family = QString::fromLatin1(family);
            specs.push_back(s);
        };
        add("font16.fnt", 18, true, true, false, "DejaVu Sans");
        add("font20.fnt", 22, true, true, true, "DejaVu Sans");
        add("font10.fnt", 11, false, false, false, "DejaVu Sans");
        add("font12.fnt", 13, false, false, false, "DejaVu Sans");
        add("font14.fnt", 16, true, true, false, "DejaVu Sans");
        add("Decor.fnt", 26, true, true, true, "DejaVu Serif");
    } else {
        FontSpec s;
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
        specs.push_back(s);
    }
    for (const auto& s : specs) {
        if (!WriteFile(s.file, BuildFont(s))) {
            std::cerr << "cannot write " << s.file << "\n";
            return 1;
        }
    }
    return 0;
}
