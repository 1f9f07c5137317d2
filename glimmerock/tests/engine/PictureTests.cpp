/*
 * Tests how a picture name becomes a surface: which file or package entry is chosen, how each
 * picture kind is decoded, and how the results are cached. The tests write small pictures and
 * scripts through the fixture and then ask for them by backslash names, often without an
 * extension. Sizes and colours are picked so that one width or pixel tells which source was used.
 * PictureCheck walks the same references without decoding and must agree with what loading
 * accepts. The gamma table is shared state that acts while a picture is decoded, so tests that
 * change it set it back to 0.
 */
#include "EngineFixture.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

#include <jpeglib.h>

using namespace package_format;

namespace {
const Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255}, Black{0, 0, 0};
}

class Resources : public EngineTest {};

// The two candidates differ in size, so a width of 16 can come only from the plain JPEG and 4
// would mean the packaged BMP. The name and the folder also differ in slashes and case.
TEST_F(Resources, PlainFileComesBeforeThePackage)
{
    WriteFile("modes\\Main\\Image.jpg", MakeJpeg(16, 8, White), true);
    WriteFile("Modes/Main/graphics.dat", Package({{"IMAGE.BMP", KindBmp, MethodLzw, MakeSolidBmp(4, 4, Red)}}), true);
    SurfacePtr s = LoadImage("modes\\Main\\Image");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), 16);
    EXPECT_EQ(s->Height(), 8);
}

TEST_F(Resources, DirectoryPackagesAndGameDat)
{
    // The fill 0FFH is hexadecimal 0000FF, which gives the blue pixel expected below.
    const std::string script = "WIDTH=2 HEIGHT=2 FILL=0FFH\n";
    WriteFile("Modes/X/graphics.dat",
              Package({{"DEFBUT1.BMP", KindBmp, MethodLzw, MakeSolidBmp(3, 3, Green)},
                       {"BUT1.BMP", KindBmp, MethodStored, MakeSolidBmp(5, 5, Red)},
                       {"BACK", KindLayer, MethodLzw, std::vector<uint8_t>(script.begin(), script.end())}},
                      true),
              true);
    WriteFile("game.dat", Package({{"FIGURE1", KindJpeg, MethodStored, MakeJpeg(8, 8, Blue)}}, true), true);

    // Containment: but1 finds DEFBUT1 first.
    SurfacePtr but = LoadImage("modes\\X\\but1");
    EXPECT_EQ(but->Width(), 3);
    EXPECT_EQ(but->PixelAt(1, 1), Px(Green));
    // The kind byte decides how the data is read: a layer script here.
    SurfacePtr back = LoadImage("MODES\\x\\back");
    EXPECT_EQ(back->Width(), 2);
    EXPECT_EQ(back->PixelAt(0, 0), Px(Blue));
    // No directory part: game.dat.
    EXPECT_EQ(LoadImage("Figure1")->Width(), 8);

    // "prbut1" is contained in no entry name, while "BUT1" is found inside DEFBUT1.BMP.
    EXPECT_TRUE(ResourceExists("modes\\X\\prbut1") == false);
    EXPECT_TRUE(ResourceExists("modes\\X\\BUT1"));
    EXPECT_TRUE(ResourceExists("Figure1"));
}

// ResourceExists and LoadImage do not follow the same rules: the first says no to OnlyLay and the
// second still loads it. A false answer therefore does not mean that loading would fail.
TEST_F(Resources, ExistenceRulesForPlainFiles)
{
    WriteText("Pics/OnlyLay.lay", "WIDTH=1 HEIGHT=1\n", true);
    WriteFile("Pics/Plain.bmp", MakeSolidBmp(2, 2, Red), true);
    EXPECT_FALSE(ResourceExists("Pics\\OnlyLay")); // .lay is not tried
    EXPECT_TRUE(ResourceExists("Pics\\Plain"));
    EXPECT_TRUE(ResourceExists("pics\\plain"));      // case is ignored
    EXPECT_FALSE(ResourceExists("Pics\\Plain.bmp")); // with an extension only packages count
    // ... and loading finds the .lay first.
    EXPECT_EQ(LoadImage("Pics\\OnlyLay")->Width(), 1);
}

