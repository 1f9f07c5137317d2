/*
 * Supplies letter pictures at the requested size from a cache holding one background and one side
 * length. A new background reloads the source images, and a new side rescales all 26 from those
 * sources.
 */
#include "LetterTiles.h"

#include "ArtWork.h"
#include "LetterTileIds.h"

#include <QDir>

int LetterTiles::resourceId(char letter, int background)
{
    return lexigrab::TileResourceId(letter, background);
}

void LetterTiles::load(int background)
{
    for (int i = 0; i < 26; ++i) {
        const char letter = char('A' + i);
        const QString path =
            QDir(dir_).filePath(QString::number(resourceId(letter, background)) + QStringLiteral(".png"));
        QImage image(path);
        // A missing or unreadable file is replaced by a drawn tile.
        if (image.isNull())
            image = ArtWork::letterTile(QChar(letter), 96).toImage();
        image.setDevicePixelRatio(1.0);
        source_[size_t(i)] = image;
    }
    loadedBackground_ = background;
    // No valid side equals -1, so the next tile call must rescale.
    scaledSide_ = -1;
}

// The reference points into the cache, whose contents change with another side or background.
const QPixmap& LetterTiles::tile(char letter, int background, int side)
{
    if (letter < 'A' || letter > 'Z' || side < 1)
        return none_;
    if (background != loadedBackground_)
        load(background);
    if (side != scaledSide_) {
        for (int i = 0; i < 26; ++i)
            scaled_[size_t(i)] = QPixmap::fromImage(
                source_[size_t(i)].scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        scaledSide_ = side;
    }
    return scaled_[size_t(letter - 'A')];
}
