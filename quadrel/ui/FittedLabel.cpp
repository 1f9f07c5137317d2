#include "FittedLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal kSmallestPointSize = 6.0;
constexpr int kNarrowestStretch = 50;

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
    auto width = [&] { return QFontMetricsF(font).horizontalAdvance(shown); };
    if (shown.isEmpty() || width() <= room || font.pointSizeF() <= 0)
        return font;
    while (width() > room && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(std::max(kSmallestPointSize, font.pointSizeF() - 0.25));
    if (width() > room) {
        const int stretch = std::max(kNarrowestStretch, static_cast<int>(100.0 * room / width()));
        font.setStretch(stretch);
        // Rounding in the font engine can leave a pixel over.
        while (width() > room && font.stretch() > kNarrowestStretch)
            font.setStretch(font.stretch() - 1);
    }
    return font;
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(fittedFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, Shown(text()));
}