TEST_F(Resources, MissingAndUnknownResourcesAreFatal)
{
    // Loading has to end the program, which the fixture turns into an exception; coming back
    // normally is the failure.
    try {
        LoadImage("Modes\\None\\Image");
        FAIL();
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.reason, "Resource file Modes\\None\\Image.dat not found!");
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(ReadWritable("Error.rep"), "Resource file Modes\\None\\Image.dat not found!\n");
    EXPECT_NE(ReadWritable("Log.txt").find("DxClose launched"), std::string::npos);

    // Asked for as "odd", this file is found as odd.dat, so the search succeeds and the content is
    // what gets refused.
    WriteFile("odd.dat", {1, 2, 3});
    try {
        LoadImage("odd");
        FAIL();
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.reason, "Unknown image format");
    }
}

// The 3-pixel picture is written to the writable directory and the 2-pixel one to the content
// directory. The writable one wins although its name differs in case. A path that climbs out with
// ".." must give no file.
TEST_F(Resources, WritableDirectoryWinsOverContent)
{
    WriteFile("Pics/A.bmp", MakeSolidBmp(2, 2, Red), true);
    WriteFile("pics/a.BMP", MakeSolidBmp(3, 3, Red), false);
    EXPECT_EQ(LoadImage("Pics\\A")->Width(), 3);
    EXPECT_FALSE(FindReadFile("..\\etc\\passwd").has_value());
}

TEST_F(Resources, PictureCheckFindsDamageWithoutDecoding)
{
    auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
    std::vector<uint8_t> notJpeg = MakeJpeg(8, 8, Red);
    notJpeg[0] = 0; // no start-of-image marker
    auto damaged = Package({{"GOOD.BMP", KindBmp, MethodLzw, MakeSolidBmp(4, 4, Red)},
                            {"BAD.BMP", KindBmp, MethodLzw, MakeSolidBmp(4, 4, Green)}},
                           true);
    // Only the last entry is hit, so Bad\Good still passes while Bad\Bad reports entry 2.
    damaged[damaged.size() - 5] ^= 0x55; // inside the stored bytes of BAD.BMP
    WriteFile("Pics/graphics.dat",
              Package({{"BACK.JPG", KindJpeg, MethodLzw, MakeJpeg(16, 16, Blue)},
                       {"NOTJPEG.JPG", KindJpeg, MethodStored, notJpeg},
                       {"SCRIPT", KindLayer, MethodStored, text("SRC=Pics\\Back X=2\nSRC=Pics\\Card\n")}},
                      true),
              true);
    WriteFile("Bad/graphics.dat", damaged, true);
    WriteFile("Pics/Stone.bmp", MakeSolidBmp(4, 4, Red), true);
    WriteText("Pics/Card.txt", "20 10\n0 0 0\n9 9 9\n255 255 255\n10 2\nHi\n", true);
    // After the size, each line names a piece. Stone is a plain file, and Script is a package
    // entry that in turn needs Back and Card, so one check follows three levels.
    WriteText("Pics/Links.lnk", "10 10\n0 0 0 0 4 4 Pics\\Stone\n4 4 0 0 4 4 Pics\\Script\n", true);
    // Loop leads to Loop2 and back again. The check has to notice the return and name the picture
    // it came back to, or it would never finish.
    WriteText("Pics/Loop.lay", "SRC=Pics\\Loop2\n", true);
    WriteText("Pics/Loop2.lay", "SRC=Pics\\Loop\n", true);
    // The first source exists and the second does not, so the check has to go on past a good
    // reference to find the bad one.
    WriteText("Pics/Missing.lay", "FILL=0FFH\nSRC=Pics\\Stone X=1\nSRC=Nowhere\n", true);
    WriteText("Pics/BadNumber.lnk", "10 10\n0 0 0 zero 4 4 Pics\\Stone\n", true);
    WriteText("Pics/BadColour.lay", "WIDTH=4 HEIGHT=4 TEXTCOLOR=1,red\n", true);
    // A card needs its size and three colours before the text. This one ends after the first
    // colour.
    WriteText("Pics/Short.txt", "20 10\n0 0 0\n", true);
    std::vector<uint8_t> cutBmp = MakeSolidBmp(40, 40, Red);
    // 200 bytes keep the header, which still promises 40 by 40 pixels, but cannot hold all the
    // rows.
    cutBmp.resize(200);
    WriteFile("Pics/Cut.bmp", cutBmp, true);

    struct Case {
        const char* name;
        std::string problem;
    };
    const Case cases[] = {
        {"Pics\\Links", ""}, // through a link list to a package script, a text card and a JPEG
        {"Bad\\Good", ""},
        {"Pics\\Nothing", "Resource file Pics\\Nothing.dat not found!"},
        {"Pics\\Missing", "Resource file Nowhere.dat not found!"},
        {"Pics\\Loop", "Picture Pics\\Loop.lay refers to itself"},
        {"Pics\\NotJpeg", "Damaged picture Pics\\graphics.dat, entry NOTJPEG.JPG: not a JPEG picture this game reads"},
        {"Pics\\Cut", "Damaged picture Pics\\Cut.bmp: not a BMP picture this game reads"},
        {"Bad\\Bad", "Ошибка чтения файла данных: Bad\\graphics.dat\nНеверный код или повреждена запись 2"},
        {"Pics\\BadNumber", "Invalid numeric value in Pics\\BadNumber.lnk: \"zero 4 4 Pics\\Stone\""},
        {"Pics\\BadColour", "Invalid numeric value in colour value: \"red\" (Pics\\BadColour.lay)"},
        {"Pics\\Short", "Unexpected end of file Pics\\Short.txt"},
    };
    for (const Case& c : cases) {
        // A new checker for each case keeps the names visited in one from affecting the next.
        PictureCheck check;
        EXPECT_EQ(check.Check(c.name), c.problem) << c.name;
    }
    // This count has to be taken before the LoadImage call below, which does decode pictures.
    EXPECT_EQ(SurfaceCacheCount(), 0) << "nothing was decoded";
    // What the check passes, loading takes.
    EXPECT_EQ(LoadImage("Pics\\Links")->Width(), 10);
}

