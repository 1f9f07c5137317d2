#include "EngineFixture.h"

namespace {

const Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255}, Black{0, 0, 0};
const Rgb Yellow{255, 255, 0};

class LayerScripts : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Back: a 4 x 2 picture, every pixel different.
        WriteFile("Back.bmp",
                  MakeBmp24(4, 2, {Red, Green, Blue, White, Yellow, {0, 255, 255}, {255, 0, 255}, {8, 16, 24}}));
        WriteFile("BLTX.bmp", MakeSolidBmp(2, 2, White));
        WriteFile("Sprite.bmp", MakeBmp24(2, 1, {Black, Blue}));
        back_ = LoadImage("Back");
    }
    SurfacePtr Run(const std::string& script) { return RunLayerScript({script.begin(), script.end()}, "test.lay"); }
    // Pixel of Back at (x, y), as a blit copies it.
    uint16_t B(int x, int y) const { return back_->PixelAt(x, y); }
    static std::vector<uint16_t> Row(const Surface& s, int y)
    {
        std::vector<uint16_t> r;
        for (int x = 0; x < s.Width(); ++x)
            r.push_back(s.PixelAt(x, y));
        return r;
    }
    SurfacePtr back_;
};

} // namespace

TEST_F(LayerScripts, ImplicitBltCopiesTheWholePicture)
{
    SurfacePtr s = Run("SRC=Back\n");
    ASSERT_EQ(s->Width(), 4);
    ASSERT_EQ(s->Height(), 2);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(Row(*s, y), Row(*back_, y));
}

TEST_F(LayerScripts, NamesContainingBltGetNoImplicitBlt)
{
    SurfacePtr s = Run("SRC=BLTX\n");
    EXPECT_EQ(s->Width(), 2);
    EXPECT_EQ(s->PixelAt(0, 0), 0);
    // An explicit BLT in the same name-bearing line does blit.
    EXPECT_EQ(Run("SRC=BLTX BLT\n")->PixelAt(1, 1), Px(White));
}

TEST_F(LayerScripts, CommentsAndEmptyLinesChangeNothing)
{
    SurfacePtr s = Run("WIDTH=3 HEIGHT=2\r\n\r\n# SRC=Back\n; FILL=0FFH\n");
    EXPECT_EQ(s->Width(), 3);
    EXPECT_EQ(Row(*s, 0), std::vector<uint16_t>(3, 0));
    // A last line of one character without a line end is not read.
    EXPECT_EQ(Run("SRC=Back\nX").get()->Width(), 4);
}

