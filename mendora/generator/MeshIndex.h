#pragma once
// Spatial look-ups that let the generator skip most of its table scans. The
// index only ever narrows a scan down to a superset of the entries that can
// pass the exact test; the caller still runs that test on each of them, so a
// mesh built with the index is identical to one built with plain scans.
//
// All storage is fixed inside the object; nothing is allocated. Where a pool
// runs out, the index says so and the caller falls back to its plain scan.

#include <algorithm>
#include <cstdint>

#include "MeshRecords.h"

namespace mendora {

class CMeshIndex {
public:
    static constexpr int kMaxColumns = 64;
    static constexpr int kMaxRows = 64;
    static constexpr int kMaxCells = kMaxColumns * kMaxRows;
    static constexpr int kEdgeEntries = 16384;
    static constexpr int kMaxScanRows = 2048;
    static constexpr int kCrossingPool = 16384;

    // Sets up an empty grid over the box; cells are at least minCell wide.
    void Reset(const SBounds& box, double minCell);

    // --- vertices -------------------------------------------------------------
    void AddVertex(int v, SPoint p);
    // Calls f(v) for every vertex added whose point may lie in the closed box.
    template <class F>
    void ForEachVertexInBox(double xlo, double xhi, double ylo, double yhi, F&& f) const
    {
        const int c0 = Column(xlo), c1 = Column(xhi), r0 = Row(ylo), r1 = Row(yhi);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (int v = m_vertexHead[r * m_columns + c]; v >= 0; v = m_vertexNext[v])
                    f(v);
    }
    // Calls f(v) for the vertices of the cells at Chebyshev distance ring from
    // p's cell; returns the distance from p beyond which every vertex not yet
    // visited lies (0 when none is left to visit, negative if p is off-grid).
    template <class F>
    double ForEachVertexInRing(SPoint p, int ring, bool& coveredAll, F&& f) const;

    // --- whole-number points near a vertex --------------------------------------
    // The lattice covers the points (x, y) with x0 <= x < x0 + width and
    // y0 <= y < y0 + height. A point is marked once some vertex given to
    // MarkNear lies at a squared distance under limit from it.
    void ResetLattice(int x0, int y0, int width, int height);
    bool LatticeUsable() const { return m_latticeUsable; }
    void MarkNear(SPoint v, double limit);
    // x0 <= x < x0 + width, y0 <= y < y0 + height, LatticeUsable().
    bool Marked(int x, int y) const
    {
        const long bit = static_cast<long>(y - m_latticeY0) * m_latticeWidth + (x - m_latticeX0);
        return (m_lattice[bit >> 6] >> (bit & 63)) & 1u;
    }

    // --- edges ----------------------------------------------------------------
    // False once the entry pool has run out: from then on callers must scan.
    bool EdgesUsable() const { return m_edgesUsable; }
    void AddEdge(int e, SPoint p1, SPoint p2);
    // Calls f(e) once for every edge whose box may touch the closed box.
    template <class F>
    void ForEachEdgeInBox(double xlo, double xhi, double ylo, double yhi, F&& f);

    // --- outline rows -----------------------------------------------------------
    // PointInOutline for points on whole-number heights, answered from crossing
    // abscissae cached per row. False in usable when the row cannot be cached.
    bool PointInOutlineRow(const SPoint* outline, int count, SPoint p, bool& usable);

private:
    int Column(double x) const { return Cell((x - m_x0) / m_cell, m_columns); }
    int Row(double y) const { return Cell((y - m_y0) / m_cell, m_rows); }
    // Floor of v clamped to 0..n-1.
    // Sets the lattice bits first..last (bit numbers, first <= last).
    void SetBits(long first, long last);
    static int Cell(double v, int n)
    {
        if (!(v >= 0))
            return 0;
        if (v >= n)
            return n - 1;
        return static_cast<int>(v);
    }

    double m_x0 = 0.0, m_y0 = 0.0, m_cell = 1.0;
    int m_columns = 1, m_rows = 1;

    int m_vertexHead[kMaxCells];
    int m_vertexNext[kMaxVertices];

    bool m_edgesUsable = true;
    int m_edgeHead[kMaxCells];
    int m_entryEdge[kEdgeEntries];
    int m_entryNext[kEdgeEntries];
    int m_entryCount = 0;
    unsigned m_edgeStamp[kMaxEdges];
    unsigned m_stamp = 0;

    static constexpr long kLatticeWords = 16384; // a million points
    bool m_latticeUsable = false;
    int m_latticeX0 = 0, m_latticeY0 = 0, m_latticeWidth = 0, m_latticeHeight = 0;
    uint64_t m_lattice[kLatticeWords];

    int m_scanY0 = 0;
    int m_scanRows = 0;
    int m_rowStart[kMaxScanRows];
    int m_rowCount[kMaxScanRows]; // -1 until the row is computed
    double m_crossings[kCrossingPool];
    int m_crossingCount = 0;
};

template <class F>
double CMeshIndex::ForEachVertexInRing(SPoint p, int ring, bool& coveredAll, F&& f) const
{
    const int pc = Column(p.x), pr = Row(p.y);
    const int c0 = pc - ring, c1 = pc + ring, r0 = pr - ring, r1 = pr + ring;
    for (int r = r0; r <= r1; ++r) {
        if (r < 0 || r >= m_rows)
            continue;
        const bool edgeRow = (r == r0 || r == r1);
        for (int c = c0; c <= c1; ++c) {
            if (c < 0 || c >= m_columns)
                continue;
            if (!edgeRow && c != c0 && c != c1)
                continue;
            for (int v = m_vertexHead[r * m_columns + c]; v >= 0; v = m_vertexNext[v])
                f(v);
        }
    }
    // Vertices outside the grid were clamped into its border cells, so a side of
    // the searched square that reaches the border leaves nothing behind it.
    coveredAll = c0 <= 0 && r0 <= 0 && c1 >= m_columns - 1 && r1 >= m_rows - 1;
    double bound = 1e300;
    if (c0 > 0)
        bound = std::min(bound, p.x - (m_x0 + c0 * m_cell));
    if (c1 < m_columns - 1)
        bound = std::min(bound, m_x0 + (c1 + 1) * m_cell - p.x);
    if (r0 > 0)
        bound = std::min(bound, p.y - (m_y0 + r0 * m_cell));
    if (r1 < m_rows - 1)
        bound = std::min(bound, m_y0 + (r1 + 1) * m_cell - p.y);
    return coveredAll ? 0.0 : bound;
}

template <class F>
void CMeshIndex::ForEachEdgeInBox(double xlo, double xhi, double ylo, double yhi, F&& f)
{
    if (++m_stamp == 0) {
        for (unsigned& s : m_edgeStamp)
            s = 0;
        m_stamp = 1;
    }
    const int c0 = Column(xlo), c1 = Column(xhi), r0 = Row(ylo), r1 = Row(yhi);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int k = m_edgeHead[r * m_columns + c]; k >= 0; k = m_entryNext[k]) {
                const int e = m_entryEdge[k];
                if (m_edgeStamp[e] == m_stamp)
                    continue;
                m_edgeStamp[e] = m_stamp;
                f(e);
            }
}

} // namespace mendora
