/*
 * Checks drawing down to single pixels: colour conversion and gamma, frames, text and its halo,
 * the cursor, the picture scaler and the copy that skips black. The fixture tests share the global
 * display and pen, and the meaning of CurrentColor depends on the call: DrawFrame takes it as RGB,
 * FillSurface as a finished 16-bit pixel. The last two tests do without the fixture and compare
 * the real code with a plain reference, QPainter in one and a loop over pixels in the other. Their
 * pseudo-random input starts from fixed seeds, so a failure repeats exactly.
 */
#include "EngineFixture.h"

#include "engine/PictureScaler.h"

#include <QPainter>

class DisplayColours : public EngineTest {};

TEST_F(DisplayColours, PixelFormatsGammaAndDarkening)
{
    EXPECT_TRUE(DisplayIs565());
    EXPECT_EQ(RGBToPixel(255, 255, 255), 0xFFFF);
    EXPECT_EQ(RGBToPixel(255, 0, 0), 0xF800);
    // The expected values fit a scale of (256 - 56) / 256, rounded down: 31 * 200 / 256 gives 24
    // for red and blue, and 63 * 200 / 256 gives 49 for the six-bit green.
    const uint16_t dark = Darken(0xFFFF, 56);
    EXPECT_EQ(dark >> 11, 24);
    EXPECT_EQ((dark >> 5) & 63, 49);
    EXPECT_EQ(dark & 31, 24);
    EXPECT_EQ(Darken(0x0000, 56), 0);

    // A green mask of 0x3E0 selects the 5-5-5 format, where white is 0x7FFF and green darkens like
    // the other channels, from 31 to 24.
    SelectPixelFormat(0x3E0, 0x1F);
    EXPECT_FALSE(DisplayIs565());
    EXPECT_EQ(RGBToPixel(255, 255, 255), 0x7FFF);
    EXPECT_EQ(RGBToPixel(0, 255, 0), 0x03E0);
    EXPECT_EQ(Darken(0x7FFF, 56), (24 << 10) | (24 << 5) | 24);
    // The pixel format is shared state, so it goes back to 5-6-5 before the next checks.
    SelectPixelFormat(0x7E0, 0x1F);

    WriteText("inf/gamma.inf", "20\n");
    InitColors();
    // 64 fits a square curve, since 255 * (128 / 255)^2 is about 64.25. Values below 24 are
    // expected unchanged, and 255 must stay the top.
    EXPECT_EQ(Gamma(128), 64);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(Gamma(i), i);
    EXPECT_EQ(Gamma(255), 255);
    // Level 0 must map each value to itself; the fixture builds this table so that other tests see
    // unaltered colours.
    BuildGammaTable(0);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Gamma(i), i);
}

TEST_F(DisplayColours, FramesAndFills)
{
    Surface s(6, 5);
    ThePen().CurrentColor = 0x00FF00;
    DrawFrame(s, 1, 1, 3, 4); // height 3, width 4
    const uint16_t g = RGBToPixelRaw(0, 255, 0);
    // Left 1 and width 4 cover x = 1 to 4, top 1 and height 3 cover y = 1 to 3. So (2, 2) is the
    // untouched inside, while (5, 1) and (1, 4) lie one pixel beyond the frame.
    EXPECT_EQ(s.PixelAt(1, 1), g);
    EXPECT_EQ(s.PixelAt(4, 1), g);
    EXPECT_EQ(s.PixelAt(4, 3), g);
    EXPECT_EQ(s.PixelAt(1, 3), g);
    EXPECT_EQ(s.PixelAt(2, 2), 0);
    EXPECT_EQ(s.PixelAt(5, 1), 0);
    EXPECT_EQ(s.PixelAt(1, 4), 0);
    ThePen().CurrentColor = 0x1234; // FillSurface takes it as a pixel value
    FillSurface(s);
    EXPECT_EQ(s.PixelAt(5, 4), 0x1234);
}

