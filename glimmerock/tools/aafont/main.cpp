// glimmerock-aafont: makes the anti-aliased font package ("Fonts\\RFonts.dat")
// from fonts installed on the system. Every font becomes one entry, scrambled
// with the font package's seed; the game registers entry 1. See Help below
// and the engine's README.
#include "GlyphRender.h"
#include "ToolCli.h"

#include "engine/Content.h"
#include "engine/DirectText.h"
#include "engine/Package.h"
#include "engine/PackageWriter.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

using namespace glimmerock::engine;

namespace {

// The limits in this text are also held in CellWidth, MaxHeight, the FontRequest defaults and the
// checks in main, so a change to one needs the other.
const char* const Help = "usage: glimmerock-aafont OUT.dat [--font HEIGHT FAMILY BOLD]...\n"
                         "\n"
                         "Makes the game's anti-aliased font package from fonts installed on the system:\n"
                         "16 levels a pixel, cells 32 pixels wide, characters 32..255 (Latin-1). Each\n"
                         "--font adds one font: HEIGHT rows (4..128), the FAMILY to draw with (see\n"
                         "fc-list) and BOLD 1 for the bold face or 0. Without --font the package holds\n"
                         "one font: 24 rows of DejaVu Sans, bold.\n"
                         "\n"
                         "The game reads Fonts/RFonts.dat and registers its first font; layer scripts\n"
                         "draw with it through FONT=-1. Letters wider than the cell are squeezed to fit,\n"
                         "with a warning that names them.\n"
                         "\n"
                         "Exit status: 0 done, 1 the package could not be written, 2 a refused argument.\n";

const ToolCli cli("glimmerock-aafont", Help);

// One --font option. The default values are the font that is built when no --font is given.
struct FontRequest {
    int height = 24;
    QString family = QStringLiteral("DejaVu Sans");
    bool bold = true;
};

// Two pixels share a byte, so the width must be even; it is also stored in a single header byte.
constexpr int CellWidth = 32;
constexpr int MaxHeight = 128;

// The bytes are a 480-byte header followed by the glyph pictures. The other two fields only feed
// the warnings in main.
struct BuiltFont {
    std::vector<uint8_t> bytes;
    std::vector<unsigned char> squeezed; // characters drawn narrower to fit the cell
    QString drawnFamily;
};

// Renders characters 32..255 at 4 bits a pixel and stores equal pictures once. The header gives
// each character the number of its picture, so characters that look alike share one.
BuiltFont BuildAAFont(const FontRequest& request)
{
    int px = request.height;
    QFont font = MakerFont(request.family, px, request.bold);
    // The requested height is for the whole line, which can be taller than the font's pixel size,
    // so the size shrinks until the line fits. It stops at 4 even if the line is still too tall.
    while (px > 4 && FontLineHeight(font) > request.height) {
        --px;
        font = MakerFont(request.family, px, request.bold);
    }
    BuiltFont built;
    built.drawnFamily = DrawnFamily(font);
    const int H = request.height, W = CellWidth;
    // Bytes in one glyph: 24 rows of 32 pixels take 24 * 16 = 384.
    const uint32_t G = uint32_t(H * (W / 2));
    // Bytes 20 and 21 hold height and width, 24..27 the glyph size, 32..255 the glyph number of
    // each character and 256..479 its advance. Character codes index the header directly, so codes
    // below 32 would run into the size fields.
    std::vector<uint8_t> header(480, 0);
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<std::vector<uint8_t>, int> seen;
    // Glyph 0 is blank: the space and every character without a picture.
    glyphs.push_back(std::vector<uint8_t>(G, 0));
    // With the blank picture already known, a character that renders empty finds number 0 by the
    // ordinary lookup.
    seen[glyphs[0]] = 0;
    for (int c = 32; c < 256; ++c) {
        const GlyphCoverage g = RenderGlyph(font, static_cast<unsigned char>(c), H, 0, W);
        header[256 + c - 32] = static_cast<uint8_t>(std::min(g.advance, 255));
        if (g.squeezed)
            built.squeezed.push_back(static_cast<unsigned char>(c));
        std::vector<uint8_t> bytes(G, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Scales 0..255 to 0..15 with rounding: 128 becomes 8 and 255 becomes 15. The left
                // pixel of a pair goes into the low half of the byte, so 15 followed by 8 is
                // stored as 0x8F.
                const int a = (g.At(x, y) * 15 + 127) / 255;
                bytes[size_t(y) * (W / 2) + x / 2] |= static_cast<uint8_t>((x & 1) ? a << 4 : a);
            }
        auto it = seen.find(bytes);
        int number;
        if (it != seen.end()) {
            number = it->second;
        } else {
            // The number is the picture's place in glyphs. At most 224 characters and the blank
            // make 225 pictures, so it fits the header byte.
            number = static_cast<int>(glyphs.size());
            seen[bytes] = number;
            glyphs.push_back(bytes);
        }
        header[c] = static_cast<uint8_t>(number);
    }
    header[20] = static_cast<uint8_t>(H);
    header[21] = static_cast<uint8_t>(W);
    // Lowest byte first: 384 is stored as 0x80, 0x01, 0, 0.
    for (int k = 0; k < 4; ++k)
        header[24 + k] = static_cast<uint8_t>(G >> (8 * k));
    // Pictures follow in number order, so glyph n starts at 480 + n * G.
    built.bytes = header;
    for (const auto& g : glyphs)
        built.bytes.insert(built.bytes.end(), g.begin(), g.end());
    return built;
}

} // namespace

