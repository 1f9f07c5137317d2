// The six stones and the removal flash: 29 x 29 tiles drawn at four times the
// size and scaled down. Each colour has its own cut so stones differ by shape
// as well as by colour.

#include "Art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace art {

namespace {

constexpr int kTile = 29;
constexpr int kScale = 4;
constexpr double kPi = 3.14159265358979323846;

struct Gem {
    const char* name;
    QColor base;
    QColor light;
    QColor dark;
    int sides;       // 0: round brilliant
    double rotation; // degrees
    double squash;   // vertical scale of the outline
};

const Gem kGems[6] = {
    {"ruby", QColor(222, 24, 48), QColor(255, 150, 160), QColor(96, 0, 16), 0, 0, 1.0},
    {"emerald", QColor(26, 190, 72), QColor(170, 255, 190), QColor(0, 70, 26), 8, 22.5, 0.86},
    {"sapphire", QColor(40, 92, 255), QColor(160, 200, 255), QColor(8, 20, 110), 4, 0, 1.0},
    {"topaz", QColor(255, 196, 24), QColor(255, 246, 170), QColor(130, 80, 0), 4, 45, 0.92},
    {"amethyst", QColor(168, 60, 230), QColor(232, 180, 255), QColor(60, 10, 100), 6, 0, 1.0},
    {"aquamarine", QColor(40, 226, 226), QColor(210, 255, 255), QColor(0, 96, 110), 3, -90, 1.0},
};

QPolygonF outline(const Gem& g, QPointF c, double r)
{
    const int n = g.sides ? g.sides : 16;
    QPolygonF poly;
    for (int i = 0; i < n; ++i) {
        const double a = (g.rotation + 360.0 * i / n) * kPi / 180.0;
        poly << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a) * g.squash);
    }
    if (g.sides == 3) // a triangle sits lower so it looks centred
        poly.translate(0, r * 0.18);
    return poly;
}

QImage tileBackground()
{
    const int s = kTile * kScale;
    QImage img = newImage(s, s, pal::kSlot);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A shallow socket so a stone sits in the well rather than on it.
    QRadialGradient socket(QPointF(s / 2.0, s / 2.0 + 6), s * 0.55);
    socket.setColorAt(0, QColor(8, 5, 18, 150));
    socket.setColorAt(1, QColor(8, 5, 18, 0));
    p.fillRect(img.rect(), socket);
    return img;
}

} // namespace

// The gem in the square of s x s at the painter's origin. Fine lines are
// lineScale pixels wide per pixel of the stone drawings (which are drawn at
// kScale times the tile and scaled down).
void paintGem(QPainter& p, int colour, double s, double lineScale)
{
    const Gem& g = kGems[(colour - 1) % 6];
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(s / 2.0, s / 2.0);
    const double r = s * (g.sides == 3 ? 0.52 : g.sides == 4 ? (g.rotation == 0 ? 0.50 : 0.58) : 0.44);
    const QPolygonF outer = outline(g, c, r);
    const QPointF centre = outer.boundingRect().center();
    QPolygonF table;
    for (const QPointF& v : outer)
        table << centre + (v - centre) * 0.5;
    table.translate(-s * 0.03, -s * 0.04);

    // Body.
    QRadialGradient body(centre + QPointF(-r * 0.3, -r * 0.35), r * 1.5);
    body.setColorAt(0, g.light);
    body.setColorAt(0.45, g.base);
    body.setColorAt(1, g.dark);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPolygon(outer);

    // Facets between the table and the girdle, alternately lit and shaded.
    const int n = outer.size();
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        QPolygonF facet;
        facet << outer[i] << outer[j] << table[j] << table[i];
        const QPointF mid = (outer[i] + outer[j]) / 2.0 - centre;
        // Light comes from the upper left.
        const double lit = (-mid.x() - mid.y()) / (std::hypot(mid.x(), mid.y()) + 1e-9);
        QColor shade = lit > 0 ? QColor(255, 255, 255, int(20 + 70 * lit)) : QColor(0, 0, 0, int(20 - 80 * lit));
        if (i % 2)
            shade.setAlpha(shade.alpha() * 2 / 3);
        p.setBrush(shade);
        p.drawPolygon(facet);
    }
    // The table.
    QLinearGradient tg(table.boundingRect().topLeft(), table.boundingRect().bottomRight());
    tg.setColorAt(0, g.light);
    tg.setColorAt(1, g.base);
    p.setBrush(tg);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5 * lineScale));
    p.drawPolygon(table);
    // Crisp girdle edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(g.dark.darker(140), s * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(outer);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.5 * lineScale));
    p.drawPolygon(outer.translated(0, 0));
    // Highlight and a small sparkle, kept inside the stone: the highlight fills
    // the outline with a glow that fades out within its radius (no clipping,
    // which the SVG icon could not keep).
    QRadialGradient hl(centre + QPointF(-r * 0.35, -r * 0.4), r * 0.38);
    hl.setColorAt(0, QColor(255, 255, 255, 230));
    hl.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hl);
    p.drawPolygon(outer);
    const QPointF sp = centre + QPointF(r * 0.38, -r * 0.3);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.2 * lineScale, Qt::SolidLine, Qt::RoundCap));
    const double arm = s * 0.08;
    p.drawLine(sp - QPointF(arm, 0), sp + QPointF(arm, 0));
    p.drawLine(sp - QPointF(0, arm), sp + QPointF(0, arm));
    p.restore();
}

namespace {

// The gem at s x s pixels; on its well tile, or on transparency.
QImage drawGem(int colour, int s = kTile * kScale, bool onTile = true)
{
    QImage img;
    if (onTile) {
        img = tileBackground();
    } else {
        img = QImage(s, s, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
    }
    QPainter p(&img);
    paintGem(p, colour, s, 1.0);
    return img;
}

QImage drawBurst()
{
    QImage img = tileBackground();
    const int s = img.width();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(s / 2.0, s / 2.0);
    QRadialGradient glow(c, s * 0.5);
    glow.setColorAt(0, QColor(255, 255, 235, 255));
    glow.setColorAt(0.3, QColor(255, 220, 120, 230));
    glow.setColorAt(0.7, QColor(255, 120, 40, 90));
    glow.setColorAt(1, QColor(255, 80, 20, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, s * 0.5, s * 0.5);
    // Eight rays.
    QPolygonF star;
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8 + kPi / 16;
        const double rr = (i % 2 == 0) ? s * 0.48 : s * 0.16;
        star << c + QPointF(rr * std::cos(a), rr * std::sin(a));
    }
    p.setBrush(QColor(255, 250, 220, 235));
    p.drawPolygon(star);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c, s * 0.1, s * 0.1);
    p.end();
    return shrink(img, kTile, kTile);
}

} // namespace

void makeStones(const QString& outDir)
{
    for (int i = 0; i < 6; ++i)
        saveBmp(liftBlack(shrink(drawGem(i + 1), kTile, kTile)),
                outDir + QStringLiteral("/pack/Main/Figure%1.bmp").arg(i + 1));
    saveBmp(liftBlack(drawBurst()), outDir + QStringLiteral("/pack/Main/Redfigure.bmp"));
}

// A gem without its tile, for decorations and the icon.
QImage bigGem(int colour, int size)
{
    return shrink(drawGem(colour, size * 2, false), size, size);
}

} // namespace art