class Pictures : public EngineTest {};

TEST_F(Pictures, DecodesBmpDepthsAndJpegWithGamma)
{
    const auto bmp24 = MakeBmp24(2, 2, {Red, Green, Blue, White});
    SurfacePtr s = DecodeBmp(bmp24);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->PixelAt(0, 0), Px(Red)); // top row first although stored bottom-up
    EXPECT_EQ(s->PixelAt(1, 0), Px(Green));
    EXPECT_EQ(s->PixelAt(0, 1), Px(Blue));

    // The last list holds palette indices: 1 picks (200, 100, 50) and 0 picks black, which is
    // pixel value 0.
    SurfacePtr p = DecodeBmp(MakeBmp8(3, 1, {Black, {200, 100, 50}}, {1, 0, 1}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->PixelAt(0, 0), RGBToPixel(200, 100, 50));
    EXPECT_EQ(p->PixelAt(1, 0), 0);

    // At setting 20 a level of 128 comes out as 64. The expected pixel is built with the raw
    // conversion, as RGBToPixel would send 64 through the table a second time.
    BuildGammaTable(20);
    SurfacePtr g = DecodeBmp(MakeSolidBmp(1, 1, {128, 128, 128}));
    EXPECT_EQ(g->PixelAt(0, 0), RGBToPixelRaw(64, 64, 64));
    BuildGammaTable(0);

    SurfacePtr j = DecodeJpeg(MakeJpeg(17, 9, {250, 250, 250}));
    ASSERT_TRUE(j);
    EXPECT_EQ(j->Width(), 17);
    int r, gg, b;
    PixelToRGB(j->PixelAt(8, 4), r, gg, b);
    // JPEG is lossy and a 16-bit pixel keeps fewer bits per channel, so 250 is only required to
    // stay at 240 or above.
    EXPECT_GE(r, 240);

    EXPECT_FALSE(DecodeJpeg({0xFF, 0xD8, 0xFF}));
    EXPECT_FALSE(DecodeBmp({'B', 'M', 0}));
    auto truncated = bmp24;
    // Two rows of 6 bytes, each padded to 8, after a 54-byte header make 70 bytes, so 60 leaves
    // the second stored row missing. Unusable data gives an empty pointer and does not end the
    // program.
    truncated.resize(60);
    EXPECT_FALSE(DecodeBmp(truncated));
}