TEST_F(DisplayColours, GdiTextDrawsInTheColourWithinItsRectangle)
{
    Surface s(200, 60);
    ThePen().CurrentColor = 0xFFFFFF;
    ThePen().FontFace = "Arial";
    DrawGdiText(s, 10, 10, false, "Hello", 20);
    int lit = 0, outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (s.PixelAt(x, y) != 0)
                (x >= 10 && y >= 10 ? lit : outside)++;
    // A low bound is enough to show that text was drawn; the exact count depends on the fonts
    // installed.
    EXPECT_GT(lit, 30);
    EXPECT_EQ(outside, 0);
    Surface c(200, 60);
    DrawGdiText(c, 100, 10, true, "Hi", 20);
    int minX = 200, maxX = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (c.PixelAt(x, y) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_NEAR((minX + maxX) / 2, 100, 3);
}

TEST_F(DisplayColours, GlowTextDarkensTheHaloOnly)
{
    WriteFile("f.fnt", MakeFnt(4, 3));
    ASSERT_TRUE(LoadBitmapFont("f.fnt"));
    SetFontColor(1, RGBToPixel(255, 255, 255));
    Surface s(40, 20);
    ThePen().CurrentColor = RGBToPixel(200, 200, 200);
    FillSurface(s);
    const uint16_t bg = s.PixelAt(0, 0);
    DrawGlowText(s, 10, 8, "I", 1);
    // MakeFnt(4, 3) makes solid glyphs 3 pixels wide and 4 high, so the letter covers x = 10 to 12
    // and y = 8 to 11.
    for (int y = 8; y < 12; ++y)
        for (int x = 10; x < 13; ++x)
            EXPECT_EQ(s.PixelAt(x, y), 0xFFFF); // the text itself, untouched by the halo
    EXPECT_NE(s.PixelAt(9, 9), bg);             // the halo right beside it
    // In 5-6-5 a shift by 11 leaves the red channel alone, so this compares brightness without
    // mixing in the other channels.
    EXPECT_LT(s.PixelAt(9, 9) >> 11, bg >> 11);
    EXPECT_EQ(s.PixelAt(0, 0), bg); // far away nothing changes
    EXPECT_EQ(s.PixelAt(30, 18), bg);
}

class Cursor : public EngineTest {};

TEST_F(Cursor, RectanglesAreCutAtTheEdges)
{
    struct Case {
        int x, y;
        SurfaceRect screen, picture;
    };
    // The expected values come from a 48 by 48 picture with its hot spot at (16, 16) on an 800 by
    // 600 screen. At (5, 5) the picture would start at -11, so 11 rows and columns are cut and 37
    // remain; at (790, 590) it starts at (774, 574), which leaves 26.
    const Case cases[] = {
        {5, 5, {0, 0, 37, 37}, {11, 11, 48, 48}},
        {790, 590, {774, 574, 800, 600}, {0, 0, 26, 26}},
        {400, 300, {384, 284, 432, 332}, {0, 0, 48, 48}},
        {0, 599, {0, 583, 32, 600}, {16, 0, 48, 17}},
    };
    for (const Case& c : cases) {
        SurfaceRect s, p;
        CursorRects(c.x, c.y, s, p);
        EXPECT_EQ(std::tie(s.left, s.top, s.right, s.bottom),
                  std::tie(c.screen.left, c.screen.top, c.screen.right, c.screen.bottom))
            << c.x << "," << c.y;
        EXPECT_EQ(std::tie(p.left, p.top, p.right, p.bottom),
                  std::tie(c.picture.left, c.picture.top, c.picture.right, c.picture.bottom))
            << c.x << "," << c.y;
    }
}

TEST_F(Cursor, DrawsMovesAndRestoresTheScreen)
{
    auto pic = std::make_shared<Surface>(48, 48);
    ThePen().CurrentColor = 0xF800;
    FillSurface(*pic);
    pic->SetPixel(0, 0, 0); // a transparent corner
    TheDisplay().CursorPictures[2] = pic;
    ThePen().CurrentColor = 0x001F;
    FillSurface(*TheDisplay().PrimarySurface);
    TheDisplay().EngineRunning = true;
    TheDisplay().CursorShown = true;

    SetCursorPicture(5); // an empty slot changes nothing
    EXPECT_EQ(TheDisplay().CursorPictureIndex, 1);
    SetCursorPicture(2);
    EXPECT_EQ(TheDisplay().CursorPictureIndex, 2);
    MoveCursor(100, 100);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(100, 100), 0xF800);
    // The hot spot puts the picture's corner at 100 - 16 = 84, and its black pixel must let the
    // blue screen through.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(84, 84), 0x001F); // transparent corner at the hot spot offset
    MoveCursor(300, 300);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(100, 100), 0x001F); // erased where it was
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(300, 300), 0xF800);

    // A flip shows the back surface with the cursor on top.
    ThePen().CurrentColor = 0x07E0;
    FillSurface(*TheDisplay().BackSurface);
    PresentFrame();
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(0, 0), 0x07E0);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(300, 300), 0xF800);
    MoveCursor(10, 10);
    // Erasing must bring back the green of the new frame, not the blue saved before the flip, so
    // presenting a frame has to renew what is kept from under the cursor.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(300, 300), 0x07E0);

    TheDisplay().CursorShown = false;
    MoveCursor(500, 500);
    // With the cursor hidden, the frame's green must remain at the new position.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(500, 500), 0x07E0);
}

