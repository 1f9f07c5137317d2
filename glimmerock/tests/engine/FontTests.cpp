#include "EngineFixture.h"

namespace {

class Fonts : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteFile("Fonts/t.fnt", MakeFnt(4, 5, {{'A', 6}, {'B', 3}, {' ', 2}}));
        ASSERT_TRUE(LoadBitmapFont("fonts\\T.FNT"));
    }
};

} // namespace

TEST_F(Fonts, WidthsAndSpacing)
{
    SetTextSpacing(1);
    EXPECT_EQ(TextWidth("A"), 6);
    EXPECT_EQ(TextWidth("AB"), 6 + 1 + 3);
    EXPECT_EQ(TextWidth(""), 0);
    SetTextSpacing(0);
    EXPECT_EQ(TextWidth(" "), 4); // the space is 2 wider than stored
    EXPECT_EQ(TextWidth("A B"), 6 + 4 + 3);
    EXPECT_EQ(FontHeight(), 4);
}

TEST_F(Fonts, LoadingAndSelectionLimits)
{
    EXPECT_FALSE(LoadBitmapFont("Fonts\\missing.fnt"));
    EXPECT_EQ(BitmapFontCount(), 1);
    for (int i = 2; i <= 10; ++i)
        EXPECT_TRUE(LoadBitmapFont("Fonts\\t.fnt"));
    EXPECT_FALSE(LoadBitmapFont("Fonts\\t.fnt")); // an eleventh is refused
    SelectFont(6);
    SelectFont(11);
    EXPECT_EQ(CurrentFont(), 6);
    SelectFont(0);
    EXPECT_EQ(CurrentFont(), 6);
    auto shortFile = MakeFnt(4, 5);
    shortFile.resize(300);
    ResetFontEngine();
    EXPECT_FALSE(LoadBitmapFontFromBytes(shortFile));
    EXPECT_EQ(TextWidth("A"), 0); // no font: nothing measured or drawn
    uint8_t px[4] = {};
    SetTextTarget(px, 4, 1, 1, 4);
    DrawBitmapText(0, 0, "A");
    EXPECT_EQ(px[0], 0);
}

TEST_F(Fonts, DrawsIntoEveryPixelSizeWithClipping)
{
    // A glyph whose columns are values 1, 2, 3, 1, ... so shifts show.
    auto fnt = MakeFnt(2, 6);
    const int G = 2 * 4;
    uint32_t row = 0;
    for (int k = 0; k < 6; ++k)
        row |= uint32_t(k % 3 + 1) << (2 * k);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k)
            fnt[240 + size_t('C' - 32) * G + size_t(r) * 4 + k] = uint8_t(row >> (8 * k));
    ResetFontEngine();
    ASSERT_TRUE(LoadBitmapFontFromBytes(fnt));
    SetFontColor(1, 0x11111111);
    SetFontColor(2, 0x22222222);
    SetFontColor(3, 0x33333333);

    for (int bpp : {1, 2, 4}) {
        std::vector<uint8_t> mem(size_t(8) * 3 * bpp, 0);
        SetTextTarget(mem.data(), 8, 3, bpp, 8 * bpp);
        // Two columns hang off the left edge; the last row below the bottom.
        DrawBitmapText(-2, 2, "C");
        auto at = [&](int x, int y) {
            uint32_t v = 0;
            std::memcpy(&v, &mem[size_t(y) * 8 * bpp + size_t(x) * bpp], size_t(bpp));
            return v;
        };
        const uint32_t mask = bpp == 4 ? 0xFFFFFFFF : bpp == 2 ? 0xFFFF : 0xFF;
        EXPECT_EQ(at(0, 2), 0x33333333 & mask) << bpp; // third column of the glyph
        EXPECT_EQ(at(1, 2), 0x11111111 & mask) << bpp;
        EXPECT_EQ(at(3, 2), 0x33333333 & mask) << bpp;
        EXPECT_EQ(at(4, 2), 0u) << bpp;
        EXPECT_EQ(at(0, 1), 0u) << bpp;
    }

    // A negative pitch walks a bottom-up bitmap.
    std::vector<uint32_t> up(4 * 2, 0);
    SetTextTarget(&up[4], 4, 2, 4, -16);
    DrawBitmapText(0, 0, "C");
    EXPECT_EQ(up[4], 0x11111111u); // row 0 is the last in memory
    EXPECT_EQ(up[0], 0x11111111u); // row 1 comes before it

    // Clip rectangle narrower than the target.
    std::vector<uint16_t> m(10, 0);
    SetTextTarget(m.data(), 10, 1, 2, 20);
    SetTextClip(3, 0, 5, 1);
    DrawBitmapText(0, 0, "CC");
    EXPECT_EQ(m[2], 0);
    EXPECT_EQ(m[3], 0x1111);
    EXPECT_EQ(m[5], 0);
}

TEST_F(Fonts, AntiAliasedBlendAndAdvance)
{
    ASSERT_TRUE(RegisterAAFont(MakeAAFont(2, 4, 3, 8)));
    std::vector<uint32_t> px(10 * 2, 0);
    SetTextTarget(px.data(), 10, 2, 4, 40);
    SetTextSpacing(1);
    SetAAColor(0xFF0000);
    DrawAAText(0, 0, "AB");
    EXPECT_EQ(px[0], 0x7F0000u); // 0 + 255 * 8 / 16 = 127
    EXPECT_EQ(px[2], 0x7F0000u);
    EXPECT_EQ(px[3], 0u);        // the spacing column
    EXPECT_EQ(px[4], 0u);        // and the spacing added after every letter
    EXPECT_EQ(px[5], 0x7F0000u); // second letter after 3 + 1 + 1
    EXPECT_EQ(AATextWidth("AB"), 7);

    // Blending towards a darker colour rounds down.
    std::fill(px.begin(), px.end(), 0xFFFFFFu);
    SetAAColor(0);
    DrawAAText(0, 0, "A");
    EXPECT_EQ(px[0] & 0xFF, 127u);

    // Full strength writes the colour; 16-bit targets are not drawn on.
    ResetFontEngine();
    ASSERT_TRUE(RegisterAAFont(MakeAAFont(2, 4, 3, 15)));
    SetTextTarget(px.data(), 10, 2, 4, 40);
    SetAAColor(0x123456);
    DrawAAText(8, 1, "A"); // clipped at the right and bottom
    EXPECT_EQ(px[18], 0x123456u);
    EXPECT_EQ(px[19], 0x123456u);
    std::vector<uint16_t> p16(4, 0);
    SetTextTarget(p16.data(), 4, 1, 2, 8);
    DrawAAText(0, 0, "A");
    EXPECT_EQ(p16[0], 0);
    // Twenty fonts at most; short data is refused.
    for (int i = 2; i <= 20; ++i)
        EXPECT_TRUE(RegisterAAFont(MakeAAFont(2, 4, 3, 15)));
    EXPECT_FALSE(RegisterAAFont(MakeAAFont(2, 4, 3, 15)));
    ResetFontEngine();
    EXPECT_FALSE(RegisterAAFont(std::vector<uint8_t>(100)));
}
