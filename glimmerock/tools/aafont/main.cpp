// glimmerock-aafont: makes the anti-aliased font package ("Fonts\RFonts.dat")
// from system fonts. Every font becomes one entry, scrambled with the font
// package's seed; the game registers entry 1.
//
//   glimmerock-aafont OUT.dat [--font HEIGHT FAMILY BOLD(0|1)]...
//
// Without --font, one font is made: 24 pixel rows of DejaVu Sans Bold.
#include "GlyphRender.h"

#include "engine/Package.h"
#include "engine/PackageWriter.h"

#include <QString>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

struct FontRequest {
    int height = 24;
    QString family = QStringLiteral("DejaVu Sans");
    bool bold = true;
};

constexpr int CellWidth = 32;

std::vector<uint8_t> BuildAAFont(const FontRequest& request)
{
    int px = request.height;
    QFont font = MakerFont(request.family, px, request.bold);
    while (px > 4 && FontLineHeight(font) > request.height) {
        --px;
        font = MakerFont(request.family, px, request.bold);
    }
    const int H = request.height, W = CellWidth;
    const uint32_t G = uint32_t(H * (W / 2));
    std::vector<uint8_t> header(480, 0);
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<std::vector<uint8_t>, int> seen;
    // Glyph 0 is blank: the space and every character without a picture.
    glyphs.push_back(std::vector<uint8_t>(G, 0));
    seen[glyphs[0]] = 0;
    for (int c = 32; c < 256; ++c) {
        const GlyphCoverage g = RenderGlyph(font, static_cast<unsigned char>(c), H, 0, W);
        header[256 + c - 32] = static_cast<uint8_t>(std::min(g.advance, 255));
        std::vector<uint8_t> bytes(G, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int a = (g.At(x, y) * 15 + 127) / 255;
                bytes[size_t(y) * (W / 2) + x / 2] |= static_cast<uint8_t>((x & 1) ? a << 4 : a);
            }
        auto it = seen.find(bytes);
        int number;
        if (it != seen.end()) {
            number = it->second;
        } else {
            number = static_cast<int>(glyphs.size());
            seen[bytes] = number;
            glyphs.push_back(bytes);
        }
        header[c] = static_cast<uint8_t>(number);
    }
    header[20] = static_cast<uint8_t>(H);
    header[21] = static_cast<uint8_t>(W);
    for (int k = 0; k < 4; ++k)
        header[24 + k] = static_cast<uint8_t>(G >> (8 * k));
    std::vector<uint8_t> out = header;
    for (const auto& g : glyphs)
        out.insert(out.end(), g.begin(), g.end());
    return out;
}

int Usage()
{
    std::cerr << "usage: glimmerock-aafont OUT.dat [--font HEIGHT FAMILY BOLD]...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    StartGlyphRendering(argc, argv);
    if (argc < 2)
        return Usage();
    const std::string outPath = argv[1];
    std::vector<FontRequest> requests;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--font" && i + 3 < argc) {
            FontRequest s;
            s.height = std::atoi(argv[i + 1]);
            s.family = QString::fromLocal8Bit(argv[i + 2]);
            s.bold = std::atoi(argv[i + 3]) != 0;
            if (s.height < 4 || s.height > 128)
                return Usage();
            requests.push_back(s);
            i += 3;
        } else {
            return Usage();
        }
    }
    if (requests.empty())
        requests.push_back(FontRequest{});
    std::vector<PackageInput> inputs;
    for (size_t i = 0; i < requests.size(); ++i) {
        PackageInput in;
        in.name = "RFONT" + std::to_string(i + 1);
        in.kind = package_format::KindNone;
        in.method = package_format::MethodLzw;
        in.data = BuildAAFont(requests[i]);
        inputs.push_back(std::move(in));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildPackage(inputs, true, package_format::FontSeed, bytes, error)) {
        std::cerr << "glimmerock-aafont: " << error << "\n";
        return 1;
    }
    std::error_code ec;
    if (std::filesystem::path(outPath).has_parent_path())
        std::filesystem::create_directories(std::filesystem::path(outPath).parent_path(), ec);
    std::ofstream f(outPath, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return f ? 0 : 1;
}
