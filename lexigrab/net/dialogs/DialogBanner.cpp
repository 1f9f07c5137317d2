/*
 * Paints a title and a status line on a gradient strip of fixed height. The setters store the text
 * and call update(), so a change shows at the next paint event.
 */
#include "DialogBanner.h"

#include <QLinearGradient>
#include <QPainter>

namespace lexigrab::net {

namespace {
constexpr int kHeight = 58;
}

DialogBanner::DialogBanner(const QString& title, QWidget* parent) : QWidget(parent), title_(title)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DialogBanner::setTitle(const QString& title)
{
    title_ = title;
    update();
}

void DialogBanner::setStatus(const QString& status)
{
    status_ = status;
    update();
}

QSize DialogBanner::sizeHint() const
{
    return {400, kHeight};
}

void DialogBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(205, 255, 255));
    sky.setColorAt(1, QColor(160, 225, 240));
    p.fillRect(rect(), sky);
    p.setPen(QColor(120, 170, 190));
    p.drawLine(0, height() - 1, width(), height() - 1);

    QFont big = font();
    big.setBold(true);
    // The title is 1.35 times the widget's own font size, so 10 points become 13.5.
    big.setPointSizeF(big.pointSizeF() * 1.35);
    p.setFont(big);
    p.setPen(QColor(11, 132, 62));
    const QRect titleRect(14, 6, width() - 28, height() / 2);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title_);

    p.setFont(font());
    p.setPen(QColor(40, 70, 90));
    // At height 58 this is 23 pixels high from y = 29, leaving 6 free below. Text too wide for it
    // ends in an ellipsis.
    const QRect statusRect(14, height() / 2, width() - 28, height() / 2 - 6);
    p.drawText(statusRect, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(status_, Qt::ElideRight, statusRect.width()));
}

} // namespace lexigrab::net
