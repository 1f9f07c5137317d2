/*
 * Measures, shrinks, squeezes and paints one text, cut of its trailing blanks, against the width
 * of contentsRect(). Nothing is stored between calls, so a new text or width counts from the next
 * paint.
 */
#include "FittedLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal kSmallestPointSize = 7.0;

QString Shown(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QFont FittedLabel::fittedFont() const
{
    const QString shown = Shown(text());
    const qreal room = contentsRect().width();
    QFont font = this->font();
    auto fits = [&] { return QFontMetricsF(font).horizontalAdvance(shown) <= room; };
    // Tries quarter-point steps, 8.25, 8, 7.75 and on down to 7. A font sized in pixels reports -1
    // and is left alone.
    while (!shown.isEmpty() && !fits() && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(std::max(kSmallestPointSize, font.pointSizeF() - 0.25));
    return font;
}

qreal FittedLabel::squeeze() const
{
    const qreal width = QFontMetricsF(fittedFont()).horizontalAdvance(Shown(text()));
    const qreal room = contentsRect().width();
    return width > room && width > 0 ? room / width : 1.0;
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fittedFont());
    painter.setPen(palette().color(foregroundRole()));
    QRectF area = contentsRect();
    const qreal factor = squeeze();
    if (factor < 1.0) {
        // Squeezed about the left edge: the text then fills the label exactly.
        painter.translate(area.left(), 0);
        painter.scale(factor, 1.0);
        area.moveLeft(0);
        // Room 100 and text 125 give factor 0.8: the area grows to 125 and scales back to 100.
        area.setWidth(area.width() / factor);
    }
    painter.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine, Shown(text()));
}