TEST_F(Cursor, HandPictureOverButtonsThatAskForIt)
{
    auto arrow = std::make_shared<Surface>(48, 48);
    ThePen().CurrentColor = 0xF800;
    FillSurface(*arrow);
    TheDisplay().CursorPictures[1] = arrow;
    TheDisplay().HandSurface = std::make_shared<Surface>(48, 48);
    ThePen().CurrentColor = 0x07E0;
    FillSurface(*TheDisplay().HandSurface);
    TheDisplay().EngineRunning = true;
    TheDisplay().CursorShown = true;
    SetCursorPicture(1);
    // A mode on the stack that is not drawn on activation.
    struct Probe : tmode {
        void Activate() override {}
    } probe;
    probe.ButtonCount = 1;
    probe.Buttons[1].HandCursor = true;
    probe.HoverButton = 1;
    PushMode(&probe);
    // The colour under the pointer tells which picture was drawn: green for the hand, red for the
    // arrow. HoverButton is set directly, and the move that follows it is what redraws the cursor.
    MoveCursor(50, 50);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(50, 50), 0x07E0);
    probe.HoverButton = 0;
    MoveCursor(60, 60);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(60, 60), 0xF800);
}

TEST(PictureScaler, ShowsTheSamePixelsAsQPainter)
{
    const Content content; // the pixel format, with no Engine
    // Random pixels in both 16-bit formats, onto windows larger, smaller and
    // odd-sized, placed inside, at an offset and partly outside the target.
    struct Case {
        QSize target;
        QRect dest;
    };
    const Case cases[] = {
        {{1280, 1024}, {0, 32, 1280, 960}},  {{1280, 960}, {0, 0, 1280, 960}}, {{1920, 1080}, {240, 0, 1440, 1080}},
        {{1003, 757}, {3, 2, 997, 751}},     {{800, 600}, {0, 0, 800, 600}},   {{640, 480}, {0, 0, 640, 480}},
        {{900, 700}, {-37, -11, 1000, 750}}, {{64, 48}, {2, 1, 801, 601}},
    };
    uint32_t seed = 12345;
    for (QImage::Format format : {QImage::Format_RGB16, QImage::Format_RGB555}) {
        SelectPixelFormat(format == QImage::Format_RGB16 ? 0x7E0 : 0x3E0, 0x1F);
        Surface picture(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // A linear congruential step that wraps at 32 bits. The upper half is used because
                // the low bits of such a sequence repeat quickly; the mask 0x7FFF clears the bit
                // that 5-5-5 leaves unused.
                seed = seed * 1664525u + 1013904223u;
                picture.SetPixel(x, y, uint16_t(seed >> 16) & (format == QImage::Format_RGB16 ? 0xFFFF : 0x7FFF));
            }
        // One scaler serves all the sizes in turn, so anything wrongly kept from the previous
        // window would show as a difference.
        PictureScaler scaler;
        for (const Case& c : cases) {
            QImage want(c.target, QImage::Format_RGB32), got(c.target, QImage::Format_RGB32);
            // Both images start in the same colour, so a pixel drawn outside the destination, or
            // missed inside it, breaks the comparison.
            want.fill(0xFF102030);
            got.fill(0xFF102030);
            {
                QPainter p(&want);
                // Without smoothing QPainter takes whole source pixels and blends none, which
                // makes an exact comparison possible.
                p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                p.drawImage(c.dest, picture.Image());
            }
            ASSERT_TRUE(scaler.Draw(picture, got, c.dest));
            ASSERT_EQ(got, want) << format << " " << c.dest.width() << "x" << c.dest.height();
        }
        // A target that is not 32 bits deep must be refused with false.
        QImage wrongKind(100, 100, QImage::Format_RGB16);
        EXPECT_FALSE(scaler.Draw(picture, wrongKind, {0, 0, 100, 100}));
    }
    // The loop ends in 5-5-5, so the shared format is put back for the tests that follow.
    SelectPixelFormat(0x7E0, 0x1F);
}

