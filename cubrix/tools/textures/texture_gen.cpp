// Draws every picture of the game as a 24-bit bitmap:
//   cubrix-texture-gen <Textures directory> [<help script> <content directory>]
// Overlay pictures are drawn additively with the texture in "blend" mode, so
// what reaches the screen is the drawing colour times (1 - texel): they are
// painted here as they should look (bright on black) and stored inverted.
// Only the background is stored as drawn. With a help script, every picture it
// names is drawn too, under the content directory at the path it names.
// With --icon-theme, the desktop icon goes into <dir> in the layout of the
// hicolor theme: <n>x<n>/apps/cubrix.png for each of the comma-separated
// sizes, each drawn at its own size, and scalable/apps/cubrix.svg.
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "help_cards.h"
#include "texture_painter.h"

namespace {

using namespace cubrix_textures;

// Writes the bitmap by hand, as a 54 byte header followed by the pixel rows, and creates the
// target directory if needed. Returns false after a message on stderr when the file can't be
// opened or is not written in full.
bool saveBmp(const QImage& source, const QString& path)
{
    // This format fixes three bytes per pixel in the order red, green, blue, which the copy loop
    // below relies on. Alpha is dropped.
    QImage img = source.convertToFormat(QImage::Format_RGB888);
    const int w = img.width(), h = img.height();
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets (15
    // + 3) & ~3 = 16.
    const int stride = (w * 3 + 3) & ~3;
    QByteArray data;
    data.reserve(54 + stride * h);
    // Both helpers write the low byte first, as the format wants, whatever the byte order of the
    // machine.
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](quint16 v) {
        data.append(char(v & 0xff));
        data.append(char(v >> 8));
    };
    // The file header takes 14 bytes and the info header 40, which is why the pixel data starts at
    // 54.
    data.append("BM", 2);
    u32(54 + stride * h);
    u32(0);
    u32(54);
    u32(40);
    u32(w);
    u32(h);
    u16(1);
    u16(24);
    u32(0);
    u32(stride * h);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // A positive height in the header means that the rows are stored from the bottom up.
    for (int y = h - 1; y >= 0; --y) {
        const uchar* row = img.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // The file wants blue, green, red, the reverse of the order in the row.
            data.append(char(row[3 * x + 2]));
            data.append(char(row[3 * x + 1]));
            data.append(char(row[3 * x + 0]));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            data.append('\0');
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Black turns to white, which the additive formula (1 - texel) makes invisible on screen, and a
// channel of 235 is stored as 20. The conversion first gives an opaque format, so that just the
// colours are flipped.
QImage inverted(QImage img)
{
    img = img.convertToFormat(QImage::Format_RGB32);
    img.invertPixels();
    return img;
}

// Deterministic pseudo-random numbers for the background and smoke.
struct Lcg {
    quint32 s;
    double next()
    {
        // The product wraps at 32 bits on purpose. The upper 24 bits divided by 2^24 give a value
        // from 0 up to but not including 1, and a fixed seed repeats the same picture on each run.
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

QImage particle()
{
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The glow reaches black at radius 31, just inside the 64 pixel square, so the picture shows
    // no hard edge when it is added to the scene.
    QRadialGradient g(32, 32, 31);
    g.setColorAt(0.0, QColor(255, 255, 255));
    g.setColorAt(0.25, QColor(230, 230, 230));
    g.setColorAt(0.6, QColor(80, 80, 80));
    g.setColorAt(1.0, QColor(0, 0, 0));
    p.fillRect(img.rect(), g);
    return img;
}

QImage smoke()
{
    QImage img(128, 128, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Lcg rng{7};
    // Forty faint discs overlap into an uneven cloud, and where more of them meet it gets
    // brighter. The order of the calls to next() is part of the look: adding or moving one changes
    // the discs that follow.
    for (int i = 0; i < 40; ++i) {
        double x = 24 + rng.next() * 80, y = 24 + rng.next() * 80, r = 10 + rng.next() * 22;
        QRadialGradient g(x, y, r);
        g.setColorAt(0, QColor(255, 255, 255, 60));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(x, y), r, r);
    }
    return img;
}

// The backdrop: a deep blue night with a soft glow behind the board, faint
// diagonal light and a pattern of outlined cubes fading towards the centre.
QImage background()
{
    const int size = 512;
    QImage img(size, size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient base(0, 0, 0, size);
    base.setColorAt(0, QColor(34, 30, 78));
    base.setColorAt(0.55, QColor(18, 26, 62));
    base.setColorAt(1, QColor(10, 14, 36));
    // This opaque fill covers the whole image, which was created without being cleared.
    p.fillRect(img.rect(), base);

    QRadialGradient glow(size / 2.0, size / 2.0, size * 0.62);
    glow.setColorAt(0, QColor(70, 90, 170, 150));
    glow.setColorAt(0.6, QColor(40, 50, 120, 60));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(img.rect(), glow);

    // Isometric cube outlines, brighter towards the edges.
    const double side = 22;
    // A hexagon with this side is side * sqrt(3), about 38 pixels, wide. Rows lie 1.5 sides, 33
    // pixels, apart, so neighbours share their edges.
    const double dx = side * std::sqrt(3.0);
    for (int row = -1; row < size / side + 2; ++row) {
        for (int col = -1; col < size / dx + 2; ++col) {
            // Odd rows move half a cell to the right. Row -1 counts as odd too, because -1 % 2 is
            // -1 and not zero.
            double cx = col * dx + (row % 2 ? dx / 2 : 0);
            double cy = row * side * 1.5;
            // The distance is 1 at the middle of an image edge and about 1.41 in a corner. At 1
            // the alpha is int(0.65 * 55) = 35, in the corners 55, and within about 0.4 of the
            // centre the cube is skipped.
            double dist = std::hypot(cx - size / 2.0, cy - size / 2.0) / (size / 2.0);
            int alpha = int(std::clamp(dist - 0.35, 0.0, 1.0) * 55);
            if (alpha <= 2)
                continue;
            QPolygonF hex;
            for (int k = 0; k < 6; ++k) {
                // The corners start at 30 degrees and go on in steps of 60. With y growing
                // downwards, corners 1, 3 and 5 lie straight down, upper left and upper right, so
                // the three lines from the centre turn the hexagon into a cube.
                double a = (60.0 * k + 30) * M_PI / 180;
                hex << QPointF(cx + side * std::cos(a), cy + side * std::sin(a));
            }
            p.setPen(QPen(QColor(140, 170, 255, alpha), 1.1));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(hex);
            p.drawLine(QPointF(cx, cy), hex[1]);
            p.drawLine(QPointF(cx, cy), hex[3]);
            p.drawLine(QPointF(cx, cy), hex[5]);
        }
    }
    // Light streaks.
    for (int k = 0; k < 3; ++k) {
        // The gradient runs from corner to corner, and each pass lights a narrow band across it,
        // at 0.25, 0.47 and 0.69, that fades out 0.06 to either side.
        QLinearGradient streak(0, 0, size, size);
        double at = 0.25 + 0.22 * k;
        streak.setColorAt(std::max(0.0, at - 0.06), QColor(120, 140, 255, 0));
        streak.setColorAt(at, QColor(150, 170, 255, 26));
        streak.setColorAt(std::min(1.0, at + 0.06), QColor(120, 140, 255, 0));
        p.fillRect(img.rect(), streak);
    }
    // Small stars.
    Lcg rng{12345};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        double x = rng.next() * size, y = rng.next() * size, r = 0.5 + rng.next() * 1.3;
        double dist = std::hypot(x - size / 2.0, y - size / 2.0) / (size / 2.0);
        // Stars closer to the centre than 0.3 get alpha 0 and stay invisible, which leaves the
        // area behind the board calm. At distance 1 the alpha is about 154.
        int a = int(std::clamp(dist - 0.3, 0.0, 1.0) * 220);
        p.setBrush(QColor(200, 215, 255, a));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // Wide windows show the scene's clear colour beside the backdrop: fade the
    // left and right edges into it so there is no seam.
    const QColor clear(26, 26, 38);
    for (int side = 0; side < 2; ++side) {
        // Each gradient starts at the outer edge with the full clear colour and ends 14 percent,
        // about 72 pixels, further in. This comes last so that the cubes, streaks and stars fade
        // out as well.
        const double x0 = side == 0 ? 0 : size, x1 = side == 0 ? size * 0.14 : size * 0.86;
        QLinearGradient fade(x0, 0, x1, 0);
        fade.setColorAt(0, clear);
        QColor transparent = clear;
        transparent.setAlpha(0);
        fade.setColorAt(1, transparent);
        p.fillRect(QRectF(std::min(x0, x1), 0, size * 0.14, size), fade);
    }
    return img;
}

// One picture to draw: its pixel size, the part of the scene it covers and the code that paints
// it. The file name is a bare pointer, so the text it points to must outlive the list.
struct Overlay {
    const char* file;
    QSize pixels;
    QRectF quad; // world rectangle: left, top (larger y), right, bottom
    std::function<void(TexturePainter&)> draw;
};

QImage drawOverlay(const Overlay& o)
{
    QImage img(o.pixels, QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        // The inner block ends the painter before inverted reads the finished pixels.
        TexturePainter tp(img, o.quad.left(), o.quad.top(), o.quad.right(), o.quad.bottom());
        o.draw(tp);
    }
    return inverted(img);
}

// In each group the first colour is the top of the letters, the second the bottom and the last the
// glow; the style functions below pass them in that order.
const QColor Gold1(255, 246, 200), Gold2(255, 186, 60), GoldGlow(255, 140, 30);
const QColor Ice1(235, 250, 255), Ice2(90, 190, 255), IceGlow(40, 120, 255);
const QColor Rose1(255, 235, 225), Rose2(255, 90, 70), RoseGlow(230, 40, 30);
const QColor Mint1(235, 255, 240), Mint2(90, 230, 140), MintGlow(30, 170, 80);
const QColor Grey1(255, 255, 255), Grey2(190, 190, 190), GreyGlow(70, 70, 70);

TextStyle gold(double h)
{
    return {h, Gold1, Gold2, GoldGlow};
}
TextStyle ice(double h)
{
    return {h, Ice1, Ice2, IceGlow};
}
TextStyle rose(double h)
{
    return {h, Rose1, Rose2, RoseGlow};
}
TextStyle mint(double h)
{
    return {h, Mint1, Mint2, MintGlow};
}
TextStyle grey(double h)
{
    return {h, Grey1, Grey2, GreyGlow};
}
TextStyle plain(double h)
{
    // The invalid last colour turns off the glow and, with it, the dark outline, which keeps small
    // print thin.
    return {h, QColor(200, 210, 230), QColor(150, 165, 200), QColor()};
}

// Builds the list of word pictures without drawing anything; the stored functions run later, in
// drawOverlay. Positions and heights are in the same world units as the quad, so a word keeps its
// place in the scene if only the pixel size changes.
std::vector<Overlay> overlays()
{
    std::vector<Overlay> list;
    auto add = [&](const char* file, QSize px, QRectF quad, std::function<void(TexturePainter&)> f) {
        list.push_back({file, px, quad, std::move(f)});
    };
    // Built from two corner points because the top is larger than the bottom. The rectangle gets a
    // negative height, and its edges still read back as given.
    auto rect = [](double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); };

    // Menu options: the words sit where the menu's click areas are.
    add("TextPuzzle.bmp", {512, 256}, rect(-1.9, 0.1, 1.1, -1.5),
        [](TexturePainter& t) { t.text("Puzzle", -1.55, -0.78, gold(0.56), Qt::AlignLeft, 2.5); });
    // The quad need not have the shape of the image. Here 512 pixels cover 3.635 units across and
    // 2.7 down, about 141 and 190 pixels per unit, and the word is squeezed to match so that it
    // looks right on the quad.
    add("TextContin.bmp", {512, 512}, rect(-1.6, -0.5, 2.035, -3.2),
        [](TexturePainter& t) { t.text("Chain", -1.55, -1.775, gold(0.56), Qt::AlignLeft, 3.4); });
    add("TextHelp.bmp", {512, 256}, rect(-2.25, -2.2, 1.4, -3.7),
        [](TexturePainter& t) { t.text("Help", -1.55, -2.775, gold(0.56), Qt::AlignLeft, 1.8); });

    add("NewLevel.bmp", {512, 256}, rect(-1.95, 1.2, 1.95, -1.2), [](TexturePainter& t) {
        t.text("New Level!", 0, 0.15, gold(0.72), Qt::AlignHCenter, 3.6);
        t.text("the board changes", 0, -0.65, plain(0.2), Qt::AlignHCenter, 3.4);
    });
    add("TextCongratulations.bmp", {512, 512}, rect(-2, 2, 2, -2), [](TexturePainter& t) {
        t.text("Congratulations!", 0, 0.75, gold(0.44), Qt::AlignHCenter, 3.8);
        t.text("Puzzle solved", 0, 0.05, ice(0.3), Qt::AlignHCenter, 3.4);
        t.text("click to play the next one", 0, -0.55, plain(0.16), Qt::AlignHCenter, 3.6);
    });
    add("TextGameOver.bmp", {512, 512}, rect(-2, 2, 2, -2), [](TexturePainter& t) {
        t.text("Game Over", 0, 0.3, rose(0.62), Qt::AlignHCenter, 3.8);
        t.text("click to return to the menu", 0, -0.55, plain(0.17), Qt::AlignHCenter, 3.6);
    });
    add("TextFast.bmp", {256, 256}, rect(-4.8, 3.5, -3.2, 2.0),
        [](TexturePainter& t) { t.text("Fast", -4.0, 2.8, mint(0.34), Qt::AlignHCenter, 1.3); });
    add("TextSlow.bmp", {256, 256}, rect(-4.7, 1.8, -3.3, 0.3),
        [](TexturePainter& t) { t.text("Slow", -4.0, 1.1, mint(0.34), Qt::AlignHCenter, 1.3); });
    add("TextSolve.bmp", {256, 256}, rect(-4.7, 0.6, -3.3, -0.8),
        [](TexturePainter& t) { t.text("Solve", -4.0, -0.05, ice(0.32), Qt::AlignHCenter, 1.3); });
    add("TextPuzzlesDone.bmp", {256, 256}, rect(-1, -1, 1, -3), [](TexturePainter& t) {
        t.text("All puzzles", 0, -1.75, ice(0.22), Qt::AlignHCenter, 1.9);
        t.text("are done!", 0, -2.15, ice(0.22), Qt::AlignHCenter, 1.9);
    });
    add("PickSpeed.bmp", {256, 256}, rect(-4.6, 2.6, -3.4, 1.4), [](TexturePainter& t) {
        t.text("charge", -4.0, 2.08, plain(0.15), Qt::AlignHCenter, 1.1);
        t.text("speed", -4.0, 1.86, plain(0.15), Qt::AlignHCenter, 1.1);
        // The triangles take just the lower colour from the style; the height given to plain has
        // no effect on them.
        t.chevron(-4.0, 2.34, 0.12, true, plain(0.1));
        t.chevron(-4.0, 1.62, 0.12, false, plain(0.1));
    });
    add("TextRestarting.bmp", {512, 512}, rect(-2, 2, 2, -2), [](TexturePainter& t) {
        t.text("Restarting", 0, 0.1, gold(0.5), Qt::AlignHCenter, 3.8);
        t.text("click to try the puzzle again", 0, -0.55, plain(0.16), Qt::AlignHCenter, 3.6);
    });
    add("TextNoTime.bmp", {512, 512}, rect(-2, 3, 2, -1),
        [](TexturePainter& t) { t.text("Out of Time!", 0, 1.6, rose(0.42), Qt::AlignHCenter, 3.8); });
    add("TextPaused.bmp", {512, 512}, rect(-2, 2, 2, -2), [](TexturePainter& t) {
        t.text("Paused", 0, 0.25, ice(0.6), Qt::AlignHCenter, 3.6);
        t.text("press P to play on", 0, -0.5, plain(0.2), Qt::AlignHCenter, 3.6);
    });
    add("TextToBegin.bmp", {512, 512}, rect(-2, 2, 2, -2), [](TexturePainter& t) {
        t.text("Ready?", 0, 0.45, gold(0.55), Qt::AlignHCenter, 3.6);
        t.text("click to begin", 0, -0.25, ice(0.3), Qt::AlignHCenter, 3.6);
        t.text("the clock starts with your click", 0, -0.8, plain(0.15), Qt::AlignHCenter, 3.6);
    });
    add("TextPiecesDone.bmp", {512, 512}, rect(-2, 4, 2, 0),
        [](TexturePainter& t) { t.text("Out of Boxes!", 0, 2.6, rose(0.42), Qt::AlignHCenter, 3.8); });

    // Goal labels and digits are tinted by the scene, so they are plain white.
    const char* goals[][2] = {
        {"TextRedNeeded.bmp", "Red"}, {"TextGreenNeeded.bmp", "Green"}, {"TextBlueNeeded.bmp", "Blue"}};
    for (auto& g : goals) {
        // The function stored in the list keeps its own copy of the word, since it runs after this
        // loop has ended.
        QString word = g[1];
        add(g[0], {256, 128}, rect(-0.8, 0.3, 0.8, -0.3), [word](TexturePainter& t) {
            t.text(word, 0, 0.06, grey(0.26), Qt::AlignHCenter, 1.5);
            t.text("needed", 0, -0.2, grey(0.12), Qt::AlignHCenter, 1.5);
        });
    }
    for (int d = 0; d <= 9; ++d) {
        // The list keeps pointers to these names after the function returns, so they need static
        // storage, with a separate row for each digit.
        static char names[10][12];
        std::snprintf(names[d], sizeof names[d], "Text%d.bmp", d);
        add(names[d], {128, 128}, rect(-0.25, 0.25, 0.25, -0.25),
            [d](TexturePainter& t) { t.text(QString::number(d), 0, 0, grey(0.36), Qt::AlignHCenter, 0.45); });
    }
    add("TextDone.bmp", {256, 128}, rect(-0.7, 0.25, 0.7, -0.25),
        [](TexturePainter& t) { t.text("Done!", 0, 0, grey(0.3), Qt::AlignHCenter, 1.3); });
    return list;
}

// Picture entries of the help script: kind 3 followed by the picture's path.
// Mirrors the token rules of the script reader (kind 1 takes four numbers,
// kind 3 a name and a delay, anything else only itself).
QStringList helpPictureNames(const QString& scriptPath)
{
    QStringList names;
    QFile f(scriptPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    // Line breaks count as any other white space, so an entry may run over several lines.
    QStringList tokens = QString::fromLatin1(f.readAll()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    for (int i = 0; i < tokens.size();) {
        const QString& kind = tokens[i];
        if (kind == "1") {
            // The kind and its four numbers are skipped together, so that a 3 among them is not
            // taken for a picture. In "1 0 0 3 1 3 a.bmp 50" the first five tokens go, and then
            // a.bmp is found.
            i += 5;
        } else if (kind == "3" && i + 1 < tokens.size()) {
            names << tokens[i + 1];
            // Steps over the kind, the name and the delay. If the delay is missing at the end, i
            // passes the size and the loop stops.
            i += 3;
        } else {
            i += 1;
        }
    }
    return names;
}

// The program icon, three boxes in the game's colours on a night-blue tile,
// drawn into a square of size pixels; designed on a 256 grid. The tile's edge
// lies on whole pixels at every size.
void paintIcon(QPainter& p, double size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Rounding keeps the edge sharp: 256 gives 8, 48 gives 1.5 and so 2, and 16 gives 0.5 and so
    // 1.
    const double inset = std::round(size * 8 / 256);
    QLinearGradient back(0, 0, 0, size);
    back.setColorAt(0, QColor(44, 40, 104));
    back.setColorAt(1, QColor(14, 18, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    const double radius = size * 40 / 256;
    p.drawRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), radius, radius);
    // From here on coordinates are on the 256 grid. The tile has to be drawn before this, as its
    // rounded inset is in real pixels.
    p.scale(size / 256, size / 256);
    // The front face is s wide and high and starts below y by the depth of the box. Array order is
    // drawing order: green hides the right side of red, and blue, the last, lies over both.
    struct Box {
        double x, y, s;
        QColor c;
    } boxes[] = {
        {44, 116, 84, QColor(230, 60, 50)}, {128, 116, 84, QColor(60, 200, 90)}, {78, 44, 100, QColor(70, 120, 250)}};
    for (const Box& b : boxes) {
        // The depth is 0.28 of the side, and the top and right faces lean by it up and to the
        // right. For s = 100 that is 28 units.
        const double d = b.s * 0.28;
        QPolygonF top, side;
        top << QPointF(b.x, b.y + d) << QPointF(b.x + d, b.y) << QPointF(b.x + b.s + d, b.y)
            << QPointF(b.x + b.s, b.y + d);
        side << QPointF(b.x + b.s, b.y + d) << QPointF(b.x + b.s + d, b.y) << QPointF(b.x + b.s + d, b.y + b.s)
             << QPointF(b.x + b.s, b.y + b.s + d);
        p.setBrush(b.c.lighter(140));
        p.drawPolygon(top);
        p.setBrush(b.c.darker(150));
        p.drawPolygon(side);
        QLinearGradient face(b.x, b.y + d, b.x, b.y + b.s + d);
        face.setColorAt(0, b.c.lighter(115));
        face.setColorAt(1, b.c.darker(120));
        p.setBrush(face);
        p.drawRect(QRectF(b.x, b.y + d, b.s, b.s));
    }
    p.restore();
}

QImage icon(int side)
{
    // The alpha channel keeps the corners outside the rounded tile transparent.
    QImage img(side, side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    paintIcon(p, side);
    return img;
}

bool writeIconTheme(const QString& dir, const QString& sizes)
{
    bool ok = true;
    for (const QString& size : sizes.split(',')) {
        // Text that is not a number gives 0, which the n > 0 test below turns into a failed result
        // without drawing.
        const int n = size.toInt();
        const QString apps = QString("%1/%2x%2/apps").arg(dir).arg(n);
        QDir().mkpath(apps);
        // With ok at the end, the remaining sizes are still written after one has failed. A size
        // of 48 goes to 48x48/apps/cubrix.png under dir.
        ok = n > 0 && icon(n).save(apps + "/cubrix.png", "PNG") && ok;
    }
    const QString scalable = dir + "/scalable/apps";
    QDir().mkpath(scalable);
    QSvgGenerator svg;
    svg.setFileName(scalable + "/cubrix.svg");
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle("Cubrix");
    // Declared after the generator, so the painter is destroyed first and never outlives the
    // device it draws on.
    QPainter p;
    if (!p.begin(&svg))
        return false;
    paintIcon(p, 256);
    // Ending the painter here completes the drawing and lets its result count towards the return
    // value.
    return p.end() && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object is built, which reads it. The offscreen platform
    // lets the program draw text without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(
            stderr,
            "usage: %s <Textures dir> [--icon <png>] [--icon-theme <dir> <sizes>] [--help <script> <content dir>]\n",
            argv[0]);
        // Exit code 2 means a wrong command line, 1 that some picture could not be written and 0
        // that all went well.
        return 2;
    }
    const QString dir = args.takeFirst();
    // In these lines the save comes before ok, so one failure does not keep the later pictures
    // from being written.
    bool ok = saveBmp(inverted(particle()), dir + "/particle.bmp");
    ok = saveBmp(inverted(smoke()), dir + "/smoke.bmp") && ok;
    ok = saveBmp(background(), dir + "/FrontEndT.bmp") && ok;
    for (const Overlay& o : overlays())
        ok = saveBmp(drawOverlay(o), dir + "/" + o.file) && ok;

    // Options are worked through in the order given and may be repeated. One that lacks its
    // arguments fits none of the first three branches and ends the run as unknown, after the
    // pictures above have been written.
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == "--icon" && !args.isEmpty()) {
            const QString path = args.takeFirst();
            QDir().mkpath(QFileInfo(path).absolutePath());
            ok = icon(256).save(path, "PNG") && ok;
        } else if (option == "--icon-theme" && args.size() >= 2) {
            // Taken in a statement of its own, because the order in which function arguments are
            // evaluated is not fixed and the directory must come off the list before the sizes.
            const QString dir = args.takeFirst();
            ok = writeIconTheme(dir, args.takeFirst()) && ok;
        } else if (option == "--help" && args.size() >= 2) {
            const QString script = args.takeFirst();
            const QString content = args.takeFirst();
            for (const QString& name : helpPictureNames(script)) {
                QString rel = QString(name).replace('\\', '/');
                // Names with two dots in a row or an absolute path are passed over without
                // counting as a failure; the others are joined to the content directory.
                if (rel.contains("..") || QDir::isAbsolutePath(rel))
                    continue;
                // The directory and the last suffix are cut off to get the key for the card table:
                // "help/Place.bmp" looks up "Place".
                QImage card = drawHelpCard(QFileInfo(rel).completeBaseName());
                ok = saveBmp(inverted(card), content + "/" + rel) && ok;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(option));
            return 2;
        }
    }
    return ok ? 0 : 1;
}
