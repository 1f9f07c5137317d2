// Shows a 16-bit surface scaled onto a 32-bit image (the window's picture),
// nearest-neighbour: every target pixel is one whole source pixel, the very
// one QPainter::drawImage picks without smoothing, so the screen looks the
// same as when QPainter scaled it, only many times faster.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(4, "display");

#include "engine/Surface.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

namespace glimmerock::engine {

class PictureScaler {
public:
    // Draws `source` scaled to the rectangle `dest` of `target`; the parts of
    // dest outside the target are left out. Returns false, drawing nothing,
    // when the target is not a 32-bit RGB image or the source not 16-bit
    // (the caller then paints with QPainter).
    bool Draw(const Surface& source, QImage& target, const QRect& dest);

private:
    // Source column of every target column of dest, and source row of every
    // target row; rebuilt when the sizes or the source format change.
    void Prepare(const Surface& source, const QSize& destSize);

    QSize sourceSize_, destSize_;
    QImage::Format sourceFormat_ = QImage::Format_Invalid;
    std::vector<int> columns_, rows_;
    // For eight target pixels at a time: the first source column and the
    // offsets 0..7 from it (only when no eight target pixels span more than
    // eight source pixels, i.e. when enlarging).
    std::vector<int> blockBase_;
    std::vector<int32_t> blockOffsets_;
    std::vector<uint32_t> line_; // one source row in 32 bits
};

} // namespace glimmerock::engine
