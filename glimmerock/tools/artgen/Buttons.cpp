/*
 * Draws each button face in code for its idle, hover and pressed state. A plate starts as a copy
 * of the finished backdrop, so it is opaque and fits just the place it was cut from. A pad is
 * drawn on black at four times its size, shrunk, and then cleaned so that its edge separates from
 * the black key. savePlate runs the plate drawing three times with equal arguments and writes the
 * results under the names that mark the states.
 */
#include "Buttons.h"

#include "Art.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace art {

QImage plateButton(const QImage& under, const QRect& r, const QString& label, ButtonState state, int fontPx)
{
    // The copy leaves the backdrop untouched. Anything painted on the backdrop later would be
    // absent from the button and show as a seam.
    QImage img = under.copy(r).convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The larger margin at right and bottom leaves room for the shadow and the pressed shift. A
    // 186 x 42 plate gets a box ending at (183.5, 39.5), and its shadow ends at (185, 41.5), still
    // inside the picture.
    const QRectF box = QRectF(0, 0, r.width(), r.height()).adjusted(1.5, 1.5, -2.5, -2.5);
    // The radius stops at 12 but shrinks on low plates: a box 20 high gets 8, so the corners never
    // meet.
    const double rad = std::min(12.0, box.height() / 2.5);
    // Shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(box.translated(1.5, 2), rad, rad);

    QLinearGradient g(box.topLeft(), box.bottomLeft());
    switch (state) {
    case ButtonState::Idle:
        g.setColorAt(0, QColor(86, 62, 146));
        g.setColorAt(0.5, QColor(56, 38, 104));
        g.setColorAt(1, QColor(34, 22, 70));
        break;
    case ButtonState::Hover:
        g.setColorAt(0, QColor(140, 104, 214));
        g.setColorAt(0.5, QColor(96, 66, 170));
        g.setColorAt(1, QColor(60, 38, 118));
        break;
    // Dark at the top and light at the bottom, the reverse of the other states, makes the plate
    // look sunk.
    case ButtonState::Pressed:
        g.setColorAt(0, QColor(30, 18, 62));
        g.setColorAt(1, QColor(70, 48, 130));
        break;
    }
    // The face moves while the shadow stays, so a pressed plate appears closer to the backdrop.
    const QRectF face = state == ButtonState::Pressed ? box.translated(1, 1) : box;
    p.setBrush(g);
    p.setPen(QPen(state == ButtonState::Hover ? pal::kGoldLight : pal::kGoldDark, 2));
    p.drawRoundedRect(face, rad, rad);
    if (state != ButtonState::Pressed) {
        // Glassy top half.
        QPainterPath gloss;
        gloss.addRoundedRect(face.adjusted(3, 3, -3, -face.height() / 2), rad - 2, rad - 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, state == ButtonState::Hover ? 46 : 26));
        p.drawPath(gloss);
    }
    // Label.
    QFont f = labelFont(fontPx);
    QPainterPath text;
    text.addText(0, 0, f, label);
    const QRectF tb = text.boundingRect();
    // Centres the visible outline on both axes, so a label with descenders has a slightly higher
    // baseline than one without.
    text.translate(face.center().x() - tb.center().x(), face.center().y() - tb.center().y());
    if (state == ButtonState::Hover) {
        // Strokes 8, 6, 4 and 2 wide overlap, making the glow strongest next to the letters. They
        // go under the dark outline drawn next.
        for (int i = 4; i >= 1; --i) {
            p.setPen(QPen(QColor(255, 220, 120, 30), i * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(text);
        }
    }
    p.setPen(QPen(pal::kInk, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(text);
    // The fill covers the inner half of the 2.5 outline and leaves 1.25 pixels of it around each
    // letter.
    p.setPen(Qt::NoPen);
    p.setBrush(state == ButtonState::Hover ? QColor(255, 246, 200) : pal::kGold);
    p.drawPath(text);
    return img;
}

QImage padButton(int size, char glyph, ButtonState state)
{
    // For a 52 pixel pad the drawing is 208 square, and sixteen drawn pixels are averaged into
    // each final one.
    const int s = size * 4;
    QImage big(s, s, QImage::Format_RGB32);
    big.fill(Qt::black);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(s / 2.0, s / 2.0);
    const double r = s * 0.46;
    // Three pixels here are 0.75 of a pixel after shrinking.
    const QPointF off = state == ButtonState::Pressed ? QPointF(3, 3) : QPointF(0, 0);
    QRadialGradient g(c + off + QPointF(-r * 0.3, -r * 0.4), r * 1.5);
    if (state == ButtonState::Hover) {
        g.setColorAt(0, QColor(190, 160, 255));
        g.setColorAt(0.5, QColor(110, 76, 200));
        g.setColorAt(1, QColor(50, 30, 110));
    } else if (state == ButtonState::Pressed) {
        g.setColorAt(0, QColor(60, 40, 120));
        g.setColorAt(1, QColor(24, 14, 52));
    } else {
        g.setColorAt(0, QColor(130, 100, 200));
        g.setColorAt(0.5, QColor(70, 48, 136));
        g.setColorAt(1, QColor(32, 20, 72));
    }
    p.setBrush(g);
    p.setPen(QPen(state == ButtonState::Hover ? pal::kGoldLight : pal::kGoldDark, s * 0.05));
    // The radius is reduced so that the rim, half of which lies outside the ellipse, stays within
    // the picture even when pressed.
    p.drawEllipse(c + off, r - s * 0.03, r - s * 0.03);

    // The glyph.
    QPainterPath path;
    const double a = s * 0.2;
    const QPointF m = c + off;
    switch (glyph) {
    case 'L':
        path.addPolygon(QPolygonF({m + QPointF(-a, 0), m + QPointF(a * 0.7, -a), m + QPointF(a * 0.7, a)}));
        break;
    case 'R':
        path.addPolygon(QPolygonF({m + QPointF(a, 0), m + QPointF(-a * 0.7, -a), m + QPointF(-a * 0.7, a)}));
        break;
    case 'D':
        path.addPolygon(QPolygonF({m + QPointF(0, a * 1.1), m + QPointF(-a, -a * 0.2), m + QPointF(a, -a * 0.2)}));
        path.addRect(QRectF(m + QPointF(-a, -a * 0.75), QSizeF(2 * a, a * 0.3)));
        break;
    case 'T': {
        // A turning arrow: most of a ring with a head.
        QPainterPath ring;
        const double rr = a * 0.95;
        // Angles run counter-clockwise from three o'clock: the ring goes from 60 to 330 degrees
        // and leaves a gap at the right. Without arcMoveTo a line would join the origin to the
        // arc.
        ring.arcMoveTo(QRectF(m.x() - rr, m.y() - rr, 2 * rr, 2 * rr), 60);
        ring.arcTo(QRectF(m.x() - rr, m.y() - rr, 2 * rr, 2 * rr), 60, 270);
        QPainterPathStroker st;
        st.setWidth(a * 0.42);
        st.setCapStyle(Qt::FlatCap);
        path = st.createStroke(ring);
        // The head sits at the start of the arc, so the arrow points clockwise.
        const QPointF tip = ring.pointAtPercent(0);
        path.addPolygon(QPolygonF({tip + QPointF(-a * 0.55, -a * 0.2), tip + QPointF(a * 0.45, -a * 0.45),
                                   tip + QPointF(a * 0.15, a * 0.55)}));
        path.setFillRule(Qt::WindingFill);
        // Merges ring and head into one contour, so the outline pen does not trace the seam
        // between them.
        path = path.simplified();
        break;
    }
    // An unknown glyph leaves the path empty and gives a pad without a symbol.
    default: break;
    }
    p.setPen(QPen(QColor(40, 24, 60), s * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(state == ButtonState::Hover ? QColor(255, 246, 200) : pal::kGold);
    p.drawPath(path);
    p.end();
    // Keep the edge crisp against the colour key: anything faint becomes black.
    QImage small = shrink(big, size, size);
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const QRgb v = line[x];
            // Shrinking mixes the rim with black. A pixel such as (17, 10, 17) is dropped to
            // black, while one channel of 18 keeps it. The darkest face colour, (24, 14, 52), is
            // above the limit, so no holes appear in the disc.
            const int m2 = std::max({qRed(v), qGreen(v), qBlue(v)});
            line[x] = m2 < 18 ? qRgb(0, 0, 0) : v;
        }
    }
    return small;
}

// The plain name but<n> holds the hover picture; the resting one is defbut<n>.
void savePlate(const QString& dir, int n, const QImage& under, const QRect& r, const QString& label, int fontPx)
{
    saveBmp(plateButton(under, r, label, ButtonState::Hover, fontPx), dir + QStringLiteral("/but%1.bmp").arg(n));
    saveBmp(plateButton(under, r, label, ButtonState::Idle, fontPx), dir + QStringLiteral("/defbut%1.bmp").arg(n));
    saveBmp(plateButton(under, r, label, ButtonState::Pressed, fontPx), dir + QStringLiteral("/prbut%1.bmp").arg(n));
}

} // namespace art