int main(int argc, char** argv)
{
    const Content content; // the package reader and fonts this tool works with
    cli.HelpIfAsked(argc, argv);
    // A lone "-" is accepted as the output name; anything longer that starts with a dash is taken
    // for an option.
    if (argc < 2 || (argv[1][0] == '-' && argv[1][1] != '\0'))
        cli.Refuse("OUT.dat", "missing; give the package to write first");
    const std::string outPath = argv[1];
    cli.CheckOutput(outPath);
    std::vector<FontRequest> requests;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a != "--font")
            cli.Refuse(a,
                       a[0] == '-' ? "unknown option" : "unexpected argument; each font is --font HEIGHT FAMILY BOLD");
        if (i + 3 >= argc)
            cli.Refuse("--font", "needs HEIGHT FAMILY BOLD after it, such as --font 24 \"DejaVu Sans\" 1");
        if (requests.size() == size_t(MaxAAFonts))
            cli.Refuse("--font", "one font too many: the engine registers at most 20");
        FontRequest s;
        s.height = int(cli.Number("--font HEIGHT", argv[i + 1], 4, MaxHeight));
        s.family = QString::fromLocal8Bit(argv[i + 2]);
        if (s.family.trimmed().isEmpty())
            cli.Refuse("--font FAMILY ''", "give a font family, such as \"DejaVu Sans\"");
        const std::string bold = argv[i + 3];
        if (bold != "0" && bold != "1")
            cli.Refuse("--font BOLD " + Quoted(bold), "give 1 for the bold face or 0");
        s.bold = bold == "1";
        requests.push_back(s);
        // Steps over the three values, and the loop's own ++i moves past --font. A FAMILY that
        // starts with a dash is therefore read as a name.
        i += 3;
    }
    if (requests.empty())
        requests.push_back(FontRequest{});
    if (LowerFileName(outPath) != "rfonts.dat")
        cli.Warn(outPath + ": the game reads its anti-aliased font only from Fonts/RFonts.dat; give the package "
                           "that name to use it");
    if (requests.size() > 1)
        cli.Warn("the game registers only the first of the " + std::to_string(requests.size()) +
                 " fonts in the package; the others are stored but the game does not load them");
    StartGlyphRendering(argc, argv);
    std::vector<PackageInput> inputs;
    for (size_t i = 0; i < requests.size(); ++i) {
        const FontRequest& r = requests[i];
        BuiltFont font = BuildAAFont(r);
        const std::string which = "font " + std::to_string(i + 1);
        // Qt quietly picks another font when a family is not installed, so the drawn family is
        // compared with the requested one. Case is ignored, so "dejavu sans" gives no warning.
        if (QString::compare(font.drawnFamily, r.family, Qt::CaseInsensitive) != 0)
            cli.Warn(which + ": the family \"" + r.family.toStdString() + "\" is not installed; drawn with \"" +
                     font.drawnFamily.toStdString() + "\"");
        if (!font.squeezed.empty())
            cli.Warn(which + ": " + std::to_string(font.squeezed.size()) + " characters are wider than the " +
                     std::to_string(CellWidth) + "-pixel cell and were squeezed to fit: " +
                     CharacterList(font.squeezed) + " (a smaller HEIGHT squeezes fewer)");
        PackageInput in;
        in.name = "RFONT" + std::to_string(i + 1);
        in.kind = package_format::KindNone;
        in.method = package_format::MethodLzw;
        // The move leaves font.bytes unspecified, which does no harm because font ends with this
        // round of the loop.
        in.data = std::move(font.bytes);
        inputs.push_back(std::move(in));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildPackage(inputs, true, package_format::FontSeed, bytes, error))
        cli.Fail(outPath, error);
    cli.WriteOutput(outPath, bytes);
    return 0;
}
