#include "engine/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

// Black pixels in memory that the system hands out already zeroed: a page
// costs nothing until it is first written, so a surface that is drawn over
// at once, or not used for a while, is not cleared first.
//
// Large pictures get pages of their own, kept out of any child process:
// when a library forks (the session bus's helper does at start-up), the
// pages the parent had written would otherwise become copy-on-write, and
// the next write to each one would wait on the system again.
constexpr size_t OwnPagesFrom = 256 * 1024;

QImage ZeroedImage(int width, int height, QImage::Format format)
{
    const qsizetype pitch = (qsizetype(width) * 2 + 3) / 4 * 4;
    const size_t bytes = size_t(pitch) * size_t(height);
    if (bytes >= OwnPagesFrom) {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        madvise(pages, bytes, MADV_DONTFORK);
        struct Mapping {
            void* start;
            size_t length;
        };
        auto* mapping = new Mapping{pages, bytes};
        return QImage(
            static_cast<uchar*>(pages), width, height, pitch, format,
            [](void* m) {
                auto* own = static_cast<Mapping*>(m);
                munmap(own->start, own->length);
                delete own;
            },
            mapping);
    }
    void* bits = std::calloc(bytes, 1);
    if (!bits)
        throw std::bad_alloc();
    return QImage(
        static_cast<uchar*>(bits), width, height, pitch, format, [](void* p) { std::free(p); }, bits);
}

// Black-transparent copy of one row between different surfaces: eight
// pixels at a time, each output the source pixel unless that is 0, without
// a branch per pixel.
void CopyKeyed(uint16_t* __restrict d, const uint16_t* __restrict s, int w)
{
    typedef uint16_t Pixels8 __attribute__((vector_size(16)));
    int k = 0;
    for (; k + 8 <= w; k += 8) {
        Pixels8 sv, dv;
        std::memcpy(&sv, s + k, 16);
        std::memcpy(&dv, d + k, 16);
        const Pixels8 keep = sv == 0; // all ones where the source is black
        dv = sv | (dv & keep);
        std::memcpy(d + k, &dv, 16);
    }
    for (; k < w; ++k)
        if (s[k] != 0)
            d[k] = s[k];
}

// The same within one surface, where the rows may overlap: pixel by pixel,
// left to right.
void CopyKeyedOverlapping(uint16_t* d, const uint16_t* s, int w)
{
    for (int k = 0; k < w; ++k)
        if (s[k] != 0)
            d[k] = s[k];
}

} // namespace

namespace glimmerock::engine {

Surface::Surface(int width, int height, PixelFormat format)
    : image_(ZeroedImage(std::max(1, width), std::max(1, height), format.ImageFormat())), format_(format)
{}

void FillPixels(Surface& s, uint16_t pixel)
{
    FillRectPixels(s, SurfaceRect{0, 0, s.Width(), s.Height()}, pixel);
}

void FillRectPixels(Surface& s, SurfaceRect r, uint16_t pixel)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, s.Width());
    r.bottom = std::min(r.bottom, s.Height());
    if (r.Empty())
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(s.Line(y) + r.left, r.Width(), pixel);
}

void CopySurface(Surface& dst, int x, int y, const Surface& src, const SurfaceRect* srcRect, bool blackTransparent)
{
    SurfaceRect r = srcRect ? *srcRect : SurfaceRect{0, 0, src.Width(), src.Height()};
    // Clip the source rectangle to the source.
    if (r.left < 0) {
        x -= r.left;
        r.left = 0;
    }
    if (r.top < 0) {
        y -= r.top;
        r.top = 0;
    }
    r.right = std::min(r.right, src.Width());
    r.bottom = std::min(r.bottom, src.Height());
    // Clip against the destination.
    if (x < 0) {
        r.left -= x;
        x = 0;
    }
    if (y < 0) {
        r.top -= y;
        y = 0;
    }
    r.right = std::min(r.right, r.left + (dst.Width() - x));
    r.bottom = std::min(r.bottom, r.top + (dst.Height() - y));
    if (r.Empty())
        return;
    const int w = r.Width();
    const bool same = &dst == &src;
    for (int row = 0; row < r.Height(); ++row) {
        const int sy = same && y > r.top ? r.bottom - 1 - row : r.top + row;
        const int dy = y + (sy - r.top);
        const uint16_t* s = src.Line(sy) + r.left;
        uint16_t* d = dst.Line(dy) + x;
        if (!blackTransparent)
            std::memmove(d, s, size_t(w) * 2);
        else if (same)
            CopyKeyedOverlapping(d, s, w);
        else
            CopyKeyed(d, s, w);
    }
}

} // namespace glimmerock::engine
