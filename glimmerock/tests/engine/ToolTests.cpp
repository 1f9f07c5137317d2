// The build tools run as the build runs them, and what they write is read
// back through the engine.
#include "EngineFixture.h"
#include "StrictPackageReader.h"

#include <QProcess>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

int RunTool(const QString& program, const QStringList& args, QString* output = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class Tools : public EngineTest {
protected:
    QString Path(const std::string& name) { return writable_.filePath(QString::fromStdString(name)); }
    std::vector<uint8_t> Read(const std::string& name)
    {
        std::ifstream in(Path(name).toStdString(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

} // namespace

TEST_F(Tools, PackWritesListsAndExtractsEveryMethod)
{
    std::vector<uint8_t> text;
    for (int i = 0; i < 5000; ++i)
        text.push_back(uint8_t("glimmer rock "[i % 13]));
    WriteFile("in/text.txt", text);
    WriteFile("in/pic.bmp", MakeSolidBmp(9, 7, {10, 200, 30}));
    std::vector<uint8_t> samples;
    for (int i = 0; i < 400; ++i) {
        samples.push_back(uint8_t(i * 37));
        samples.push_back(uint8_t((i % 40) - 20));
    }
    WriteFile("in/s.raw", samples);
    for (const char* scramble : {"", "--scramble"}) {
        QStringList args = {"create", Path("p.dat")};
        if (*scramble)
            args << scramble;
        args << "--method" << "stored" << Path("in/pic.bmp") << "--method" << "lzw" << "--name" << "TXT"
             << Path("in/text.txt");
        for (const char* m : {"s4", "s6", "s8", "w4", "w6", "w8"})
            args << "--method" << m << "--name" << QString::fromLatin1(m) << Path("in/s.raw");
        ASSERT_EQ(RunTool(GLIMMEROCK_PACK, args), 0);
        QString listing;
        ASSERT_EQ(RunTool(GLIMMEROCK_PACK, {"list", Path("p.dat")}, &listing), 0) << listing.toStdString();
        EXPECT_TRUE(listing.contains("pic.bmp")) << listing.toStdString();
        EXPECT_EQ(listing.count(" ok"), 8) << listing.toStdString();
        // A wrong seed shows as damaged entries when scrambled.
        EXPECT_EQ(RunTool(GLIMMEROCK_PACK, {"list", Path("p.dat"), "--seed", "font"}), *scramble ? 1 : 0);
        ASSERT_EQ(RunTool(GLIMMEROCK_PACK, {"extract", Path("p.dat"), Path("out")}), 0);
        EXPECT_EQ(Read("out/TXT"), text);
        EXPECT_EQ(Read("out/pic.bmp"), MakeSolidBmp(9, 7, {10, 200, 30}));
        EXPECT_EQ(Read("out/w8").size(), samples.size());
        // The engine finds the picture by its name without extension.
        ASSERT_TRUE(OpenPackage("p.dat", package_format::PictureSeed));
        EXPECT_EQ(EntryKind(FindEntry("PIC"), -1), package_format::KindBmp);
        ClosePackage();
    }
    EXPECT_NE(RunTool(GLIMMEROCK_PACK, {"create", Path("bad.dat"), Path("in/missing")}), 0);
    EXPECT_NE(RunTool(GLIMMEROCK_PACK, {"list", Path("in/text.txt")}), 0);
}

TEST_F(Tools, PackagesDecodeWithAReaderBuiltFromTheFormatAlone)
{
    struct Input {
        const char* name;
        std::vector<uint8_t> data;
    };
    uint32_t s = 2024;
    auto noise = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& b : v) {
            s = s * 1103515245u + 12345u;
            b = uint8_t(s >> 16);
        }
        return v;
    };
    std::vector<uint8_t> text;
    static const char* const words[] = {"stones ", "fall ", "into ", "the ", "well, ", "three ", "in ", "a ",
                                        "row\n", "vanish ", "glimmer ", "rock "};
    while (text.size() < 400000) {
        s = s * 1103515245u + 12345u;
        const char* w = words[(s >> 16) % 12];
        text.insert(text.end(), w, w + std::strlen(w));
    }
    const Input inputs[] = {
        {"ONE", {7}},
        {"NOISE802", noise(802)},
        {"TEXT", text},
        {"ZEROS", std::vector<uint8_t>(1 << 20, 0)},
        {"NOISE5M", noise(5 << 20)},
    };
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
    ASSERT_EQ(entries.size(), std::size(inputs));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, inputs[i].name);
        EXPECT_EQ(entries[i].method, package_format::MethodLzw);
        EXPECT_TRUE(entries[i].data == inputs[i].data) << inputs[i].name;
    }
}

TEST_F(Tools, FontMakersWriteFontsTheEngineDraws)
{
    ASSERT_EQ(RunTool(GLIMMEROCK_FONTMAKER, {"--standard", Path("Fonts")}), 0);
    for (const char* f : {"font16", "font20", "font10", "font12", "font14", "Decor"})
        ASSERT_TRUE(LoadBitmapFont(std::string("Fonts\\") + f + ".fnt")) << f;
    SelectFont(3);  // font10
    EXPECT_EQ(FontHeight(), 11);
    SetTextSpacing(0);
    const int wi = TextWidth("i"), wm = TextWidth("M");
    EXPECT_GT(wi, 0);
    EXPECT_GT(wm, wi);
    EXPECT_LE(wm, 16);
    std::vector<uint16_t> px(64 * 16, 0);
    SetTextTarget(px.data(), 64, 16, 2, 128);
    SetFontColor(1, 0xFFFF);
    DrawBitmapText(0, 0, "Hello");
    EXPECT_GT(std::count(px.begin(), px.end(), 0xFFFF), 20);

    ASSERT_EQ(RunTool(GLIMMEROCK_AAFONT, {Path("Fonts/RFonts.dat")}), 0);
    ASSERT_TRUE(OpenPackage("Fonts\\RFonts.dat", package_format::FontSeed));
    ASSERT_TRUE(RegisterAAFont(ReadEntry(1)));
    ClosePackage();
    EXPECT_GT(AATextWidth("Hello"), 30);
    std::vector<uint32_t> px32(100 * 30, 0);
    SetTextTarget(px32.data(), 100, 30, 4, 400);
    SetAAColor(0xFFFFFF);
    DrawAAText(0, 0, "Hello");
    EXPECT_GT(std::count(px32.begin(), px32.end(), 0xFFFFFFu), 20);
}