TEST(Surfaces, BlackTransparentCopyFollowsThePlainRule)
{
    // Random pictures with many black pixels, copied at random places and
    // sizes (odd widths, clipped at every edge, and within one surface),
    // against a copy that takes each non-black source pixel in turn.
    uint32_t seed = 777;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto randomFill = [&](Surface& s) {
        // About a third of the pixels are black. The others run from 1 to 0xFFFF, so none turns
        // black by accident.
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                s.SetPixel(x, y, next(3) == 0 ? 0 : uint16_t(1 + next(0xFFFF)));
    };
    // Collects only Width() pixels from each row, so any padding behind them stays out of the
    // comparison.
    auto lines = [](const Surface& s) {
        std::vector<uint16_t> all;
        for (int y = 0; y < s.Height(); ++y)
            all.insert(all.end(), s.Line(y), s.Line(y) + s.Width());
        return all;
    };
    for (int round = 0; round < 300; ++round) {
        Surface src(1 + int(next(70)), 1 + int(next(20)));
        Surface dst(1 + int(next(70)), 1 + int(next(20)));
        randomFill(src);
        randomFill(dst);
        // Every fifth round copies a surface onto itself, where source and destination may
        // overlap.
        const bool within = round % 5 == 0;
        Surface& target = within ? src : dst;
        // The rectangle may start up to 2 pixels outside the source, reach past its far edges, or
        // have its right edge left of its left edge.
        const SurfaceRect part{int(next(src.Width() + 4)) - 2, int(next(src.Height() + 4)) - 2,
                               int(next(src.Width() + 8)), int(next(src.Height() + 8))};
        const int x = int(next(target.Width() + 20)) - 10, y = int(next(target.Height() + 20)) - 10;
        // The plain rule, on copies of the pixels: the source as it was before
        // the copy began, row order as CopySurface takes it within a surface.
        Surface want(target.Width(), target.Height());
        CopySurface(want, 0, 0, target);
        Surface before(src.Width(), src.Height());
        CopySurface(before, 0, 0, src);
        SurfaceRect r = part;
        int dx = x, dy = y;
        // Moving the source edge to 0 shifts the destination equally: left = -2 with x = 5 becomes
        // left = 0 and dx = 7.
        if (r.left < 0) {
            dx -= r.left;
            r.left = 0;
        }
        if (r.top < 0) {
            dy -= r.top;
            r.top = 0;
        }
        r.right = std::min(r.right, src.Width());
        r.bottom = std::min(r.bottom, src.Height());
        // A destination beyond the left edge skips that many source columns: dx = -3 moves left on
        // by 3 and starts at 0.
        if (dx < 0) {
            r.left -= dx;
            dx = 0;
        }
        if (dy < 0) {
            r.top -= dy;
            dy = 0;
        }
        // Cuts the size to the room left in the target. A width or height that ends up zero or
        // negative simply makes the loops below run no times.
        r.right = std::min(r.right, r.left + (target.Width() - dx));
        r.bottom = std::min(r.bottom, r.top + (target.Height() - dy));
        for (int row = 0; row < r.Height(); ++row) {
            // When rows move down within one surface they are taken from the bottom up, so each
            // source row is read before the copy overwrites it.
            const int sy = within && dy > r.top ? r.bottom - 1 - row : r.top + row;
            for (int k = 0; k < r.Width(); ++k) {
                // Within one surface a pixel may already have been written by
                // this copy; the plain rule reads it as it is by then.
                const uint16_t p = within ? want.PixelAt(r.left + k, sy) : before.PixelAt(r.left + k, sy);
                if (p != 0)
                    want.SetPixel(dx + k, dy + (sy - r.top), p);
            }
        }
        // The reference has to be finished by now, because in the rounds within one surface this
        // call changes the source itself.
        CopySurface(target, x, y, src, &part, true);
        ASSERT_EQ(lines(target), lines(want)) << "round " << round;
    }
}
