// The build tools run as the build runs them, and what they write is read
// back through the engine.
#include "EngineFixture.h"
#include "StrictPackageReader.h"

#include <QFileInfo>
#include <QProcess>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Runs a tool to its end and returns its exit status, with -1 standing for a tool that did not
// start, crashed or ran longer than 60 seconds. The output is filled in only when the tool
// finished.
int RunTool(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    // Standard output comes first and standard error after it, so the text does not show how the
    // two were interleaved.
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One finished run with its two streams kept apart. The code stays -1 unless the tool ended
// normally, so it never matches an expected status of 0, 1 or 2.
struct ToolRun {
    int code = -1;
    std::string out, err;
    // The lines of standard error, without Qt's own notes about the session.
    std::vector<std::string> ErrLines() const
    {
        // A line is dropped only when it starts with the prefix: rfind with position 0 can match
        // nowhere else. Blank lines are kept and counted, so the tests can demand an exact number
        // of lines. Empty input gives no lines.
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("QStandardPaths:", 0) != 0)
                lines.push_back(line);
        return lines;
    }
};

// Like RunTool, but for tests that must know which stream a message went to. After a timeout both
// strings are empty and the code is -1.
ToolRun RunProcess(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// The bare file name of the program, which the tools are expected to put before each message and
// after "usage: ".
std::string ToolName(const QString& program)
{
    return QFileInfo(program).fileName().toStdString();
}

// Tools get full paths below the fixture's writable directory, while the engine calls name the
// same files relative to it, so a package written as Path("p.dat") is opened as "p.dat".
class Tools : public EngineTest {
protected:
    QString Path(const std::string& name) { return writable_.filePath(QString::fromStdString(name)); }
    bool Exists(const std::string& name) { return std::filesystem::exists(Path(name).toStdString()); }
    // A file that is not there reads as an empty vector, so a comparison with the expected bytes
    // fails without an exception.
    std::vector<uint8_t> Read(const std::string& name)
    {
        std::ifstream in(Path(name).toStdString(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(Tools, PackWritesListsAndExtractsEveryMethod)
{
    // The phrase is 13 characters long, so the index i % 13 never reaches the literal's closing
    // zero. The repetition gives the LZW method something to shorten.
    std::vector<uint8_t> text;
    for (int i = 0; i < 5000; ++i)
        text.push_back(uint8_t("glimmer rock "[i % 13]));
    WriteFile("in/text.txt", text);
    WriteFile("in/pic.bmp", MakeSolidBmp(9, 7, {10, 200, 30}));
    // 400 pairs make 800 bytes. The second byte of a pair climbs from -20 to 19 and starts again
    // every 40 pairs, while the first one jumps by 37 each time and wraps at 256.
    std::vector<uint8_t> samples;
    for (int i = 0; i < 400; ++i) {
        samples.push_back(uint8_t(i * 37));
        samples.push_back(uint8_t((i % 40) - 20));
    }
    WriteFile("in/s.raw", samples);
    for (const char* scramble : {"", "--scramble"}) {
        // Both rounds write the same p.dat, so the second also shows that create replaces a
        // package that is already there.
        QStringList args = {"create", Path("p.dat")};
        if (*scramble)
            args << scramble;
        // A --method holds for the files after it until another one is given, while a --name
        // belongs to the next file alone. The picture has no --name and is entered under its file
        // name.
        args << "--method"
             << "stored" << Path("in/pic.bmp") << "--method"
             << "lzw"
             << "--name"
             << "TXT" << Path("in/text.txt");
        // The same samples go in once for each method. The method's own name serves as the entry
        // name, which keeps the six entries distinct and extracts them to separate files.
        for (const char* m : {"s4", "s6", "s8", "w4", "w6", "w8"})
            args << "--method" << m << "--name" << QString::fromLatin1(m) << Path("in/s.raw");
        ASSERT_EQ(RunTool(GLIMMEROCK_PACK, args), 0);
        QString listing;
        ASSERT_EQ(RunTool(GLIMMEROCK_PACK, {"list", Path("p.dat")}, &listing), 0) << listing.toStdString();
        EXPECT_TRUE(listing.contains("pic.bmp")) << listing.toStdString();
        // Eight entries are expected to pass: the picture, the text and the six sample entries.
        EXPECT_EQ(listing.count(" ok"), 8) << listing.toStdString();
        // A wrong seed shows as damaged entries when scrambled.
        EXPECT_EQ(RunTool(GLIMMEROCK_PACK, {"list", Path("p.dat"), "--seed", "font"}), *scramble ? 1 : 0);
        // No seed is given here, not even for the scrambled round, so the tool's default must
        // agree with the picture seed the engine uses below.
        ASSERT_EQ(RunTool(GLIMMEROCK_PACK, {"extract", Path("p.dat"), Path("out")}), 0);
        EXPECT_EQ(Read("out/TXT"), text);
        EXPECT_EQ(Read("out/pic.bmp"), MakeSolidBmp(9, 7, {10, 200, 30}));
        // The sample entry is held to its decoded length alone, here 800 bytes; its contents are
        // not compared.
        EXPECT_EQ(Read("out/w8").size(), samples.size());
        // The engine finds the picture by its name without extension.
        ASSERT_TRUE(OpenPackage("p.dat", package_format::PictureSeed));
        // The entry is stored as pic.bmp, so finding it as PIC also shows that the lookup ignores
        // case.
        EXPECT_EQ(EntryKind(FindEntry("PIC"), -1), package_format::KindBmp);
        ClosePackage();
    }
    // Any status but 0 will do here; the exact ones are checked in
    // RefusedArgumentsAreNamedOnOneLine.
    EXPECT_NE(RunTool(GLIMMEROCK_PACK, {"create", Path("bad.dat"), Path("in/missing")}), 0);
    EXPECT_NE(RunTool(GLIMMEROCK_PACK, {"list", Path("in/text.txt")}), 0);
}

TEST_F(Tools, PackagesDecodeWithAReaderBuiltFromTheFormatAlone)
{
    struct Input {
        const char* name;
        std::vector<uint8_t> data;
    };
    // A fixed start value gives the same bytes on every run, so a failure can be repeated. The
    // state is shared by both noise inputs and the text, which makes each continue the sequence
    // instead of repeating it.
    uint32_t s = 2024;
    auto noise = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& b : v) {
            s = s * 1103515245u + 12345u;
            // The byte is taken from bits 16 to 23, because the lowest bits of such a generator
            // repeat after very short periods.
            b = uint8_t(s >> 16);
        }
        return v;
    };
    std::vector<uint8_t> text;
    static const char* const words[] = {"stones ", "fall ", "into ", "the ",    "well, ",   "three ",
                                        "in ",     "a ",    "row\n", "vanish ", "glimmer ", "rock "};
    // Whole words are added, so the text may end a few bytes past 400000. Repeated words in random
    // order give dictionary strings of many lengths.
    while (text.size() < 400000) {
        s = s * 1103515245u + 12345u;
        const char* w = words[(s >> 16) % 12];
        text.insert(text.end(), w, w + std::strlen(w));
    }
    // The inputs pull LZW in different directions. One byte is the shortest stream, noise has few
    // repeats and fills the dictionary quickly, and a long run of zeros leads to codes that name
    // the entry still being built. The two large inputs go far beyond what one dictionary can
    // hold.
    const Input inputs[] = {
        {"ONE", {7}},
        {"NOISE802", noise(802)},
        {"TEXT", text},
        {"ZEROS", std::vector<uint8_t>(1 << 20, 0)},
        {"NOISE5M", noise(5 << 20)},
    };
    // One --method ahead of the files covers all five. The package is scrambled with the default
    // seed, which the strict reader is then given as PictureSeed.
    QStringList args = {"create", Path("strict.dat"), "--scramble", "--method", "lzw"};
    for (const Input& in : inputs) {
        WriteFile(std::string("in/") + in.name, in.data);
        args << Path(std::string("in/") + in.name);
    }
    QString output;
    ASSERT_EQ(RunTool(GLIMMEROCK_PACK, args, &output), 0) << output.toStdString();
    std::vector<strict::Entry> entries;
    std::string error;
    ASSERT_TRUE(strict::ReadPackage(Read("strict.dat"), package_format::PictureSeed, entries, error)) << error;
    // This has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(entries.size(), std::size(inputs));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, inputs[i].name);
        EXPECT_EQ(entries[i].method, package_format::MethodLzw);
        // Entries must come back in command-line order for the index to pair them. A mismatch
        // reports the entry's name and not its bytes.
        EXPECT_TRUE(entries[i].data == inputs[i].data) << inputs[i].name;
    }
}

TEST_F(Tools, FontMakersWriteFontsTheEngineDraws)
{
    ASSERT_EQ(RunTool(GLIMMEROCK_FONTMAKER, {"--standard", Path("Fonts")}), 0);
    for (const char* f : {"font16", "font20", "font10", "font12", "font14", "Decor"})
        ASSERT_TRUE(LoadBitmapFont(std::string("Fonts\\") + f + ".fnt")) << f;
    // font10 is the third font in the list above, and number 3 is expected to select it.
    SelectFont(3); // font10
    EXPECT_EQ(FontHeight(), 11);
    // With no extra spacing, the widths below are those of the letters alone. They have to differ,
    // since the font is proportional, and stay within the 16-pixel cell.
    SetTextSpacing(0);
    const int wi = TextWidth("i"), wm = TextWidth("M");
    EXPECT_GT(wi, 0);
    EXPECT_GT(wm, wi);
    EXPECT_LE(wm, 16);
    std::vector<uint16_t> px(64 * 16, 0);
    // The last two arguments are bytes per pixel and bytes per row, so 64 pixels of 2 bytes make
    // 128. The buffer starts at zero, so each 0xFFFF found in it was drawn.
    SetTextTarget(px.data(), 64, 16, 2, 128);
    SetFontColor(1, 0xFFFF);
    DrawBitmapText(0, 0, "Hello");
    EXPECT_GT(std::count(px.begin(), px.end(), 0xFFFF), 20);

    ASSERT_EQ(RunTool(GLIMMEROCK_AAFONT, {Path("Fonts/RFonts.dat")}), 0);
    ASSERT_TRUE(OpenPackage("Fonts\\RFonts.dat", package_format::FontSeed));
    // Entries are numbered from 1. The font is measured and drawn after ClosePackage, so it must
    // not depend on the package staying open.
    ASSERT_TRUE(RegisterAAFont(ReadEntry(1)));
    ClosePackage();
    EXPECT_GT(AATextWidth("Hello"), 30);
    std::vector<uint32_t> px32(100 * 30, 0);
    SetTextTarget(px32.data(), 100, 30, 4, 400);
    SetAAColor(0xFFFFFF);
    DrawAAText(0, 0, "Hello");
    // Only pixels of the full text colour are counted; the blended ones at the edges of the
    // letters are left out.
    EXPECT_GT(std::count(px32.begin(), px32.end(), 0xFFFFFFu), 20);
}

// Every refused argument: status 2 (1 for a file that cannot be read), one
// line on standard error naming the argument, and nothing written.
TEST_F(Tools, RefusedArgumentsAreNamedOnOneLine)
{
    // but1.bmp is a good picture, so a case that uses it can be refused only for the argument
    // under test.
    WriteFile("in/but1.bmp", MakeSolidBmp(2, 2, {255, 0, 0}));
    WriteFile("in/empty.bin", {});
    WriteFile("in/averyverylongname.bmp", MakeSolidBmp(2, 2, {255, 0, 0}));
    WriteText("in/notes.txt", "not a package");
    const QString pack = GLIMMEROCK_PACK, fnt = GLIMMEROCK_FONTMAKER, aa = GLIMMEROCK_AAFONT;
    const QString out = Path("out/result"), f = Path("in/but1.bmp");
    // 129 files are one more than the tool takes. Each has its own short name, so neither a
    // repeated nor an overlong name can be the cause of the refusal.
    QStringList tooManyFiles = {"create", out};
    for (int i = 0; i < 129; ++i)
        tooManyFiles << "--name" << QString("E%1").arg(i) << f;
    // Each --font takes a height, a family and a 0 or 1 for bold. These groups are all well
    // formed, so what is refused is the count of 21.
    QStringList tooManyFonts = {out};
    for (int i = 0; i < 21; ++i)
        tooManyFonts << "--font"
                     << "12"
                     << "DejaVu Sans"
                     << "0";
    struct Case {
        QString tool;
        QStringList args;
        std::string named; // what the line must name
        int code = 2;
    };
    // Some cases fix an order of checks: list with a surplus argument gives 2 although its file is
    // no package either, so arguments are judged before the file is read. The seed 70000 is
    // refused because a seed has 16 bits and ends at 65535.
    const Case cases[] = {
        {pack, {}, "command"},
        {pack, {"frob"}, "frob"},
        {pack, {"create", out}, "create"},
        {pack, {"create", out, "--method", "zip", f}, "--method zip"},
        {pack, {"create", out, "--kind", "png", f}, "--kind png"},
        {pack, {"create", out, "--seed", "70000", f}, "--seed 70000"},
        {pack, {"create", out, "--seed"}, "--seed"},
        {pack, {"create", out, "--name", "FOURTEENCHARSX", f}, "--name FOURTEENCHARSX"},
        {pack, {"create", out, f, "--name", "LAST"}, "--name LAST"},
        {pack, {"create", out, Path("in/averyverylongname.bmp")}, "averyverylongname.bmp"},
        {pack, {"create", out, "--frob", f}, "--frob"},
        {pack, tooManyFiles, "but1.bmp: one file too many"},
        {pack, {"create", Path("in"), f}, Path("in").toStdString()},
        {pack, {"create", out, Path("in/missing.bmp")}, "missing.bmp", 1},
        {pack, {"create", out, Path("in/empty.bin")}, "empty.bin", 1},
        {pack, {"list"}, "list"},
        {pack, {"list", Path("in/notes.txt")}, "notes.txt", 1},
        {pack, {"list", Path("in/notes.txt"), "more"}, "more"},
        {pack, {"extract", Path("in/notes.txt")}, "extract"},
        {fnt, {}, "OUT.fnt"},
        {fnt, {out, "--height", "64"}, "--height 64"},
        {fnt, {out, "--height", "tall"}, "--height tall"},
        {fnt, {out, "--height"}, "--height"},
        {fnt, {out, "--italic"}, "--italic"},
        {fnt, {out, Path("out/second.fnt")}, "second.fnt"},
        {fnt, {"--standard"}, "--standard"},
        {fnt, {"--standard", out, "--bold"}, "--bold"},
        {aa, {}, "OUT.dat"},
        {aa, {"--font", "24", "DejaVu Sans", "1"}, "OUT.dat"},
        {aa, {out, "--font", "24", "DejaVu Sans"}, "--font"},
        {aa, {out, "--font", "200", "DejaVu Sans", "1"}, "--font HEIGHT 200"},
        {aa, {out, "--font", "24", "DejaVu Sans", "yes"}, "--font BOLD yes"},
        {aa, {out, "--font", "24", "", "1"}, "--font FAMILY"},
        {aa, {out, "extra"}, "extra"},
        {aa, tooManyFonts, "--font"},
    };
    for (const Case& c : cases) {
        // The label is cut to 120 characters because the case with 129 files would flood the
        // report.
        const std::string what = ToolName(c.tool) + " " + c.args.join(' ').left(120).toStdString();
        const ToolRun r = RunProcess(c.tool, c.args);
        EXPECT_EQ(r.code, c.code) << what;
        const auto lines = r.ErrLines();
        // Stops the test unless there is exactly one line, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << what << "\n" << r.err;
        EXPECT_EQ(lines[0].rfind(ToolName(c.tool) + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.named), std::string::npos) << what << "\n" << lines[0];
        EXPECT_EQ(r.out, "") << what;
        // Looked at after each case, so the first failure points to the command that left the file
        // behind.
        EXPECT_FALSE(Exists("out/result")) << what;
        EXPECT_FALSE(Exists("out/second.fnt")) << what;
    }
    for (const QString& tool : {pack, fnt, aa}) {
        const ToolRun help = RunProcess(tool, {"--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_EQ(help.out.rfind("usage: " + ToolName(tool), 0), 0u) << help.out;
        EXPECT_TRUE(help.ErrLines().empty()) << help.err;
    }
}

// A warning wherever the file will not serve what was asked; the file is
// written all the same. The clean runs warn about nothing.
TEST_F(Tools, WarningsWhereTheFormatChangesWhatWasAsked)
{
    // The pictures are alike because these warnings depend on the names and their order, not on
    // the contents.
    for (const char* name : {"but1.bmp", "but10.bmp", "defbut1.bmp"})
        WriteFile(std::string("in/") + name, MakeSolidBmp(2, 2, {0, 0, 255}));
    const QString pack = GLIMMEROCK_PACK, fnt = GLIMMEROCK_FONTMAKER, aa = GLIMMEROCK_AAFONT;
    const QString b1 = Path("in/but1.bmp"), b10 = Path("in/but10.bmp"), def1 = Path("in/defbut1.bmp");
    struct Case {
        QString tool;
        QStringList args;
        std::vector<std::string> warnings; // one line each, in order
    };
    // Order matters to the lookup. With but1 first the package is silent, but defbut1 or but10
    // placed ahead of it takes the request for but1. The output's file name counts too:
    // graphics.dat is held to the picture seed and RFonts.dat to the font seed. An empty list
    // demands silence.
    const Case cases[] = {
        {pack, {"create", Path("out/graphics.dat"), "--scramble", b1, b10, def1}, {}},
        {pack, {"create", Path("out/p.dat"), def1, b1}, {"entry 2 but1.bmp is hidden by entry 1 defbut1.bmp"}},
        {pack, {"create", Path("out/p.dat"), b10, b1}, {"request for but1 finds but10.bmp"}},
        {pack,
         {"create", Path("out/p.dat"), b1, "--name", "BUT1.BMP", def1},
         {"entry 2 BUT1.BMP (from " + def1.toStdString() + ") has the same name as entry 1 but1.bmp"}},
        {pack, {"create", Path("out/p.dat"), b1, "--name", "but1.jpg", b10}, {"both answer to but1"}},
        {pack, {"create", Path("out/p.dat"), "--seed", "font", b1}, {"--seed has no effect without --scramble"}},
        {pack, {"create", Path("out/graphics.dat"), "--scramble", "--seed", "7", b1}, {"with the picture seed"}},
        {pack, {"create", Path("out/RFonts.dat"), "--scramble", b1}, {"with the font seed"}},
        {fnt, {Path("out/font12.fnt"), "--height", "12"}, {}},
        {fnt,
         {Path("out/font20.fnt"), "--height", "24", "--bold", "--outline", "--shadow"},
         {"characters are wider than the 16-pixel cell and were squeezed to fit: "}},
        {fnt, {Path("out/mine.fnt"), "--height", "12"}, {"the game loads only Fonts/font16.fnt"}},
        {fnt,
         {Path("out/font10.fnt"), "--height", "10", "--family", "No Such Family"},
         {"\"No Such Family\" is not installed"}},
        {aa, {Path("out/RFonts.dat")}, {}},
        {aa,
         {Path("out/RFonts.dat"), "--font", "56", "DejaVu Sans", "1"},
         {"characters are wider than the 32-pixel cell and were squeezed to fit: "}},
        {aa, {Path("out/Big.dat")}, {"only from Fonts/RFonts.dat"}},
        {aa,
         {Path("out/RFonts.dat"), "--font", "12", "DejaVu Sans", "0", "--font", "16", "DejaVu Sans", "1"},
         {"registers only the first of the 2 fonts"}},
    };
    for (const Case& c : cases) {
        // Clearing the directory makes the check at the end of the loop prove that this very run
        // wrote its file. It also leaves the tool to create the directory.
        std::filesystem::remove_all(Path("out").toStdString());
        const std::string what = ToolName(c.tool) + " " + c.args.join(' ').toStdString();
        const ToolRun r = RunProcess(c.tool, c.args);
        EXPECT_EQ(r.code, 0) << what << "\n" << r.err;
        const auto lines = r.ErrLines();
        ASSERT_EQ(lines.size(), c.warnings.size()) << what << "\n" << r.err;
        for (size_t i = 0; i < c.warnings.size(); ++i) {
            const std::string& line = lines[i];
            EXPECT_EQ(line.rfind(ToolName(c.tool) + ": warning: ", 0), 0u) << line;
            EXPECT_NE(line.find(c.warnings[i]), std::string::npos) << what << "\n" << line;
        }
        // The output path is the second argument for the pack tool, after "create", and the first
        // for the two font tools.
        EXPECT_TRUE(Exists("out/" + QFileInfo(c.args[c.tool == pack ? 1 : 0]).fileName().toStdString())) << what;
    }
}

// A small mod made only with the tools, the way the engine's README shows:
// a screen's package with a layer script, pictures and buttons, a bitmap font
// in the place of font 1 and an anti-aliased font package. The engine loads
// every piece of it.
TEST_F(Tools, AModMadeWithTheToolsLoadsInTheEngine)
{
    // Different colours and sizes tell the pictures apart, so a request for but1 that reached
    // defbut1 would show at once.
    const Rgb blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0};
    WriteFile("in/Back.jpg", MakeJpeg(64, 24, blue));
    WriteFile("in/but1.bmp", MakeSolidBmp(3, 3, red));
    WriteFile("in/defbut1.bmp", MakeSolidBmp(5, 5, green));
    // The source is named without its extension and lies in the same package as the script. The
    // three text colours are white, red and green, none of them the blue of the background, so the
    // counts below see the text alone.
    WriteText("in/Image.lay", "SRC=Modes\\Mod\\Back\n"
                              "FONT=1 X=2 Y=2 TEXTCOLOR=0FFFFFFH,0FF0000H,0FF00H TEXT=Hello DIRECT NOBLT\n");
    const ToolRun packed =
        RunProcess(GLIMMEROCK_PACK, {"create", Path("Modes/Mod/graphics.dat"), "--scramble", Path("in/Image.lay"),
                                     Path("in/but1.bmp"), Path("in/defbut1.bmp"), Path("in/Back.jpg")});
    ASSERT_EQ(packed.code, 0) << packed.err;
    EXPECT_TRUE(packed.ErrLines().empty()) << packed.err;
    const ToolRun font = RunProcess(GLIMMEROCK_FONTMAKER,
                                    {Path("Fonts/font16.fnt"), "--height", "14", "--bold", "--outline", "--shadow"});
    ASSERT_EQ(font.code, 0) << font.err;
    const ToolRun aa = RunProcess(GLIMMEROCK_AAFONT, {Path("Fonts/RFonts.dat"), "--font", "18", "DejaVu Sans", "0",
                                                      "--font", "30", "DejaVu Serif", "1"});
    ASSERT_EQ(aa.code, 0) << aa.err;

    // The font has to be loaded before Image, because the script's text in font 1 is drawn while
    // that picture is loaded.
    ASSERT_TRUE(LoadBitmapFont("Fonts\\font16.fnt"));
    EXPECT_EQ(FontHeight(), 14);
    EXPECT_EQ(LoadImage("Modes\\Mod\\but1")->PixelAt(1, 1), Px(red));
    EXPECT_EQ(LoadImage("Modes\\Mod\\defbut1")->Width(), 5);
    // The script sets no size of its own, so the picture takes the 64 x 24 of its background.
    const SurfacePtr image = LoadImage("Modes\\Mod\\Image");
    ASSERT_EQ(image->Width(), 64);
    ASSERT_EQ(image->Height(), 24);
    std::map<uint16_t, int> counts;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x)
            ++counts[image->PixelAt(x, y)];
    // The far corner lies clear of the text. It is compared with the decoded background and not
    // with pure blue, as JPEG need not keep a colour exactly.
    EXPECT_EQ(image->PixelAt(63, 23), LoadImage("Modes\\Mod\\Back")->PixelAt(63, 23));
    // The letters, their outline and their shadow in the script's three colours.
    EXPECT_GT(counts[Px({255, 255, 255})], 20);
    EXPECT_GT(counts[Px(red)], 20);
    EXPECT_GT(counts[Px(green)], 5);

    ASSERT_TRUE(OpenPackage("Fonts\\RFonts.dat", package_format::FontSeed));
    ASSERT_EQ(PackageEntryCount(), 2);
    ASSERT_TRUE(RegisterAAFont(ReadEntry(1)));
    const int small = AATextWidth("Hello");
    // Registering the second font puts it in the place of the first, so the same word must now
    // measure wider: 30 high against 18.
    ASSERT_TRUE(RegisterAAFont(ReadEntry(2)));
    ClosePackage();
    EXPECT_GT(AATextWidth("Hello"), small + 10);
    std::vector<uint32_t> px(120 * 32, 0);
    SetTextTarget(px.data(), 120, 32, 4, 480);
    SetAAColor(0xFFFFFF);
    DrawAAText(0, 0, "Hello");
    EXPECT_GT(std::count(px.begin(), px.end(), 0xFFFFFFu), 40);
}
