// Draws the pictures of quadrel: the blocks of four colours, plain and
// selected, the empty cell, the title picture, the two round banners, the
// game-over picture and the program icon.
//
// usage: quadrel-pictures <picture dir> <icon theme dir> <sizes>
//
// The program icon for the desktop goes to <icon theme dir> in the layout of
// the hicolor theme: <n>x<n>/apps/quadrel.png for every size in the
// comma-separated <sizes>, each drawn at its own size, and
// scalable/apps/quadrel.svg from the same drawing.
//
// Every picture is written at its size in device-independent pixels as
// <name>.png and at twice that as <name>@2x.png, each drawn from vectors at
// its own scale so both are crisp. Each colour also carries its own symbol
// (circle, diamond, triangle, square) so players who cannot tell the colours
// apart can still tell the blocks apart.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QSvgGenerator>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kBlock = 25;  // a board cell
constexpr int kBoard = 250; // the board area

struct Colour {
    const char* name;
    QColor base;
};

const Colour kColours[] = {
    {"red", QColor(226, 50, 50)},
    {"yellow", QColor(250, 204, 32)},
    {"green", QColor(46, 178, 80)},
    {"blue", QColor(40, 112, 230)},
};

QString g_fontFamily = QStringLiteral("DejaVu Sans");

QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Text as an outline of the given height in logical pixels, independent of
// any screen resolution: drawn at 100 px and scaled.
QPainterPath TextPath(const QString& text, double pixelSize)
{
    QFont font(g_fontFamily);
    font.setPixelSize(100);
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return QTransform::fromScale(pixelSize / 100.0, pixelSize / 100.0).map(path);
}

// The symbol of colour index 0..3, centred at c, fitting in a box of side s.
QPainterPath Symbol(int colour, QPointF c, double s)
{
    QPainterPath path;
    const double r = s / 2;
    switch (colour) {
    case 0: // circle
        path.addEllipse(c, r * 0.92, r * 0.92);
        break;
    case 1: // diamond
        path.moveTo(c.x(), c.y() - r * 1.08);
        path.lineTo(c.x() + r * 1.0, c.y());
        path.lineTo(c.x(), c.y() + r * 1.08);
        path.lineTo(c.x() - r * 1.0, c.y());
        path.closeSubpath();
        break;
    case 2: // triangle, point up
        path.moveTo(c.x(), c.y() - r * 1.02);
        path.lineTo(c.x() + r * 1.08, c.y() + r * 0.86);
        path.lineTo(c.x() - r * 1.08, c.y() + r * 0.86);
        path.closeSubpath();
        break;
    default: // square
        path.addRect(QRectF(c.x() - r * 0.8, c.y() - r * 0.8, r * 1.6, r * 1.6));
        break;
    }
    return path;
}

