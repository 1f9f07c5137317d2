/*
 * Loads the pictures once, in the constructor, and hands out board cells by colour code. Each
 * picture goes through Load(), which tries the double-size file on dense screens, then the normal
 * one, and finally paints a plain substitute.
 */
#include "Pictures.h"

#include <QFile>
#include <QPainter>
#include <QtDebug>

namespace {

constexpr int kCell = 25;
constexpr int kBoard = 250;

// Both arrays share one index, and colour code 1 + index depends on this order.
const char* const kColourNames[] = {"red", "yellow", "green", "blue"};
const QColor kStandIns[] = {QColor(226, 50, 50), QColor(250, 204, 32), QColor(46, 178, 80), QColor(40, 112, 230)};

} // namespace

// Any ratio above 1 counts as 2, so 1.25 also picks the "@2x" files.
Pictures::Pictures(const QString& directory, qreal devicePixelRatio)
    : directory_(directory), ratio_(devicePixelRatio > 1.0 ? 2.0 : 1.0)
{
    const QSize cell(kCell, kCell);
    blocks_[0] = Load(QStringLiteral("block_black"), cell, Qt::black);
    // Green, at c = 2, fills slot 3 plain and slot 8 selected.
    for (int c = 0; c < 4; ++c) {
        const QString name = QString::fromLatin1(kColourNames[c]);
        blocks_[1 + c] = Load(QStringLiteral("block_") + name, cell, kStandIns[c]);
        blocks_[6 + c] = Load(QStringLiteral("sblock_") + name, cell, kStandIns[c].lighter(150));
    }
    // The loop skips slot 5; without this, Block(5) would return a null pixmap.
    blocks_[5] = blocks_[0];
    const QSize board(kBoard, kBoard);
    title = Load(QStringLiteral("title"), board, QColor(16, 22, 44));
    round2 = Load(QStringLiteral("round2"), board, QColor(36, 104, 200, 200));
    round3 = Load(QStringLiteral("round3"), board, QColor(214, 150, 20, 200));
    gameOver = Load(QStringLiteral("gameover"), board, QColor(186, 36, 48, 200));
    icon = Load(QStringLiteral("icon"), QSize(32, 32), QColor(40, 112, 230));
}

// Codes outside 0..9 give the empty cell instead of reading past the array.
const QPixmap& Pictures::Block(int code) const
{
    return blocks_[static_cast<std::size_t>(code >= 0 && code <= 9 ? code : 0)];
}

QPixmap Pictures::Load(const QString& name, QSize size, const QColor& standIn) const
{
    const QString base = directory_ + QLatin1Char('/') + name;
    QPixmap pixmap;
    if (ratio_ > 1.0 && pixmap.load(base + QStringLiteral("@2x.png"))) {
        pixmap.setDevicePixelRatio(2.0);
        return pixmap;
    }
    if (pixmap.load(base + QStringLiteral(".png")))
        return pixmap;
    qWarning("quadrel: picture %s is missing; drawing a plain stand-in", qPrintable(base + QStringLiteral(".png")));
    QPixmap plain(size);
    plain.fill(standIn);
    if (size.width() == kCell) {
        QPainter p(&plain);
        p.setPen(QColor(0, 0, 0, 120));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so 25 is
        // cut to 24 to keep the right and bottom edges visible.
        p.drawRect(plain.rect().adjusted(0, 0, -1, -1));
    }
    return plain;
}
