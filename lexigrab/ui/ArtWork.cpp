/*
 * Draws the letter tiles, the program icon and the toolbar icons in code, with no picture files.
 * Each public function takes a transparent pixmap from canvas and paints on it in logical units,
 * while the pixmap holds twice as many pixels each way. Tiles and program icon share paintTile;
 * the toolbar icons are drawn shape by shape.
 */
#include "ArtWork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kScale = 2.0;

// canvas(16, 15) holds 32 by 30 pixels, yet painters still use 16 by 15 coordinates because of the
// device pixel ratio.
QPixmap canvas(int w, int h)
{
    QPixmap pm(int(w * kScale), int(h * kScale));
    pm.setDevicePixelRatio(kScale);
    // A new pixmap has undefined contents, so it must be cleared before painting.
    pm.fill(Qt::transparent);
    return pm;
}

// Sizes follow the rectangle, so one routine serves any scale. It leaves its own pen and brush set
// on the painter.
void paintTile(QPainter& p, const QRectF& r, QChar letter)
{
    const qreal radius = r.width() * 0.16;
    QLinearGradient body(r.topLeft(), r.bottomRight());
    body.setColorAt(0.0, QColor(255, 250, 232));
    body.setColorAt(0.6, QColor(244, 228, 190));
    body.setColorAt(1.0, QColor(224, 200, 152));
    p.setBrush(body);
    // The floor of 1 applies to tiles narrower than 25.
    p.setPen(QPen(QColor(140, 108, 62), std::max<qreal>(1.0, r.width() * 0.04)));
    p.drawRoundedRect(r, radius, radius);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(4, int(r.height() * 0.6)));
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString(letter));
    const QRectF b = glyph.boundingRect();
    // Centres the letter by its drawn outline, not by font metrics.
    glyph.translate(r.center() - b.center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 20));
    p.drawPath(glyph);
}

} // namespace

namespace ArtWork {

QPixmap letterTile(QChar letter, int side)
{
    QPixmap pm = canvas(side, side);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin of 1 leaves room for the border, half of which falls outside the rectangle.
    paintTile(p, QRectF(1, 1, side - 2, side - 2), letter);
    return pm;
}

QPixmap programIcon(int side)
{
    QPixmap pm = canvas(side, side);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = side * 0.56;
    p.save();
    p.translate(side * 0.33, side * 0.32);
    p.rotate(-12);
    // Drawn around the origin so that the rotation turns the tile about its own centre.
    paintTile(p, QRectF(-t / 2, -t / 2, t, t), u'L');
    p.restore();
    p.translate(side * 0.66, side * 0.66);
    p.rotate(8);
    paintTile(p, QRectF(-t / 2, -t / 2, t, t), u'G');
    return pm;
}

QIcon toolIcon(ToolIcon which)
{
    QPixmap pm = canvas(16, 15);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case ToolIcon::Options: {
        // A slider panel: three rails with knobs.
        p.setPen(QPen(QColor(70, 70, 90), 1.2));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(2, 3.5 + 4 * i), QPointF(14, 3.5 + 4 * i));
        const qreal knobs[] = {5, 11, 7.5};
        p.setPen(QPen(QColor(30, 60, 120), 0.8));
        p.setBrush(QColor(90, 150, 230));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(knobs[i], 3.5 + 4 * i), 1.9, 1.9);
        break;
    }
    case ToolIcon::ScoreBoard: {
        // Three bars of a chart in the team colours.
        const QColor colours[] = {QColor(11, 132, 62), QColor(0, 0, 220), QColor(220, 160, 20)};
        const qreal heights[] = {8, 12, 5};
        p.setPen(QPen(QColor(40, 40, 40), 0.6));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colours[i]);
            // Bars stand on y = 14: a height of 8 starts at 6.
            p.drawRect(QRectF(2 + 4.3 * i, 14 - heights[i], 3.4, heights[i]));
        }
        break;
    }
    case ToolIcon::About:
    case ToolIcon::Help: {
        const bool about = which == ToolIcon::About;
        QRadialGradient g(QPointF(6, 5), 9);
        g.setColorAt(0, about ? QColor(120, 180, 255) : QColor(120, 220, 140));
        g.setColorAt(1, about ? QColor(20, 70, 170) : QColor(20, 120, 50));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 0.5, 14, 14));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setBold(true);
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(1, 0.5, 14, 14), Qt::AlignCenter, about ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    }
    // Painting must end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

} // namespace ArtWork
