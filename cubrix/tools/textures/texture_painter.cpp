/*
 * Maps a world rectangle with y upwards onto an image with y downwards and draws words and
 * triangles in it. The constructor fixes the origin and the pixels per unit for each axis, and
 * text and chevron turn their world positions into pixels with them. The image must outlive the
 * painter, and the rectangle needs right above left and top above bottom.
 */
#include "texture_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

namespace cubrix_textures {

TexturePainter::TexturePainter(QImage& image, double left, double top, double right, double bottom)
    : painter_(&image), left_(left), top_(top), sx_(image.width() / (right - left)),
      sy_(image.height() / (top - bottom))
{
    painter_.setRenderHint(QPainter::Antialiasing);
}

QPointF TexturePainter::toPixels(double x, double y) const
{
    return {(x - left_) * sx_, (top_ - y) * sy_};
}

void TexturePainter::text(const QString& s, double x, double y, const TextStyle& style, Qt::Alignment align,
                          double maxWidth)
{
    QFont font("DejaVu Sans");
    // Just a measuring size; the outline is scaled afterwards.
    font.setPixelSize(100);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, s);
    const QRectF box = path.boundingRect();
    const double cap = QFontMetricsF(font).capHeight();
    double k = style.capHeight / cap;
    // Shrinking lowers the height as well, so letters keep their proportions.
    if (box.width() * k > maxWidth)
        k = maxWidth / box.width();
    double width = box.width() * k;
    double x0 = x - box.left() * k;
    if (align & Qt::AlignHCenter)
        x0 -= width / 2;
    else if (align & Qt::AlignRight)
        x0 -= width;
    const double baseline = y - cap * k / 2;
    // Glyph outlines already have y growing downwards, so both scales are positive and the text is
    // not flipped.
    QTransform toPx(k * sx_, 0, 0, k * sy_, (x0 - left_) * sx_, (top_ - baseline) * sy_);
    const QPainterPath px = toPx.map(path);
    const double hp = cap * k * sy_;

    painter_.setBrush(Qt::NoBrush);
    if (style.glow.isValid()) {
        const double widths[] = {0.42, 0.28, 0.16};
        const int alphas[] = {28, 55, 100};
        // Wide faint strokes come first and narrow strong ones on top, which makes the glow fade
        // outwards.
        for (int i = 0; i < 3; ++i) {
            QColor c = style.glow;
            c.setAlpha(alphas[i]);
            painter_.setPen(QPen(c, hp * widths[i], Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter_.drawPath(px);
        }
        painter_.setPen(
            QPen(QColor(0, 0, 0, 170), std::max(1.5, hp * 0.05), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter_.drawPath(px);
    }
    const QRectF r = px.boundingRect();
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, style.top);
    fill.setColorAt(1, style.bottom);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(fill);
    painter_.drawPath(px);
}

void TexturePainter::chevron(double x, double y, double size, bool up, const TextStyle& style)
{
    // The sign swaps base and tip; the height equals size and the base is twice as wide.
    const double d = up ? 1 : -1;
    QPolygonF tri;
    tri << toPixels(x - size, y - d * size / 2) << toPixels(x + size, y - d * size / 2)
        << toPixels(x, y + d * size / 2);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(style.bottom);
    painter_.drawPolygon(tri);
}

} // namespace cubrix_textures
