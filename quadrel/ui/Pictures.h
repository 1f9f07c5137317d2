#pragma once

#include <QPixmap>
#include <QString>

#include <array>

// The game's pictures, read once from the content directory. Each picture is
// taken at twice its size on screens with a device pixel ratio above 1. A
// missing or unreadable file gives a plain stand-in and a warning, so the game
// still plays.
class Pictures {
public:
    Pictures(const QString& directory, qreal devicePixelRatio);

    // The picture of a board cell for colour code 0..9 (0 empty, 1..4 plain,
    // 6..9 selected).
    const QPixmap& Block(int code) const;
    QPixmap title, round2, round3, gameOver, icon;

private:
    QPixmap Load(const QString& name, QSize size, const QColor& standIn) const;

    QString directory_;
    qreal ratio_;
    std::array<QPixmap, 10> blocks_;
};