// One glossy block filling rect (logical units).
void DrawBlock(QPainter& p, const QRectF& rect, int colour, bool selected)
{
    const QColor base = kColours[colour].base;
    const double side = rect.width();
    const double radius = side * 0.18;
    const QRectF body = rect.adjusted(side * 0.04, side * 0.04, -side * 0.04, -side * 0.04);

    // Body: light at the top, deep at the bottom. A selected block glows paler.
    const QColor top = selected ? Mix(base, Qt::white, 0.62) : Mix(base, Qt::white, 0.22);
    const QColor bottom = selected ? Mix(base, Qt::white, 0.18) : Mix(base, Qt::black, 0.38);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);

    // Bevel: a light upper-left edge and a dark lower-right edge.
    const double edge = side * 0.045;
    QLinearGradient bevel(body.topLeft(), body.bottomRight());
    bevel.setColorAt(0, QColor(255, 255, 255, selected ? 230 : 150));
    bevel.setColorAt(0.5, QColor(255, 255, 255, 0));
    bevel.setColorAt(0.51, QColor(0, 0, 0, 0));
    bevel.setColorAt(1, QColor(0, 0, 0, selected ? 60 : 120));
    // Filled as the outline of the stroke, not drawn with a gradient pen,
    // which the SVG icon could not keep.
    QPainterPath rim;
    rim.addRoundedRect(body.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2), radius * 0.9, radius * 0.9);
    QPainterPathStroker stroker;
    stroker.setWidth(edge);
    p.setPen(Qt::NoPen);
    p.setBrush(bevel);
    p.drawPath(stroker.createStroke(rim));

    // Symbol: sunk into the block when plain, raised in white when selected.
    const QPointF centre = body.center() + QPointF(0, side * 0.02);
    const QPainterPath symbol = Symbol(colour, centre, side * 0.40);
    if (selected) {
        p.setPen(QPen(Mix(base, Qt::black, 0.45), side * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPath(symbol);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawPath(symbol.translated(0, side * 0.035));
        p.setBrush(Mix(base, Qt::black, 0.45));
        p.drawPath(symbol);
    }

    // Gloss over the upper half.
    QPainterPath gloss;
    const QRectF glossRect(body.left() + side * 0.08, body.top() + side * 0.06, body.width() - side * 0.16,
                           body.height() * 0.46);
    gloss.addRoundedRect(glossRect, radius * 0.8, radius * 0.8);
    QLinearGradient shine(glossRect.topLeft(), glossRect.bottomLeft());
    shine.setColorAt(0, QColor(255, 255, 255, selected ? 170 : 135));
    shine.setColorAt(1, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(gloss);

    if (selected) {
        // A bright rim marks the selection even at a glance.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 240), side * 0.07));
        p.drawRoundedRect(body.adjusted(side * 0.035, side * 0.035, -side * 0.035, -side * 0.035), radius, radius);
    }
}

void DrawEmptyCell(QPainter& p, const QRectF& rect)
{
    p.fillRect(rect, Qt::black);
    const double side = rect.width();
    p.setPen(QPen(QColor(22, 26, 34), side * 0.04));
    p.setBrush(Qt::NoBrush);
    const QRectF inner = rect.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06);
    p.drawRoundedRect(inner, side * 0.16, side * 0.16);
}

void DrawText(QPainter& p, const QRectF& rect, const QString& text, double pixelSize, const QColor& top,
              const QColor& bottom, double shadow)
{
    QPainterPath path = TextPath(text, pixelSize);
    const QRectF bounds = path.boundingRect();
    const QPointF offset(rect.center().x() - bounds.center().x(), rect.center().y() - bounds.center().y());
    path.translate(offset);
    p.setPen(Qt::NoPen);
    if (shadow > 0) {
        p.setBrush(QColor(0, 0, 0, 150));
        p.drawPath(path.translated(0, shadow));
        p.setPen(QPen(QColor(0, 0, 0, 110), shadow * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
    }
    QLinearGradient gradient(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setBrush(gradient);
    p.drawPath(path);
}

void DrawBackdrop(QPainter& p, const QRectF& rect)
{
    QRadialGradient glow(rect.center() - QPointF(0, rect.height() * 0.15), rect.width() * 0.75);
    glow.setColorAt(0, QColor(34, 52, 92));
    glow.setColorAt(1, QColor(8, 11, 24));
    p.fillRect(rect, glow);
}

void DrawTitle(QPainter& p)
{
    const QRectF all(0, 0, kBoard, kBoard);
    DrawBackdrop(p, all);

    // A faint field of blocks, like a board seen through glass.
    const int pattern[10][10] = {
        {0, 0, 1, 3, 3, 2, 0, 1, 1, 2}, {3, 0, 1, 1, 2, 2, 0, 3, 1, 2}, {3, 3, 2, 0, 0, 1, 3, 3, 2, 0},
        {1, 2, 2, 0, 3, 1, 1, 0, 2, 0}, {1, 3, 0, 0, 3, 3, 2, 0, 1, 1}, {2, 3, 1, 2, 2, 0, 2, 3, 3, 1},
        {2, 0, 1, 3, 1, 0, 1, 3, 0, 2}, {0, 0, 2, 3, 1, 2, 2, 1, 0, 3}, {1, 2, 2, 0, 0, 3, 1, 1, 3, 3},
        {3, 1, 0, 0, 2, 3, 3, 0, 2, 1},
    };
    p.setOpacity(0.16);
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            DrawBlock(p, QRectF(col * kBlock, row * kBlock, kBlock, kBlock), pattern[row][col], false);
    p.setOpacity(1.0);
    QLinearGradient vignette(0, 0, 0, kBoard);
    vignette.setColorAt(0, QColor(8, 11, 24, 120));
    vignette.setColorAt(0.5, QColor(8, 11, 24, 30));
    vignette.setColorAt(1, QColor(8, 11, 24, 170));
    p.fillRect(all, vignette);

    // The emblem: one block of each colour, two by two.
    const double side = 38;
    const QPointF origin(kBoard / 2.0 - side, 34);
    for (int i = 0; i < 4; ++i)
        DrawBlock(p, QRectF(origin.x() + (i % 2) * side, origin.y() + (i / 2) * side, side, side), i, i == 1);

    DrawText(p, QRectF(0, 118, kBoard, 48), QStringLiteral("QUADREL"), 36, QColor(255, 255, 255), QColor(176, 200, 240),
             2.0);
    DrawText(p, QRectF(0, 166, kBoard, 16), QStringLiteral("clear the board, group by group"), 11,
             QColor(210, 222, 245), QColor(170, 186, 220), 0);

    // Colour key: symbol and colour side by side.
    const double small = 18;
    const double gap = 10;
    const double width = 4 * small + 3 * gap;
    for (int i = 0; i < 4; ++i)
        DrawBlock(p, QRectF(kBoard / 2.0 - width / 2 + i * (small + gap), 200, small, small), i, false);
}

// A banner over the board: the board dimmed, and a plaque in the middle.
void DrawBanner(QPainter& p, const QString& title, const QString& subtitle, const QColor& colour)
{
    p.fillRect(QRectF(0, 0, kBoard, kBoard), QColor(0, 0, 0, 150));

    const QRectF plaque(14, 72, kBoard - 28, 106);
    const double radius = 14;
    // Soft shadow.
    for (int i = 6; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 16));
        p.drawRoundedRect(plaque.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    QLinearGradient fill(plaque.topLeft(), plaque.bottomLeft());
    fill.setColorAt(0, Mix(colour, Qt::white, 0.30));
    fill.setColorAt(0.55, colour);
    fill.setColorAt(1, Mix(colour, Qt::black, 0.45));
    p.setBrush(fill);
    p.setPen(QPen(Mix(colour, Qt::white, 0.65), 2));
    p.drawRoundedRect(plaque, radius, radius);

    QPainterPath gloss;
    const QRectF glossRect = plaque.adjusted(6, 4, -6, -plaque.height() * 0.52);
    gloss.addRoundedRect(glossRect, radius - 4, radius - 4);
    QLinearGradient shine(glossRect.topLeft(), glossRect.bottomLeft());
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(gloss);

    DrawText(p, QRectF(plaque.left(), plaque.top() + 14, plaque.width(), 44), title, title.size() > 8 ? 24 : 30,
             QColor(255, 255, 255), QColor(232, 236, 246), 2.0);
    DrawText(p, QRectF(plaque.left(), plaque.top() + 66, plaque.width(), 22), subtitle, 12, QColor(255, 255, 255, 235),
             QColor(240, 240, 240, 235), 1.0);
}

// Four blocks, one of each colour, the yellow one selected. The cells are
// whole pixels at every size, so the small icons stay sharp.
void DrawIcon(QPainter& p, double side)
{
    const double cell = std::round(side * 0.46);
    const double margin = std::floor((side - 2 * cell) / 2);
    for (int i = 0; i < 4; ++i)
        DrawBlock(p, QRectF(margin + (i % 2) * cell, margin + (i / 2) * cell, cell, cell), i, i == 1);
}

bool Save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "quadrel-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Renders draw() on a width x height logical canvas at 1x and 2x.
bool Render(const QString& dir, const QString& name, int width, int height, const std::function<void(QPainter&)>& draw)
{
    for (int scale : {1, 2}) {
        QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        draw(p);
        p.end();
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        if (!Save(image, dir + QLatin1Char('/') + name + suffix + QStringLiteral(".png")))
            return false;
    }
    return true;
}

bool WriteIconTheme(const QString& dir, const QString& sizes)
{
    bool ok = true;
    for (const QString& size : sizes.split(QLatin1Char(','))) {
        const int n = size.toInt();
        QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        DrawIcon(p, n);
        p.end();
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(dir).arg(n);
        QDir().mkpath(apps);
        ok &= n > 0 && Save(image, apps + QStringLiteral("/quadrel.png"));
    }
    const QString scalable = dir + QStringLiteral("/scalable/apps");
    QDir().mkpath(scalable);
    QSvgGenerator svg;
    svg.setFileName(scalable + QStringLiteral("/quadrel.svg"));
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Quadrel"));
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "quadrel-pictures: cannot write %s/quadrel.svg\n", qPrintable(scalable));
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    DrawIcon(p, 256);
    return p.end() && ok;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: quadrel-pictures <picture dir> <icon theme dir> <sizes>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);

    // A fixed font file keeps the pictures the same from build to build.
    const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
        g_fontFamily = QFontDatabase::applicationFontFamilies(id).first();

    bool ok = true;
    for (int c = 0; c < 4; ++c) {
        const QString name = QString::fromLatin1(kColours[c].name);
        ok &= Render(dir, QStringLiteral("block_") + name, kBlock, kBlock,
                     [c](QPainter& p) { DrawBlock(p, QRectF(0, 0, kBlock, kBlock), c, false); });
        ok &= Render(dir, QStringLiteral("sblock_") + name, kBlock, kBlock,
                     [c](QPainter& p) { DrawBlock(p, QRectF(0, 0, kBlock, kBlock), c, true); });
    }
    ok &= Render(dir, QStringLiteral("block_black"), kBlock, kBlock,
                 [](QPainter& p) { DrawEmptyCell(p, QRectF(0, 0, kBlock, kBlock)); });
    ok &= Render(dir, QStringLiteral("title"), kBoard, kBoard, DrawTitle);
    ok &= Render(dir, QStringLiteral("round2"), kBoard, kBoard, [](QPainter& p) {
        DrawBanner(p, QStringLiteral("ROUND 2"), QStringLiteral("Click to start the round"), QColor(36, 104, 200));
    });
    ok &= Render(dir, QStringLiteral("round3"), kBoard, kBoard, [](QPainter& p) {
        DrawBanner(p, QStringLiteral("BONUS ROUND"), QStringLiteral("Click to start the round"), QColor(214, 150, 20));
    });
    ok &= Render(dir, QStringLiteral("gameover"), kBoard, kBoard, [](QPainter& p) {
        DrawBanner(p, QStringLiteral("GAME OVER"), QStringLiteral("Click to continue"), QColor(186, 36, 48));
    });
    ok &= Render(dir, QStringLiteral("icon"), 32, 32, [](QPainter& p) { DrawIcon(p, 32); });
    ok &= WriteIconTheme(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return ok ? 0 : 1;
}
