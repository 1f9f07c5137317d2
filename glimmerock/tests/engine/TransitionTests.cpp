/*
 * Checks the screen transitions from their building blocks up to whole runs. The maps give each of
 * the 800 x 600 pixels a value; a dissolve pass copies the pixels whose value is not above the
 * current progress from the next screen to the primary one and marks them 255 in the map. Passes
 * therefore need a private copy of a map and share its state from one to the next. The band slide
 * works from an offset instead, and the last test runs complete transitions on a false clock.
 */
#include "EngineFixture.h"

#include <cmath>
#include <random>

class Transitions : public EngineTest {};

TEST_F(Transitions, MapsHaveTheirShapes)
{
    InitTransitions();
    const uint8_t* n = TransitionMapData(TransitionMap::Noise);
    const uint8_t* a = TransitionMapData(TransitionMap::Angle);
    const uint8_t* c = TransitionMapData(TransitionMap::Cross);
    const uint8_t* m8 = TransitionMapData(TransitionMap::Map8);
    const uint8_t* m9 = TransitionMapData(TransitionMap::Map9);
    // Progress reaches 200 when the duration is over, so map values must stay at or below that for
    // the last pass to take every pixel. The same limit is checked for map 8 below.
    int nMax = 0;
    for (int i = 0; i < MapSize; ++i)
        nMax = std::max<int>(nMax, n[i]);
    EXPECT_LE(nMax, 199);
    EXPECT_GE(nMax, 190);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // The two ranges do not overlap: the right half is finished at 99, before the left
            // half begins at 101.
            const uint8_t v = a[y * 800 + x];
            if (x >= 400)
                ASSERT_TRUE(v >= 1 && v <= 99) << x << "," << y;
            else
                ASSERT_TRUE(v >= 101 && v <= 199) << x << "," << y;
            ASSERT_EQ(m9[y * 800 + x], m9[y * 800 + 799 - x]);
            ASSERT_LE(m8[y * 800 + x], 200);
        }
    // Right half grows from the bottom to the top; the left half the other way.
    EXPECT_GT(a[0 * 800 + 799], a[599 * 800 + 799]);
    EXPECT_LT(a[0 * 800 + 0], a[599 * 800 + 0]);
    EXPECT_EQ(a[300 * 800 + 401], 26);  // row 300 is k = -1: 31 * atan(-1) + 50 = 25.6
    EXPECT_EQ(a[298 * 800 + 400], 74);  // k = 0, i = 0: 31 * atan(1) + 50 = 74.3
    EXPECT_EQ(a[300 * 800 + 399], 174); // the same block mirrored on the left, plus 100
    EXPECT_EQ(c[300 * 800 + 10], 0);
    EXPECT_EQ(c[10 * 800 + 400], 0);
    // Half the distance to the nearer central line: the corner is 400 columns and 300 rows away,
    // which gives 150.
    EXPECT_EQ(c[0], std::min(400, 300) / 2);
    // The cross shows first in map 8: its central lines are lower on average.
    long onCross = 0, offCross = 0;
    // Whole rows are summed because single pixels vary too much to compare. Row 300 is the cross's
    // horizontal line and row 100 lies well off it.
    for (int x = 0; x < 800; ++x) {
        onCross += m8[300 * 800 + x];
        offCross += m8[100 * 800 + x];
    }
    EXPECT_LT(onCross * 2, offCross);
}

TEST(NormaliseMap, StretchesToTwoHundredOverTheLargestValue)
{
    uint8_t m[4] = {10, 20, 60, 110};
    NormaliseMap(m, 4);
    EXPECT_EQ(m[0], 0);
    // The smallest value is subtracted first, but the divisor is the old largest value and not the
    // range. So 20 becomes 18, and 110 becomes 181 rather than 200.
    EXPECT_EQ(m[1], (20 - 10) * 200 / 110);
    EXPECT_EQ(m[3], (110 - 10) * 200 / 110);
    uint8_t zero[3] = {0, 0, 0};
    NormaliseMap(zero, 3); // nothing to divide by: unchanged
    EXPECT_EQ(zero[2], 0);
}

TEST_F(Transitions, DissolveProgressAndPasses)
{
    // Progress is elapsed * 200 / duration, capped at 254 so that it never reaches 255, the mark
    // of a done pixel. A duration of 0 counts as finished.
    EXPECT_EQ(DissolveProgress(0, 300), 0);
    EXPECT_EQ(DissolveProgress(150, 300), 100);
    EXPECT_EQ(DissolveProgress(300, 300), 200);
    EXPECT_EQ(DissolveProgress(100000, 300), 254);
    EXPECT_EQ(DissolveProgress(5, 0), 254);

    ThePen().CurrentColor = 0xFFFF;
    FillSurface(*TheDisplay().NextScreenSurface);
    std::vector<uint8_t> work(TransitionMapData(TransitionMap::Noise),
                              TransitionMapData(TransitionMap::Noise) + MapSize);
    // Noise values are spread over 0 to 199, so progress 99 takes about half of the 480000 pixels.
    const int half = DissolvePass(work.data(), 99);
    EXPECT_GT(half, MapSize / 2 - 5000);
    EXPECT_LT(half, MapSize / 2 + 5000);
    EXPECT_EQ(DissolvePass(work.data(), 99), 0); // done pixels are not copied again
    // A first pass after the whole duration copies everything.
    std::vector<uint8_t> fresh(TransitionMapData(TransitionMap::Map9),
                               TransitionMapData(TransitionMap::Map9) + MapSize);
    FillSurface(*TheDisplay().NextScreenSurface);
    EXPECT_EQ(DissolvePass(fresh.data(), DissolveProgress(300, 300)), MapSize);
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 41)
            ASSERT_EQ(TheDisplay().PrimarySurface->PixelAt(x, y), 0xFFFF);
}

