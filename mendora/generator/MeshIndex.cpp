/*
 * Keeps grid lists of vertices and edges, a bit map of whole-number points near vertices, and
 * outline crossings cached per row. Reset must come before the vertex, edge and row calls, since
 * it sets the cell size and empties the lists; the bit map has its own ResetLattice. The lists are
 * chained through index arrays and end at -1, and coordinates outside the box fall into border
 * cells.
 */
#include "MeshIndex.h"

#include <cmath>

namespace mendora {

void CMeshIndex::Reset(const SBounds& box, double minCell)
{
    const double w = box.xmax - box.xmin;
    const double h = box.ymax - box.ymin;
    m_cell = minCell;
    // Both axes share one cell size, enlarged when the box would need too many cells: a width of
    // 1000 with minCell 10 gives 1000 / 63 = 15.87 and 64 columns.
    if (w / m_cell >= kMaxColumns - 1)
        m_cell = w / (kMaxColumns - 1);
    if (h / m_cell >= kMaxRows - 1)
        m_cell = h / (kMaxRows - 1);
    m_x0 = box.xmin;
    m_y0 = box.ymin;
    m_columns = std::min(kMaxColumns, static_cast<int>(w / m_cell) + 1);
    m_rows = std::min(kMaxRows, static_cast<int>(h / m_cell) + 1);
    for (int i = 0; i < m_columns * m_rows; ++i) {
        m_vertexHead[i] = -1;
        m_edgeHead[i] = -1;
    }
    m_edgesUsable = true;
    m_entryCount = 0;
    for (unsigned& s : m_edgeStamp)
        s = 0;
    m_stamp = 0;

    // Rows for whole-number heights from T(ymin) up to T(ymax).
    m_scanY0 = static_cast<int>(box.ymin);
    m_scanRows = std::min(kMaxScanRows, static_cast<int>(box.ymax) - m_scanY0 + 1);
    for (int r = 0; r < m_scanRows; ++r)
        m_rowCount[r] = -1;
    m_crossingCount = 0;
}

void CMeshIndex::ResetLattice(int x0, int y0, int width, int height)
{
    // Up to 16384 * 64 = 1048576 points fit. After a refusal MarkNear does nothing until a later
    // call succeeds.
    m_latticeUsable = width > 0 && height > 0 && static_cast<long>(width) * height <= kLatticeWords * 64;
    if (!m_latticeUsable)
        return;
    m_latticeX0 = x0;
    m_latticeY0 = y0;
    m_latticeWidth = width;
    m_latticeHeight = height;
    const long words = (static_cast<long>(width) * height + 63) / 64;
    for (long w = 0; w < words; ++w)
        m_lattice[w] = 0;
}

void CMeshIndex::SetBits(long first, long last)
{
    const auto mask = [](long from, long to) { // bits from..to of one word, 0 <= from <= to < 64
        // For from = 2 and to = 4 the first term keeps bits 0 to 4 and the second drops 0 and 1,
        // leaving bits 2 to 4.
        return (~uint64_t{0} >> (63 - to)) & (~uint64_t{0} << from);
    };
    const long w0 = first >> 6, w1 = last >> 6;
    if (w0 == w1) {
        m_lattice[w0] |= mask(first & 63, last & 63);
        return;
    }
    m_lattice[w0] |= mask(first & 63, 63);
    for (long w = w0 + 1; w < w1; ++w)
        m_lattice[w] = ~uint64_t{0};
    m_lattice[w1] |= mask(0, last & 63);
}

void CMeshIndex::MarkNear(SPoint v, double limit)
{
    if (!m_latticeUsable)
        return;
    // Every point that can pass the test lies within sqrt(limit) of v on both
    // axes; one more unit on each side leaves room for rounding.
    const double reach = std::sqrt(limit) + 1.0;
    const auto first = [](double lo, int origin) { return std::max(0L, static_cast<long>(std::floor(lo)) - origin); };
    const auto last = [](double hi, int origin, int size) {
        return std::min(static_cast<long>(size) - 1, static_cast<long>(std::ceil(hi)) - origin);
    };
    if (v.x - reach > 1e9 || v.x + reach < -1e9 || v.y - reach > 1e9 || v.y + reach < -1e9)
        return;
    const long c0 = first(v.x - reach, m_latticeX0), c1 = last(v.x + reach, m_latticeX0, m_latticeWidth);
    const long r0 = first(v.y - reach, m_latticeY0), r1 = last(v.y + reach, m_latticeY0, m_latticeHeight);
    // std::clamp below needs c0 <= c1. An empty row range needs no check, as the loop then runs
    // zero times.
    if (c0 > c1)
        return;
    // Along a row the squared distance only grows with the distance from the
    // column nearest v, so the marked points of a row form one run around it.
    const long nearest = std::clamp(std::lround(v.x) - m_latticeX0, c0, c1);
    for (long r = r0; r <= r1; ++r) {
        const double y = static_cast<double>(r + m_latticeY0);
        const auto near = [&](long c) {
            return DistanceSquared(v, SPoint{static_cast<double>(c + m_latticeX0), y}) < limit;
        };
        if (!near(nearest))
            continue;
        long lo = c0, hi = nearest; // first marked column is in [lo, hi]
        while (lo < hi) {
            const long mid = lo + (hi - lo) / 2;
            if (near(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        const long from = lo;
        lo = nearest;
        hi = c1; // last marked column is in [lo, hi]
        while (lo < hi) {
            // Rounds up, unlike the search above: with lo = 7 and hi = 8, rounding down would give
            // 7 again and lo = mid would never advance.
            const long mid = hi - (hi - lo) / 2;
            if (near(mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        SetBits(r * m_latticeWidth + from, r * m_latticeWidth + lo);
    }
}

// Pushes v on the front of its cell's list. A vertex may be added only once per Reset, as a second
// time could link it to itself and make the walks endless.
void CMeshIndex::AddVertex(int v, SPoint p)
{
    const int cell = Row(p.y) * m_columns + Column(p.x);
    m_vertexNext[v] = m_vertexHead[cell];
    m_vertexHead[cell] = v;
}

void CMeshIndex::AddEdge(int e, SPoint p1, SPoint p2)
{
    if (!m_edgesUsable)
        return;
    const int c0 = Column(std::min(p1.x, p2.x)), c1 = Column(std::max(p1.x, p2.x));
    const int r0 = Row(std::min(p1.y, p2.y)), r1 = Row(std::max(p1.y, p2.y));
    // Checked before anything is written, so no edge is entered in part. An edge whose box spans 3
    // columns and 2 rows takes 6 entries, even where the segment misses a cell.
    if (m_entryCount + (c1 - c0 + 1) * (r1 - r0 + 1) > kEdgeEntries) {
        m_edgesUsable = false;
        return;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const int cell = r * m_columns + c;
            m_entryEdge[m_entryCount] = e;
            m_entryNext[m_entryCount] = m_edgeHead[cell];
            m_edgeHead[cell] = m_entryCount++;
        }
}

// The cache is keyed by row alone, so the outline must stay the same from one Reset to the next. A
// row's crossings are found on the first question about it and reused for later ones. The result
// means nothing while usable is false.
bool CMeshIndex::PointInOutlineRow(const SPoint* outline, int count, SPoint p, bool& usable)
{
    usable = false;
    if (count <= 0 || p.y != std::floor(p.y))
        return false;
    const double ry = p.y - m_scanY0;
    if (ry < 0 || ry >= m_scanRows)
        return false;
    const int row = static_cast<int>(ry);
    if (m_rowCount[row] < 0) {
        // A row has at most one crossing per outline segment, so count free slots are enough.
        if (m_crossingCount + count > kCrossingPool)
            return false;
        m_rowStart[row] = m_crossingCount;
        int n = 0;
        for (int i = 0; i < count; ++i) {
            double x = 0.0;
            if (CrossingAtHeight(outline[i], outline[(i + 1) % count], p.y, x))
                m_crossings[m_crossingCount + n++] = x;
        }
        m_crossingCount += n;
        m_rowCount[row] = n;
    }
    usable = true;
    int parity = 0;
    const double* xs = m_crossings + m_rowStart[row];
    for (int k = 0; k < m_rowCount[row]; ++k)
        if (xs[k] < p.x)
            parity ^= 1;
    return parity == 1;
}

} // namespace mendora