TEST_F(LayerScripts, ScalingClippingTilingAndFlipping)
{
    // A canvas takes the first picture's size unless a FILL made it first.
    EXPECT_EQ(Run("WIDTH=8 HEIGHT=2\nSRC=Back X2=7\n")->Width(), 4);
    const uint16_t z = 0;
    struct Case {
        const char* script;
        std::vector<uint16_t> row0;
    };
    const Case cases[] = {
        {"WIDTH=8 HEIGHT=2 FILL=0\nSRC=Back X2=7\n",
         {B(0, 0), B(0, 0), B(1, 0), B(1, 0), B(2, 0), B(2, 0), B(3, 0), B(3, 0)}},
        {"WIDTH=8 HEIGHT=2 FILL=0\nSRC=Back CLIP X2=7\n", {B(0, 0), B(1, 0), B(2, 0), B(3, 0), z, z, z, z}},
        {"WIDTH=8 HEIGHT=2 FILL=0\nSRC=Back TILE X2=7\n",
         {B(0, 0), B(1, 0), B(2, 0), B(3, 0), B(0, 0), B(1, 0), B(2, 0), B(3, 0)}},
        {"SRC=Back FLIPX\n", {B(3, 0), B(2, 0), B(1, 0), B(0, 0)}},
        {"WIDTH=8 HEIGHT=2 FILL=0\nSRC=Back FLIPX X2=7\n",
         {B(3, 0), B(3, 0), B(2, 0), B(2, 0), B(1, 0), B(1, 0), B(0, 0), B(0, 0)}},
        {"WIDTH=6 HEIGHT=2 FILL=0\nSRC=Back X=2\n", {z, z, B(0, 0), B(1, 0), B(2, 0), B(3, 0)}},
        {"SRC=Back SX1=1 SX2=2 X=1\n", {z, B(1, 0), B(2, 0), z}},
        // The corner is raised to 0 before the steps are taken: the picture is squeezed.
        {"SRC=Back X=-2\n", {B(0, 0), B(3, 0), z, z}},
        // A corner far off the canvas with a huge source span: nothing lands.
        {"SRC=Back X=999999999 SX1=-999999999 SX2=999999999\n", {z, z, z, z}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row(*Run(c.script), 0), c.row0) << c.script;
    SurfacePtr flipped = Run("SRC=Back FLIPY\n");
    EXPECT_EQ(Row(*flipped, 0), Row(*back_, 1));
    EXPECT_EQ(Row(*flipped, 1), Row(*back_, 0));
}

TEST_F(LayerScripts, LinearFilterBlendsNeighbours)
{
    WriteFile("Ramp.bmp", MakeBmp24(2, 1, {Black, White}));
    SurfacePtr s = Run("WIDTH=5 HEIGHT=1 FILL=0\nSRC=Ramp X2=4 LINEAR\n");
    int r0, g0, b0, r2, g2, b2, r4, g4, b4;
    PixelToRGB(s->PixelAt(0, 0), r0, g0, b0);
    PixelToRGB(s->PixelAt(2, 0), r2, g2, b2);
    PixelToRGB(s->PixelAt(4, 0), r4, g4, b4);
    EXPECT_EQ(r0, 0);
    EXPECT_NEAR(r2, 126, 8); // halfway between black and white
    EXPECT_GT(r4, 240);
}

TEST_F(LayerScripts, BlendsAndTransparencies)
{
    struct Case {
        const char* what;
        std::string script;
        Rgb expected;
    };
    const Case cases[] = {
        {"copy", "FILL=0646464H\nFILL=03CC81EH\n", {60, 200, 30}},
        {"add", "FILL=0646464H\nFILL=03CC81EH ADD\n", {160, 255, 130}},
        {"subtract", "FILL=0646464H\nFILL=03CC81EH SUB\n", {40, 0, 70}},
        {"modulate", "FILL=0646464H\nFILL=03CC81EH MODULATE\n", {46, 156, 23}},
        {"copy through alpha 128", "FILL=0646464H\nFILL=080H ALPHA\nFILL=0C8C8C8H TRANSPALPHA\n", {150, 150, 150}},
        {"add through alpha 128", "FILL=0646464H\nFILL=080H ALPHA\nFILL=0C8C8C8H TRANSPALPHA ADD\n", {200, 200, 200}},
        {"subtract through alpha 128", "FILL=0646464H\nFILL=080H ALPHA\nFILL=0404040H TRANSPALPHA SUB\n", {68, 68, 68}},
        {"modulate through alpha 255",
         "FILL=0646464H\nFILL=0FFH ALPHA\nFILL=0404040H TRANSPALPHA MODULATE\n",
         {50, 50, 50}},
        {"alpha layer 0 leaves the canvas", "FILL=0646464H\nFILL=0C8C8C8H TRANSPALPHA\n", {100, 100, 100}},
    };
    for (const Case& c : cases) {
        SurfacePtr s = Run("WIDTH=2 HEIGHT=2\n" + c.script);
        EXPECT_EQ(s->PixelAt(1, 1), RGBToPixelRaw(c.expected.r, c.expected.g, c.expected.b)) << c.what;
    }
}

TEST_F(LayerScripts, TransparentBlackKeepsTheDestination)
{
    SurfacePtr s = Run("WIDTH=2 HEIGHT=1\nFILL=0FF0000H\nSRC=Sprite TRANSPBLACK\n");
    EXPECT_EQ(s->PixelAt(0, 0), RGBToPixelRaw(255, 0, 0));
    EXPECT_EQ(s->PixelAt(1, 0), Px(Blue));
    SurfacePtr opaque = Run("WIDTH=2 HEIGHT=1\nFILL=0FF0000H\nSRC=Sprite\n");
    EXPECT_EQ(opaque->PixelAt(0, 0), 0);
}

TEST_F(LayerScripts, FillColoursHexAndGamma)
{
    EXPECT_EQ(Run("WIDTH=1 HEIGHT=1 FILL=0FF0000H\n")->PixelAt(0, 0), RGBToPixelRaw(255, 0, 0));
    EXPECT_EQ(Run("WIDTH=1 HEIGHT=1 FILL=65280\n")->PixelAt(0, 0), RGBToPixelRaw(0, 255, 0));
    // Only the rectangle SX1..SX2 x SY1..SY2 of the layer is filled and copied.
    SurfacePtr part = Run("WIDTH=4 HEIGHT=1\nFILL=0FFH SX1=1 SX2=2 X=1\n");
    EXPECT_EQ(part->PixelAt(0, 0), 0);
    EXPECT_EQ(part->PixelAt(1, 0), RGBToPixelRaw(0, 0, 255));
    BuildGammaTable(20);
    EXPECT_EQ(Run("WIDTH=1 HEIGHT=1 FILL=0808080H\n")->PixelAt(0, 0), RGBToPixelRaw(64, 64, 64));
    EXPECT_EQ(Run("WIDTH=1 HEIGHT=1 FILL=0101010H\n")->PixelAt(0, 0), RGBToPixelRaw(16, 16, 16));

    struct Case {
        const char* value;
        uint32_t expected;
    };
    const Case colours[] = {
        {"0FF8000H", 0xFF8000}, {"ffh", 0xFF}, {"12345", 12345}, {"1X2H", 0x122}, {"0GH", 0}, {"0FF8000Hxyz", 0xFF8000},
    };
    for (const Case& c : colours)
        EXPECT_EQ(ParseLayerColor(c.value), c.expected) << c.value;
}

TEST_F(LayerScripts, DirectTextAlignments)
{
    WriteFile("f.fnt", MakeFnt(3, 4));
    ASSERT_TRUE(LoadBitmapFont("f.fnt"));
    const uint16_t w = RGBToPixelRaw(255, 255, 255);
    // The canvas comes from a black FILL; the source layer stays for the
    // next lines, so their implicit BLT is made transparent.
    // "AB" is 4 + 1 + 4 = 9 wide with the default spacing of 1.
    struct Case {
        const char* line;
        int firstColumn; // -1: nothing drawn
    };
    const Case cases[] = {
        {"TEXT=AB X=15 DIRECT", 15},
        {"TEXT=AB X=15 ALIGN=RIGHT DIRECT", 6},
        {"TEXT=AB X=15 ALIGN=center DIRECT", 11},
        {"TEXT=AB X=15 ALIGN=JUSTIFY DIRECT", -1},
        {"TEXT=A_B X=15 SPACING=0 DIRECT", 15},
    };
    for (const Case& c : cases) {
        SurfacePtr s = Run(std::string("WIDTH=30 HEIGHT=4 FILL=0\n") + c.line + " TRANSPBLACK\n");
        int first = -1;
        for (int x = 0; x < 30 && first < 0; ++x)
            if (s->PixelAt(x, 0) == w)
                first = x;
        EXPECT_EQ(first, c.firstColumn) << c.line;
    }
    // The gap between the letters is the spacing; "_" is a blank of width 4 + 2.
    SurfacePtr s = Run("WIDTH=30 HEIGHT=4 FILL=0\nTEXT=AB X=0 TEXTCOLOR=0FF0000H,0,0 DIRECT TRANSPBLACK\n");
    EXPECT_EQ(s->PixelAt(3, 1), RGBToPixelRaw(255, 0, 0));
    EXPECT_EQ(s->PixelAt(4, 1), 0);
    EXPECT_EQ(s->PixelAt(5, 1), RGBToPixelRaw(255, 0, 0));
    EXPECT_EQ(s->PixelAt(5, 3), 0); // below the font's 3 rows
}

TEST_F(LayerScripts, GrayscaleAndDuotoneRecolour)
{
    int r, g, b;
    PixelToRGB(B(0, 0), r, g, b); // red
    const int v = (8 * g + 5 * r + 3 * b) / 16;
    EXPECT_EQ(Run("SRC=Back GRAYSCALE\n")->PixelAt(0, 0), RGBToPixelRaw(v, v, v));
    // After an explicit BLT the canvas is recoloured.
    EXPECT_EQ(Run("SRC=Back BLT GRAYSCALE\n")->PixelAt(0, 0), RGBToPixelRaw(v, v, v));
    EXPECT_EQ(Run("SRC=Back DUOTONE1\n")->PixelAt(0, 0),
              RGBToPixelRaw((12 * r) / 32, (6 * r) / 32 + 31, (4 * r) / 32 + 63));
}

TEST_F(LayerScripts, BadNumbersAndSelfReferenceAreFatal)
{
    EXPECT_THROW(Run("WIDTH=abc\n"), ProgramEnded);
    WriteText("Loop.lay", "SRC=Loop\n");
    try {
        LoadImage("Loop");
        FAIL();
    } catch (const ProgramEnded& e) {
        EXPECT_NE(e.reason.find("Loop"), std::string::npos);
    }
    // A layer script can use another through the cache.
    WriteText("Inner.lay", "SRC=Back\n");
    EXPECT_EQ(Row(*Run("SRC=Inner\n"), 0), Row(*back_, 0));
}

TEST_F(LayerScripts, LogsTokensAndCompletion)
{
    Run("SRC=Back X=0\n");
    const std::string log = ReadWritable("Log.txt");
    for (const char* line : {"Processing test.lay", "Executing SRC=Back", "Surface Back loaded", "Layer blitted",
                             "Executing X=0", "Executing BLT", "Starting BLT: 0,0-3,1", "BLT Finished", "All OK"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(LayerScripts, PicturesComeOutAsTheyAlwaysHave)
{
    // A picture of varied pixels through scaled, filtered, tiled, flipped,
    // blended and recoloured blits; each result is pinned by a hash of its
    // pixels, so a faster way through the blit must give the same pictures.
    std::vector<Rgb> noise;
    uint32_t seed = 2024;
    for (int i = 0; i < 37 * 23; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise.push_back({int(seed >> 24), int((seed >> 16) & 0xFF), int((seed >> 8) & 0xFF)});
    }
    WriteFile("Noise.bmp", MakeBmp24(37, 23, noise));
    struct Case {
        const char* script;
        uint64_t hash;
    };
    const Case cases[] = {
        {"SRC=Noise\n", 0x4be2fef259dc80c2ull},
        {"WIDTH=90 HEIGHT=61\nSRC=Noise X=3 Y=2 X2=88 Y2=57 LINEAR\n", 0x71dbda48e0a0f42dull},
        {"WIDTH=50 HEIGHT=40\nSRC=Noise X=1 Y=1 X2=48 Y2=38 SX1=5 SY1=3 SX2=30 SY2=20 FLIPX\n", 0x220f726ba4cc0cdeull},
        {"WIDTH=100 HEIGHT=70\nSRC=Noise X2=99 Y2=69 TILE\nSRC=Noise X=10 Y=5 ADD TRANSPBLACK\n",
         0x00f00be166e6d0dcull},
        {"WIDTH=40 HEIGHT=30\nSRC=Noise X2=39 Y2=29 SUB FLIPY\nSRC=Noise X=2 Y=2 MODULATE CLIP\n",
         0xdc7e8eec9ce797c1ull},
        {"SRC=Noise GRAYSCALE\nSRC=Noise X=4 Y=4 DUOTONE1\n", 0x8dc5f54e2c451170ull},
        {"WIDTH=37 HEIGHT=23\nSRC=Noise ALPHA\nSRC=Back X2=36 Y2=22 TRANSPALPHA LINEAR\n", 0x8a8175ef6d6c63c1ull},
    };
    for (const Case& c : cases) {
        SurfacePtr s = Run(c.script);
        uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x)
                h = (h ^ s->PixelAt(x, y)) * 1099511628211ull;
        EXPECT_EQ(h, c.hash) << c.script;
    }
}