TEST_F(Transitions, DissolvePassesMatchThePixelByPixelRule)
{
    // Random pictures and a map with every value, done bytes (255) included;
    // passes at rising and repeated progress, as a slow or fast machine makes them.
    std::mt19937 rng(7);
    std::vector<uint8_t> map(MapSize);
    for (auto& v : map)
        v = uint8_t(rng() % 7 == 0 ? 255 : rng() % 256);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) {
            TheDisplay().NextScreenSurface->SetPixel(x, y, uint16_t(rng()));
            TheDisplay().PrimarySurface->SetPixel(x, y, uint16_t(rng()));
        }
    std::vector<uint16_t> want(MapSize);
    for (int i = 0; i < MapSize; ++i)
        want[size_t(i)] = TheDisplay().PrimarySurface->PixelAt(i % ScreenWidth, i / ScreenWidth);
    std::vector<uint8_t> wantMap = map;
    // -3 must act as 0 and 300 as 254. The second 17 finds nothing left to copy.
    for (int p : {-3, 0, 1, 17, 17, 90, 200, 253, 254, 300}) {
        int wantCopied = 0;
        for (int i = 0; i < MapSize; ++i)
            if (wantMap[size_t(i)] <= std::clamp(p, 0, 254)) {
                want[size_t(i)] = TheDisplay().NextScreenSurface->PixelAt(i % ScreenWidth, i / ScreenWidth);
                // 255 lies above the highest clamped progress, so the pixel is not counted again.
                wantMap[size_t(i)] = 255;
                ++wantCopied;
            }
        ASSERT_EQ(DissolvePass(map.data(), p), wantCopied) << p;
        ASSERT_EQ(map, wantMap) << p;
        for (int i = 0; i < MapSize; ++i)
            ASSERT_EQ(TheDisplay().PrimarySurface->PixelAt(i % ScreenWidth, i / ScreenWidth), want[size_t(i)])
                << p << " " << i;
    }
}

TEST_F(Transitions, BandSlideEasesAndInterleaves)
{
    struct Case {
        uint32_t elapsed;
        int f;
    };
    // g = elapsed * 100 / 500.
    const Case cases[] = {{0, 0}, {60, 32}, {250, 240}, {375, 480}, {450, 672}, {500, 799}, {900, 799}};
    for (const Case& c : cases)
        EXPECT_EQ(BandSlideOffset(c.elapsed, 500), c.f) << c.elapsed;

    // Each pixel holds its column plus one, which leaves 0 to mean a place the step did not touch.
    for (int x = 0; x < 800; ++x)
        for (int y = 0; y < 8; ++y)
            TheDisplay().NextScreenSurface->SetPixel(x, y, uint16_t(x + 1));
    BandSlideStep(240);
    // Rows 0 and 1 show the right end of the new picture from the left edge.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(0, 0), 800 - 240);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(240, 1), 800);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(241, 1), 0);
    // Rows 2 and 3 show its left end arriving from the right.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(559, 2), 1);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(799, 3), 241);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(558, 3), 0);
    // Row 4 moves like row 0: the pattern repeats every four rows.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(0, 4), 800 - 240);
}

TEST_F(Transitions, RunTransitionEndsWithTheNewScreen)
{
    uint32_t t = 0;
    // Each reading of the clock moves it on by 40 ms, so a 300 ms transition ends after a few
    // readings without real waiting.
    SetClockOverride([&] { return t += 40; });
    int presents = 0;
    SetPresentHandler([&](bool immediate) { presents += immediate ? 1 : 0; });
    for (int kind : {1, 7, 8, 9}) {
        // Each kind gets its own colour, so pixels left over from the kind before it would be
        // noticed.
        ThePen().CurrentColor = uint32_t(kind * 1000);
        FillSurface(*TheDisplay().NextScreenSurface);
        RunTransition(kind, 300);
        for (int y = 0; y < 600; y += 13)
            for (int x = 0; x < 800; x += 17)
                ASSERT_EQ(TheDisplay().PrimarySurface->PixelAt(x, y), kind * 1000) << kind;
    }
    EXPECT_GT(presents, 8);
}
