// Platform-free pieces of the window layer: bitmaps, frame timing, particles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BitmapLoader.h"
#include "FrameClock.h"
#include "ParticleField.h"
#include "TitleCubes.h"

using namespace cubrix_ui;

namespace {

// A 24-bit bitmap of w by h pixels; pixel (x, y) from the top is given by
// colour(x, y) as 0xRRGGBB. Rows are stored bottom-up unless topDown.
std::vector<std::uint8_t> bitmap(int w, int h, bool topDown, std::uint32_t (*colour)(int, int))
{
    const int stride = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> b(54 + stride * h, 0);
    auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(topDown ? -h : h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y) {
        const int fileRow = topDown ? y : h - 1 - y;
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = colour(x, y);
            std::uint8_t* px = &b[54 + fileRow * stride + 3 * x];
            px[0] = c & 0xff, px[1] = (c >> 8) & 0xff, px[2] = (c >> 16) & 0xff;
        }
    }
    return b;
}

std::uint32_t topRedBottomBlue(int x, int y)
{
    return y == 0 ? 0xff0000u + static_cast<std::uint32_t>(x) : 0x0000ffu;
}

} // namespace

TEST(BitmapLoader, DecodesBothRowOrdersWithPadding)
{
    for (bool topDown : {false, true}) {
        // Width 3 needs a padded stride of 12 bytes.
        const auto bytes = bitmap(3, 2, topDown, topRedBottomBlue);
        const auto img = decodeBitmap24(bytes.data(), bytes.size());
        ASSERT_TRUE(img) << "topDown " << topDown;
        ASSERT_EQ(img->width, 3);
        ASSERT_EQ(img->height, 2);
        // Output row 0 is the bottom of the picture (blue), row 1 the top (red).
        EXPECT_EQ(img->rgb[0], 0);
        EXPECT_EQ(img->rgb[2], 255);
        const std::uint8_t* top = img->rgb.data() + 3 * 3;
        EXPECT_EQ(top[0], 255);
        EXPECT_EQ(top[2], 0);
        EXPECT_EQ(top[3 * 2 + 2], 2); // x = 2 lives in the low byte (blue)
    }
}

TEST(BitmapLoader, RefusesWhatIsNotA24BitBitmap)
{
    const auto good = bitmap(4, 4, false, topRedBottomBlue);
    struct Case {
        const char* what;
        int offset;
        std::uint8_t value;
    } cases[] = {
        {"magic", 0, 'X'},
        {"8 bits per pixel", 28, 8},
        {"compressed", 30, 1},
        {"zero width", 18, 0},
    };
    for (const Case& c : cases) {
        auto bad = good;
        if (c.offset == 18)
            std::memset(&bad[18], 0, 4);
        else
            bad[c.offset] = c.value;
        EXPECT_FALSE(decodeBitmap24(bad.data(), bad.size())) << c.what;
    }
    // Pixel data cut short, and a huge width that must not be allocated.
    EXPECT_FALSE(decodeBitmap24(good.data(), good.size() - 1));
    auto huge = good;
    const std::uint32_t wide = 1u << 30;
    std::memcpy(&huge[18], &wide, 4);
    EXPECT_FALSE(decodeBitmap24(huge.data(), huge.size()));
    EXPECT_FALSE(loadBitmap24("/nonexistent/picture.bmp"));
}

TEST(FrameClock, FirstFrameIsOneAndSlowFramesAreCapped)
{
    FrameClock clock;
    // The first frame counts as one step however long start-up took.
    EXPECT_DOUBLE_EQ(clock.nextFactor(5000), 1.0);
    EXPECT_DOUBLE_EQ(clock.nextFactor(5045), 1.5);
    EXPECT_DOUBLE_EQ(clock.nextFactor(5055), 1.0);  // faster than 30 ms still counts as one step
    EXPECT_DOUBLE_EQ(clock.nextFactor(5255), 2.75); // a 200 ms stall moves only 2.75 steps
    clock.start();
    EXPECT_DOUBLE_EQ(clock.nextFactor(9000), 1.0);
}

TEST(ParticleField, BurstsAreCappedAndFadeOut)
{
    ParticleField field(3);
    field.burst(5, 250, 0.f, 0.f, -10.f, 2, 20);
    EXPECT_EQ(field.emitter(5).inUse, 100);
    EXPECT_EQ(field.emitter(5).particles[0].g, 1.f);
    EXPECT_EQ(field.emitter(5).particles[0].alpha, 0.5f);
    field.burst(6, 15, 0.f, 0.f, -10.f, 0, 20); // no colour: nothing happens
    EXPECT_EQ(field.emitter(6).inUse, 0);
    field.step();
    EXPECT_GT(field.liveCount(), 0);
    // Lives are at most 20 + 50 and halve at every bounce: all gone within 80 frames.
    for (int i = 0; i < 80; ++i)
        field.step();
    EXPECT_EQ(field.liveCount(), 0);
}

TEST(TitleCubes, SpellTheNameWithNinetyFiveCubesAndSpinInWholeDegrees)
{
    TitleCubes a, b;
    for (int i = 0; i < TitleCubes::Count; ++i) {
        EXPECT_EQ(a.cubes()[i].colour, b.cubes()[i].colour) << "same logo at every start";
        EXPECT_GE(a.cubes()[i].colour, 1);
        EXPECT_LE(a.cubes()[i].colour, 3);
    }
    a.spin(1.0);
    EXPECT_EQ(a.cubes()[0].angle, 3);
    a.spin(1.5); // 4.5 degrees: 4 now, the half carries over
    EXPECT_EQ(a.cubes()[0].angle, 7);
    a.spin(1.5);
    EXPECT_EQ(a.cubes()[0].angle, 12);
}
