// Cursor pictures: 48 x 48 on black (black is transparent), hot spot at
// (16, 16). Outlines use a dark violet, never pure black.

#include "Art.h"

#include <QPainter>
#include <QPolygonF>

namespace art {

namespace {

constexpr int kSize = 48;
// A BMP has no field for a hot spot, so whoever loads the pictures must use this same point. The
// hand and the hourglass have fixed coordinates and would not follow a change here.
const QPointF kHot(16, 16);

// Whatever a cursor leaves unpainted stays pure black and so transparent.
QImage blank()
{
    QImage img(kSize, kSize, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
}

// The polygon is given relative to its tip at (0, 0), then moved to the hot spot. It reaches (32,
// 42), which leaves room at the right for additions such as the question mark.
void arrow(QPainter& p, const QColor& fill, const QColor& light)
{
    QPolygonF a;
    a << QPointF(0, 0) << QPointF(0, 22) << QPointF(5.5, 17) << QPointF(9.5, 26) << QPointF(13, 24.5)
      << QPointF(9, 15.5) << QPointF(16, 15.5);
    a.translate(kHot);
    p.setPen(QPen(QColor(30, 18, 44), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Runs from the tip towards the tail, so light is the colour at the tip.
    QLinearGradient g(kHot, kHot + QPointF(14, 24));
    g.setColorAt(0, light);
    g.setColorAt(1, fill);
    p.setBrush(g);
    p.drawPolygon(a);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.drawLine(kHot + QPointF(1.5, 3.5), kHot + QPointF(1.5, 17));
}

// Sets the pen and leaves the brush alone, so each caller chooses its own fill.
void ink(QPainter& p, double w = 2.2)
{
    p.setPen(QPen(QColor(30, 18, 44), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QImage hand()
{
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Index finger pointing up, its tip on the hot spot; the fist below.
    QPainterPath h;
    h.moveTo(13, 17);
    // The curve peaks near y = 14.4, or 13.9 after the shift below, so the hot spot lies about two
    // pixels inside the fingertip.
    h.cubicTo(13, 13.5, 19, 13.5, 19, 17);
    h.lineTo(19, 27);
    // This curve and the next two form the knuckles of the folded fingers, joining at x = 24.5 and
    // 30.
    h.cubicTo(19.5, 25, 24, 25, 24.5, 27.5);
    h.cubicTo(25, 25.5, 29.5, 25.5, 30, 28.5);
    h.cubicTo(30.5, 27, 35, 27, 35, 30.5);
    h.lineTo(35, 37);
    h.cubicTo(35, 42, 31, 45, 26, 45);
    h.lineTo(20, 45);
    h.cubicTo(16, 45, 13.5, 42, 11.5, 39);
    h.lineTo(7, 32);
    h.cubicTo(5.5, 29.5, 9, 27, 11, 29.5);
    h.lineTo(13, 32);
    h.closeSubpath();
    h.translate(0, -0.5);
    QLinearGradient g(QPointF(10, 14), QPointF(34, 44));
    g.setColorAt(0, QColor(255, 246, 214));
    g.setColorAt(1, QColor(236, 190, 120));
    ink(p, 2.0);
    p.setBrush(g);
    p.drawPath(h);
    p.setPen(QPen(QColor(150, 100, 60), 1.1));
    // The creases start where the knuckle curves meet, so they must move with those points.
    p.drawLine(QPointF(19, 27.5), QPointF(19, 33));
    p.drawLine(QPointF(24.5, 28), QPointF(24.5, 33));
    p.drawLine(QPointF(30, 29), QPointF(30, 33));
    return img;
}

} // namespace

// Every numbered cursor has its own image and painter, and the painter is ended before the image
// is saved. A failed write ends the program inside saveBmp.
void makeCursors(const QString& outDir)
{
    auto save = [&outDir](const QImage& img, int n) {
        saveBmp(img, outDir + QStringLiteral("/Mouse/mouse%1.bmp").arg(n));
    };
    { // 1: the game's pointer, gold.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        arrow(p, pal::kGold, pal::kGoldLight);
        p.end();
        save(img, 1);
    }
    { // 2: ice-blue pointer.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        arrow(p, QColor(90, 160, 240), pal::kIce);
        p.end();
        save(img, 2);
    }
    { // 3: cross-hair.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // A dark ring 4 wide under a gold one 2 wide leaves a dark border of one pixel on both
        // sides.
        ink(p, 4);
        p.drawEllipse(kHot, 9, 9);
        p.setPen(QPen(pal::kGoldLight, 2));
        p.drawEllipse(kHot, 9, 9);
        // The hairs run from 4 to 14 pixels from the centre, crossing the ring at 9 and leaving
        // the target point open.
        p.drawLine(kHot - QPointF(14, 0), kHot - QPointF(4, 0));
        p.drawLine(kHot + QPointF(4, 0), kHot + QPointF(14, 0));
        p.drawLine(kHot - QPointF(0, 14), kHot - QPointF(0, 4));
        p.drawLine(kHot + QPointF(0, 4), kHot + QPointF(0, 14));
        p.end();
        save(img, 3);
    }
    { // 4: hourglass (waiting).
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPolygonF glass;
        // The corners follow the outline through the neck, 3 pixels wide at y = 16, so the shape
        // does not cross itself.
        glass << QPointF(6, 4) << QPointF(26, 4) << QPointF(17.5, 16) << QPointF(26, 28) << QPointF(6, 28)
              << QPointF(14.5, 16);
        ink(p);
        p.setBrush(QColor(200, 220, 250));
        p.drawPolygon(glass);
        p.setPen(Qt::NoPen);
        p.setBrush(pal::kGold);
        p.drawPolygon(QPolygonF({QPointF(10, 26), QPointF(22, 26), QPointF(16, 20)}));
        p.end();
        save(img, 4);
    }
    { // 5: a gem pointer.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn before the arrow, so the gem shows from behind it.
        p.drawImage(QPointF(14, 14), bigGem(3, 20));
        arrow(p, QColor(200, 120, 240), QColor(240, 210, 255));
        p.end();
        save(img, 5);
    }
    { // 6: four-way move.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath m;
        for (int k = 0; k < 4; ++k) {
            QPolygonF a;
            a << QPointF(0, -14) << QPointF(5, -8) << QPointF(2, -8) << QPointF(2, -2) << QPointF(-2, -2)
              << QPointF(-2, -8) << QPointF(-5, -8);
            QTransform t;
            t.translate(kHot.x(), kHot.y());
            // The rotation applies first and the translation second, so each copy turns about the
            // hot spot. The tips land at (16, 2), (30, 16), (16, 30) and (2, 16).
            t.rotate(90 * k);
            m.addPolygon(t.map(a));
            m.closeSubpath();
        }
        // The shafts stop 2 pixels from the centre; this square overlaps their ends and closes the
        // middle.
        m.addRect(QRectF(kHot - QPointF(2.5, 2.5), QSizeF(5, 5)));
        m.setFillRule(Qt::WindingFill);
        ink(p);
        p.setBrush(pal::kGoldLight);
        // Joined into one contour, the arms get an outline around the whole cross and none inside
        // it.
        p.drawPath(m.simplified());
        p.end();
        save(img, 6);
    }
    { // 7: text beam.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // All dark strokes come before the light ones, otherwise the border of one bar would cut
        // across another. The widths 4.5 and 2 leave 1.25 pixels of border.
        ink(p, 4.5);
        p.drawLine(kHot - QPointF(0, 11), kHot + QPointF(0, 11));
        p.drawLine(kHot + QPointF(-5, -11), kHot + QPointF(5, -11));
        p.drawLine(kHot + QPointF(-5, 11), kHot + QPointF(5, 11));
        p.setPen(QPen(QColor(250, 250, 240), 2));
        p.drawLine(kHot - QPointF(0, 11), kHot + QPointF(0, 11));
        p.drawLine(kHot + QPointF(-5, -11), kHot + QPointF(5, -11));
        p.drawLine(kHot + QPointF(-5, 11), kHot + QPointF(5, 11));
        p.end();
        save(img, 7);
    }
    { // 8: not allowed.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        ink(p, 6.5);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(kHot, 11, 11);
        // The slash ends about 10.6 from the centre, within the ring's stroke at 11, so no gap
        // shows.
        p.drawLine(kHot + QPointF(-7.5, -7.5), kHot + QPointF(7.5, 7.5));
        p.setPen(QPen(QColor(230, 50, 60), 3.5));
        p.drawEllipse(kHot, 11, 11);
        p.drawLine(kHot + QPointF(-7.5, -7.5), kHot + QPointF(7.5, 7.5));
        p.end();
        save(img, 8);
    }
    { // 9: pointer with a question mark.
        QImage img = blank();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        arrow(p, pal::kGold, pal::kGoldLight);
        QPainterPath q;
        q.addText(QPointF(31, 40), labelFont(17), QStringLiteral("?"));
        // drawPath strokes after filling, so this outline also covers 1.5 pixels of the inside of
        // the glyph.
        ink(p, 3);
        p.setBrush(pal::kIce);
        p.drawPath(q);
        p.end();
        save(img, 9);
    }
    // The hand is saved by name and takes no number in the series.
    saveBmp(hand(), outDir + QStringLiteral("/Mouse/hand.bmp"));
}

} // namespace art
