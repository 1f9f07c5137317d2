// The 16-bit surface: a 2D pixel buffer in a 5-6-5 or 5-5-5 pixel format, with clipped copies (optionally with black transparent), fills,
// locking for direct pixel access and a QImage view for painting text.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(2, "pixels");

#include "engine/PixelFormat.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <utility>

namespace glimmerock::engine {

// A rectangle of pixels; right and bottom are exclusive.
struct SurfaceRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

class Surface {
public:
    // A new surface of the given size in the given pixel format, all pixels
    // 0 (black). Sizes below 1 become 1.
    Surface(int width, int height, PixelFormat format = PixelFormat::Rgb565());

    PixelFormat Format() const { return format_; }

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // Bytes from one row to the next.
    int Pitch() const { return static_cast<int>(image_.bytesPerLine()); }

    uint16_t* Line(int y) { return reinterpret_cast<uint16_t*>(image_.scanLine(y)); }
    const uint16_t* Line(int y) const { return reinterpret_cast<const uint16_t*>(image_.constScanLine(y)); }
    uint16_t PixelAt(int x, int y) const { return Line(y)[x]; }
    void SetPixel(int x, int y, uint16_t p) { Line(y)[x] = p; }

    // Whole-surface pixel access; every Lock is paired with an Unlock.
    uint8_t* Lock()
    {
        ++locks_;
        return image_.bits();
    }
    void Unlock()
    {
        if (locks_ > 0)
            --locks_;
    }
    bool Locked() const { return locks_ > 0; }

    // Black is this surface's source colour key (set by the loaders).
    bool ColorKeyed = false;

    // Surfaces of this engine live in system memory and are never lost; the
    // restore path still asks, as a display whose memory can vanish would.
    bool IsLost() const { return false; }
    bool Restore() { return true; }

    // Painting view on the same pixels (QPainter works on it directly).
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    // Exchanges the pixels of two surfaces of equal size (the flip).
    void SwapPixels(Surface& other)
    {
        image_.swap(other.image_);
        std::swap(format_, other.format_);
    }

private:
    QImage image_;
    PixelFormat format_;
    int locks_ = 0;
};

using SurfacePtr = std::shared_ptr<Surface>;

// Fills the whole surface, or a rectangle clipped to it, with a pixel value.
void FillPixels(Surface& s, uint16_t pixel);
void FillRectPixels(Surface& s, SurfaceRect r, uint16_t pixel);

// Copies the source rectangle (whole source when srcRect is null) to (x, y)
// on the destination, clipped to both surfaces. With blackTransparent, source
// pixels of value 0 are skipped.
void CopySurface(Surface& dst, int x, int y, const Surface& src, const SurfaceRect* srcRect = nullptr,
                 bool blackTransparent = false);

} // namespace glimmerock::engine
