#pragma once
// The letter tile pictures of the game view: a set for the white background
// and a set for the light blue one, loaded from the content directory when
// first drawn and kept scaled to the size in use.
#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>

class LetterTiles {
public:
    explicit LetterTiles(QString tileDir) : dir_(std::move(tileDir)) {}

    // The tile of `letter` (A to Z) on background `background` (0 white, 1 light
    // blue), `side` pixels square. A null pixmap for any other letter.
    const QPixmap& tile(char letter, int background, int side);

    // Resource id of a tile: the name of its picture file.
    static int resourceId(char letter, int background);

private:
    void load(int background);

    QString dir_;
    int loadedBackground_ = -1;
    int scaledSide_ = -1;
    std::array<QImage, 26> source_;
    std::array<QPixmap, 26> scaled_;
    QPixmap none_;
};
