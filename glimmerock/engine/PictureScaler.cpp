#include "engine/PictureScaler.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <numeric>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GLIMMEROCK_HAS_AVX2_PATH 1
#endif

namespace glimmerock::engine {

namespace {

bool Is16Bit(QImage::Format f)
{
    return f == QImage::Format_RGB16 || f == QImage::Format_RGB555;
}

bool Is32BitRgb(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// The source pixel QPainter shows at each target column (or row) when it
// scales a picture of this size and format without smoothing: it paints
// pictures whose pixels hold their own column (row) number and they are read
// back. Any rounding QPainter does is thereby the same here. The pictures
// are cut across the other axis by the common factor of its two lengths,
// which keeps the scale (and so the mapping) while sparing the memory of two
// full-size pictures.
std::vector<int> QPainterMapping(QSize source, QImage::Format format, QSize dest, bool columns)
{
    if (columns) {
        const int across = std::gcd(source.height(), dest.height());
        source.setHeight(source.height() / across);
        dest.setHeight(dest.height() / across);
    } else {
        const int across = std::gcd(source.width(), dest.width());
        source.setWidth(source.width() / across);
        dest.setWidth(dest.width() / across);
    }
    QImage numbers(source, format);
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<uint16_t*>(numbers.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = uint16_t(columns ? x : y);
    }
    QImage shown(dest, QImage::Format_RGB32);
    shown.fill(0);
    {
        // In bands of 64 rows: QPainter spreads larger fills over worker
        // threads, and starting those costs more than this whole drawing.
        // A clip leaves the scale, and so every pixel's choice, alone.
        QPainter p(&shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (int top = 0; top < dest.height(); top += 64) {
            p.setClipRect(QRect(0, top, dest.width(), 64));
            p.drawImage(QRect(QPoint(0, 0), dest), numbers);
        }
    }
    // Back to 16 bits: the widening repeated the top bits, narrowing drops them.
    const QImage back = shown.convertToFormat(format);
    std::vector<int> map(size_t(columns ? dest.width() : dest.height()));
    const int limit = (columns ? source.width() : source.height()) - 1;
    for (size_t i = 0; i < map.size(); ++i) {
        const int x = columns ? int(i) : 0, y = columns ? 0 : int(i);
        map[i] = std::clamp<int>(reinterpret_cast<const uint16_t*>(back.constScanLine(y))[x], 0, limit);
    }
    return map;
}

// One row of 5-6-5 or 5-5-5 pixels in 0xFFRRGGBB, each channel widened by
// repeating its top bits (as QImage converts).
void WidenRow(const uint16_t* __restrict in, int n, bool is565, uint32_t* __restrict out)
{
    if (is565) {
        for (int x = 0; x < n; ++x) {
            const uint32_t c = in[x];
            const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
            out[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
        }
    } else {
        for (int x = 0; x < n; ++x) {
            const uint32_t c = in[x];
            const uint32_t r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
            out[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
        }
    }
}

#ifdef GLIMMEROCK_HAS_AVX2_PATH
// Eight target pixels a step, each step one load and one permutation of the
// widened source row.
// Every row of `out` (`rows` of them, `pitch` bytes apart) gets the same
// pixels.
__attribute__((target("avx2"))) void GatherBlocksAvx2(const uint32_t* line, const int* base, const int32_t* offsets,
                                                      int blocks, uint32_t* out, int rows, qsizetype pitch)
{
    for (int b = 0; b < blocks; ++b) {
        const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + 8 * b));
        const __m256i v =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + base[b])), idx);
        auto* at = reinterpret_cast<uchar*>(out + 8 * b);
        for (int r = 0; r < rows; ++r, at += pitch)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v);
    }
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void PictureScaler::Prepare(const Surface& source, const QSize& destSize)
{
    const QImage& src = source.Image();
    if (src.size() == sourceSize_ && src.format() == sourceFormat_ && destSize == destSize_)
        return;
    sourceSize_ = src.size();
    sourceFormat_ = src.format();
    destSize_ = destSize;
    columns_ = QPainterMapping(sourceSize_, sourceFormat_, destSize, true);
    rows_ = QPainterMapping(sourceSize_, sourceFormat_, destSize, false);
    line_.assign(size_t(sourceSize_.width()) + 8, 0);

    blockBase_.clear();
    blockOffsets_.clear();
    const int blocks = destSize.width() / 8;
    for (int b = 0; b < blocks; ++b) {
        const int first = columns_[size_t(8 * b)];
        for (int k = 0; k < 8; ++k) {
            const int offset = columns_[size_t(8 * b + k)] - first;
            if (offset < 0 || offset > 7) { // shrinking: no blocks
                blockBase_.clear();
                blockOffsets_.clear();
                return;
            }
            blockOffsets_.push_back(offset);
        }
        blockBase_.push_back(first);
    }
}

bool PictureScaler::Draw(const Surface& source, QImage& target, const QRect& dest)
{
    const QImage& src = source.Image();
    if (!Is16Bit(src.format()) || !Is32BitRgb(target.format()))
        return false;
    const QRect visible = dest & target.rect();
    if (visible.isEmpty())
        return true;
    Prepare(source, dest.size());
    const bool is565 = src.format() == QImage::Format_RGB16;
    // The target's own pixels, never a detached copy: the target may be the
    // window system's buffer that QPainter is drawing into.
    uchar* const bits = const_cast<uchar*>(target.constBits());
    const qsizetype pitch = target.bytesPerLine();
    const int x0 = visible.left() - dest.left();
    const int x1 = visible.right() + 1 - dest.left();
    const int yEnd = visible.bottom() + 1 - dest.top();
    bool blocks = false;
#ifdef GLIMMEROCK_HAS_AVX2_PATH
    blocks = !blockBase_.empty() && x0 == 0 && HasAvx2();
#endif
    const int blockEnd = blocks ? std::min(x1, int(blockBase_.size()) * 8) / 8 * 8 : 0;
    for (int y = visible.top() - dest.top(); y < yEnd;) {
        const int sy = rows_[size_t(y)];
        int repeat = 1;
        while (y + repeat < yEnd && rows_[size_t(y + repeat)] == sy)
            ++repeat;
        WidenRow(reinterpret_cast<const uint16_t*>(src.constScanLine(sy)), src.width(), is565, line_.data());
        uint32_t* out = reinterpret_cast<uint32_t*>(bits + pitch * (dest.top() + y)) + dest.left();
#ifdef GLIMMEROCK_HAS_AVX2_PATH
        if (blockEnd > 0)
            GatherBlocksAvx2(line_.data(), blockBase_.data(), blockOffsets_.data(), blockEnd / 8, out, repeat, pitch);
#endif
        if (blockEnd < x1) {
            for (int x = std::max(x0, blockEnd); x < x1; ++x)
                out[x] = line_[size_t(columns_[size_t(x)])];
            const int from = std::max(x0, blockEnd);
            for (int k = 1; k < repeat; ++k)
                std::memcpy(reinterpret_cast<uint32_t*>(bits + pitch * (dest.top() + y + k)) + dest.left() + from,
                            out + from, size_t(x1 - from) * 4);
        }
        y += repeat;
    }
    return true;
}

} // namespace glimmerock::engine
