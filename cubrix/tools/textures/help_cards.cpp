#include "help_cards.h"

#include "texture_painter.h"

namespace cubrix_textures {

QImage drawHelpCard(const QString &baseName)
{
    QImage img(256, 256, QImage::Format_RGB32);
    img.fill(Qt::black);
    TexturePainter t(img, -1, 1, 1, -1);
    t.text(baseName, 0, 0, {0.2, QColor(255, 255, 255), QColor(180, 200, 255), QColor(60, 90, 200)},
           Qt::AlignHCenter, 1.8);
    return img;
}

} // namespace cubrix_textures