namespace {

// A JPEG of `components` channels (1 or 3) with colour changing across and
// down, so that any row or column mixed up shows.
std::vector<uint8_t> MakePatternJpeg(int w, int h, int components)
{
    // The c * 90 term sets the channels apart, so swapped colours show as well as swapped rows.
    return EncodeJpeg(w, h, components, 85,
                      [](int x, int y, int c) { return uint8_t((x * 7 + y * 3 + c * 90 + (x * y) % 37) & 0xFF); });
}

// The plain way to the pixels: the whole picture decoded to 8-bit samples
// first, then every sample through the gamma table.
std::vector<uint16_t> ReferenceJpegPixels(const std::vector<uint8_t>& data)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before the decompressor is created. Its standard fatal
    // handler ends the process, so this helper suits only data that the library can recover from.
    cinfo.err = jpeg_std_error(&jerr);
    // Cut data makes the library print warnings, which are silenced here. The override comes after
    // jpeg_std_error, which fills in every handler.
    jerr.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Output settings are taken over by jpeg_start_decompress, so they belong between reading the
    // header and that call.
    cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Pixels are compared exactly, and another DCT method may round differently, so the method has
    // to match the one DecodeJpeg uses.
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&cinfo);
    const int w = int(cinfo.output_width), n = cinfo.output_components;
    std::vector<uint8_t> samples(size_t(w) * size_t(n) * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline moves on as rows are read, so each row lands right behind the one before
        // it.
        JSAMPROW rp = samples.data() + size_t(w) * size_t(n) * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::vector<uint16_t> pixels;
    // A grey picture has one sample per pixel, which is used for all three channels.
    for (size_t i = 0; i < samples.size(); i += size_t(n))
        pixels.push_back(n == 3 ? RGBToPixel(samples[i], samples[i + 1], samples[i + 2])
                                : RGBToPixel(samples[i], samples[i], samples[i]));
    return pixels;
}

} // namespace

TEST_F(Pictures, JpegPixelsMatchTheWholePictureDecode)
{
    // A setting other than 0 makes a sample that misses the table, or passes it twice, visible. It
    // is set before either decoder runs, as both depend on it.
    BuildGammaTable(7);
    // 37 by 23 and 29 by 17 end inside a JPEG block, 16 by 16 fills its blocks exactly, and 1 by 9
    // has a single column. The last case has one channel and covers grey pictures.
    for (const auto& [w, h, components] : {std::tuple{37, 23, 3}, {16, 16, 3}, {1, 9, 3}, {29, 17, 1}}) {
        const auto jpeg = MakePatternJpeg(w, h, components);
        const std::vector<uint16_t> want = ReferenceJpegPixels(jpeg);
        SurfacePtr s = DecodeJpeg(jpeg);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->Width(), w);
        ASSERT_EQ(s->Height(), h);
        std::vector<uint16_t> got;
        // Rows are collected one at a time and only w pixels wide, so the comparison does not
        // depend on how the surface spaces its rows.
        for (int y = 0; y < h; ++y)
            got.insert(got.end(), s->Line(y), s->Line(y) + w);
        EXPECT_EQ(got, want) << w << "x" << h << " with " << components << " channels";
    }
    BuildGammaTable(0);
    // Cut short inside the picture data: what is there is decoded, the rest
    // stays as the decoder fills it, the same as a whole-picture decode.
    auto cut = MakePatternJpeg(40, 40, 3);
    cut.resize(cut.size() / 2);
    SurfacePtr s = DecodeJpeg(cut);
    ASSERT_TRUE(s);
    std::vector<uint16_t> got;
    for (int y = 0; y < 40; ++y)
        got.insert(got.end(), s->Line(y), s->Line(y) + 40);
    EXPECT_EQ(got, ReferenceJpegPixels(cut));
}

