#include "LetterTiles.h"

#include "ArtWork.h"

#include <QDir>

namespace {

constexpr std::array<int, 26> kWhiteIds = {154, 155, 156, 164, 179, 157, 158, 159, 160,
                                           162, 163, 161, 180, 178, 165, 177, 176, 174,
                                           175, 173, 172, 171, 168, 170, 169, 167};
constexpr std::array<int, 26> kBlueIds = {215, 190, 191, 192, 193, 194, 195, 196, 197,
                                          198, 199, 200, 201, 202, 203, 204, 205, 206,
                                          207, 208, 209, 210, 211, 212, 213, 214};

}  // namespace

int LetterTiles::resourceId(char letter, int background) {
  if (letter < 'A' || letter > 'Z') return 0;
  return (background == 1 ? kBlueIds : kWhiteIds)[size_t(letter - 'A')];
}

void LetterTiles::load(int background) {
  for (int i = 0; i < 26; ++i) {
    const char letter = char('A' + i);
    const QString path =
        QDir(dir_).filePath(QString::number(resourceId(letter, background)) + QStringLiteral(".png"));
    QImage image(path);
    if (image.isNull()) image = ArtWork::letterTile(QChar(letter), 96).toImage();
    source_[size_t(i)] = image;
  }
  loadedBackground_ = background;
  scaledSide_ = -1;
}

const QPixmap& LetterTiles::tile(char letter, int background, int side) {
  if (letter < 'A' || letter > 'Z' || side < 1) return none_;
  if (background != loadedBackground_) load(background);
  if (side != scaledSide_) {
    for (int i = 0; i < 26; ++i)
      scaled_[size_t(i)] = QPixmap::fromImage(
          source_[size_t(i)].scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    scaledSide_ = side;
  }
  return scaled_[size_t(letter - 'A')];
}
