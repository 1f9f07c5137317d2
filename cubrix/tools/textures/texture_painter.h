// Drawing in world units onto a texture image: the picture covers a world
// rectangle of the scene (y grows upwards), so words can be placed exactly
// where the scene shows and picks them.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace cubrix_textures {

struct TextStyle {
    double capHeight;   // world units
    QColor top, bottom; // fill gradient
    QColor glow;        // invalid: no glow
};

class TexturePainter {
public:
    TexturePainter(QImage& image, double left, double top, double right, double bottom);

    // Writes text with its capitals centred on y; x is the left end, the centre or
    // the right end by align. The text shrinks to fit maxWidth.
    void text(const QString& s, double x, double y, const TextStyle& style, Qt::Alignment align, double maxWidth);
    // A small filled triangle pointing up or down, centred on (x, y).
    void chevron(double x, double y, double size, bool up, const TextStyle& style);

    QPainter& painter() { return painter_; }
    QPointF toPixels(double x, double y) const;
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }

private:
    QPainter painter_;
    double left_, top_, sx_, sy_;
};

} // namespace cubrix_textures