TEST_F(Pictures, LinkListAssemblesPiecesWithBlackTransparent)
{
    WriteFile("Parts/Sheet.bmp", MakeBmp24(4, 2, {Red, Red, Black, Blue, Green, Green, Green, Green}), true);
    // After the size, a line gives the target x and y, the source x and y, the width and height,
    // and the picture. The second line copies 2 by 1 pixels from (0, 1) of the sheet to (2, 2), so
    // (2, 2) is green and (4, 2) stays black.
    WriteText("Parts/Combo.lnk", "6 3\n0 0 0 0 4 1 Parts\\Sheet\n2 2 0 1 2 1 Parts\\Sheet\n", true);
    SurfacePtr s = LoadImage("Parts\\Combo.lnk");
    ASSERT_EQ(s->Width(), 6);
    EXPECT_EQ(s->PixelAt(0, 0), Px(Red));
    EXPECT_EQ(s->PixelAt(2, 0), 0); // black is not copied (the surface was black)
    EXPECT_EQ(s->PixelAt(3, 0), Px(Blue));
    EXPECT_EQ(s->PixelAt(2, 2), Px(Green));
    EXPECT_EQ(s->PixelAt(4, 2), 0);
    // Both lines name the same sheet. The assembled picture itself does not enter the cache, or
    // the count would be 2.
    EXPECT_EQ(SurfaceCacheCount(), 1); // one picture, loaded once
}

TEST_F(Pictures, TextCardDrawsPanelFrameAndCentredLines)
{
    WriteFile("Fonts/a.fnt", MakeFnt(5, 4, {}, 1));
    ASSERT_TRUE(LoadBitmapFont("Fonts\\a.fnt"));
    ASSERT_TRUE(LoadBitmapFont("Fonts\\a.fnt"));
    // The lines are the size, the panel, frame and text colours, and then pairs of a position and
    // a text. The second text is empty and must be accepted without drawing anything.
    WriteText("Cards/Note.txt", "40 20\n0 0 128\n255 255 255\n255 255 0\n20 5\nAB\n20 12\n\n");
    SurfacePtr s = LoadImage("Cards\\Note");
    ASSERT_EQ(s->Width(), 40);
    EXPECT_EQ(s->PixelAt(0, 0), RGBToPixelRaw(255, 255, 255)); // frame
    EXPECT_EQ(s->PixelAt(39, 19), RGBToPixelRaw(255, 255, 255));
    EXPECT_EQ(s->PixelAt(5, 5), RGBToPixel(0, 0, 128)); // panel
    // "AB" is 4 + 0 + 4 = 8 wide, centred on 20: columns 16..23.
    EXPECT_EQ(s->PixelAt(16, 5), RGBToPixel(255, 255, 0));
    // Glyphs are 5 rows high, so text that starts at row 5 ends at row 9. Together with column 23
    // this is the last pixel of "B".
    EXPECT_EQ(s->PixelAt(23, 9), RGBToPixel(255, 255, 0));
    EXPECT_EQ(s->PixelAt(15, 5), RGBToPixel(0, 0, 128));
    EXPECT_EQ(s->PixelAt(24, 5), RGBToPixel(0, 0, 128));
}

TEST_F(Pictures, CacheComparesTrimmedNamesExactly)
{
    WriteFile("P/A.bmp", MakeSolidBmp(2, 2, Red), true);
    SurfacePtr a = CachedSurface("  P\\A ");
    EXPECT_TRUE(a->ColorKeyed);
    EXPECT_EQ(CachedSurface("P\\A"), a);
    // Files are found whatever the case, so "p\a" loads the same file again as a second surface,
    // and the count becomes 2.
    EXPECT_NE(CachedSurface("p\\a"), a); // case matters for the cache
    EXPECT_EQ(SurfaceCacheCount(), 2);
}
