/*
 * Fills a shape with scattered points, joins them into a triangle mesh and deals the triangles out
 * to pieces. Create runs the mesh steps: outline and interior points become vertices, vertices get
 * neighbour links, links listed at both ends may become edges, and edges close into triangles.
 * Reset and LoadShape must come first; the piece steps follow and claim triangles through their
 * owner field, where 0 means free and piece p writes p + 1. Indexed mode replaces table scans with
 * look-ups in m_index, but must give the same answers and use the same draws as Plain.
 */
#include "PuzzleMesh.h"

#include <algorithm>
#include <cmath>

namespace mendora {

namespace {

constexpr const char* kCauseRing = "MkR failed";
constexpr const char* kCauseFill = "FIP failed";
constexpr const char* kCauseEdges = "EI15 failed";
constexpr const char* kCauseTriangles = "FAT failed";
constexpr const char* kCauseTest = "TD failed after EI(15)";

int Truncate(double v)
{
    return static_cast<int>(v);
}

} // namespace

CPuzzleMesh::CPuzzleMesh(EMode mode) : m_mode(mode)
{
    Reset();
}

// Emptying works by zeroing the counts: old vertex, edge and triangle records stay in memory until
// new ones overwrite them. The loaded outline, seeds and bounds survive, and m_index is prepared
// again by Create.
void CPuzzleMesh::Reset()
{
    m_vertexCount = 0;
    m_edgeCount = 0;
    m_outlineEdgeCount = 0;
    m_triangleCount = 0;
    m_pieceCount = 0;
    for (int p = 0; p < kMaxPieces; ++p) {
        m_pieces[p].triangleCount = 0;
        m_pieces[p].dx = 0;
        m_pieces[p].dy = 0;
        m_order[p] = p;
    }
}

void CPuzzleMesh::LoadShape(const CShapeTemplate& shape)
{
    m_outlineCount = shape.OutlineCount();
    std::copy(shape.Outline(), shape.Outline() + m_outlineCount, m_outline);
    m_seedCount = shape.SeedCount();
    std::copy(shape.Seeds(), shape.Seeds() + m_seedCount, m_seeds);
    m_bounds = m_outlineCount > 0 ? OutlineBounds(m_outline, m_outlineCount) : SBounds{};
}

// Stops at the first failing step, leaving the tables as far as they were filled; cause is written
// only on failure. The tables must be empty on entry, since the steps append and MakeRing takes
// vertex i to be outline point i.
bool CPuzzleMesh::Create(IRandomSource& random, std::string& cause)
{
    if (m_mode == EMode::Indexed) {
        // The index must be ready before MakeRing, because AppendVertex and AppendEdge write into
        // it. The square root turns the squared spacing 1600 into a plain distance of 40.
        m_index.Reset(m_bounds, std::sqrt(kMinVertexDistanceSquared));
        const int x0 = Truncate(m_bounds.xmin), y0 = Truncate(m_bounds.ymin);
        m_index.ResetLattice(x0, y0, Truncate(m_bounds.xmax) - x0, Truncate(m_bounds.ymax) - y0);
    }
    if (!MakeRing()) {
        cause = kCauseRing;
        return false;
    }
    if (!FillInteriorPoints(random)) {
        cause = kCauseFill;
        return false;
    }
    CollectNeighbours();
    MarkMutualNeighbours();
    if (!InsertEdges()) {
        cause = kCauseEdges;
        return false;
    }
    if (!FindAllTriangles()) {
        cause = kCauseTriangles;
        return false;
    }
    if (!TestTriangulation()) {
        cause = kCauseTest;
        return false;
    }
    return true;
}

// --- construction steps -------------------------------------------------------

bool CPuzzleMesh::AppendVertex(SPoint p)
{
    if (m_vertexCount >= kMaxVertices)
        return false;
    CMeshVertex& v = m_vertices[m_vertexCount];
    v.x = p.x;
    v.y = p.y;
    v.linkCount = 0;
    if (m_mode == EMode::Indexed) {
        m_index.AddVertex(m_vertexCount, p);
        m_index.MarkNear(p, kMinVertexDistanceSquared);
    }
    ++m_vertexCount;
    return true;
}

bool CPuzzleMesh::AppendEdge(int a, int b)
{
    if (m_edgeCount >= kMaxEdges)
        return false;
    CMeshEdge& e = m_edges[m_edgeCount];
    e.x1 = m_vertices[a].x;
    e.y1 = m_vertices[a].y;
    e.x2 = m_vertices[b].x;
    e.y2 = m_vertices[b].y;
    e.a = a;
    e.b = b;
    e.triangleCount = 0;
    e.triangles[0] = e.triangles[1] = 0;
    if (m_mode == EMode::Indexed)
        m_index.AddEdge(m_edgeCount, m_vertices[a].Point(), m_vertices[b].Point());
    ++m_edgeCount;
    return true;
}

// Edge i joins outline point i to the next one, so outline edges take numbers 0 to n - 1 and later
// edges start at m_outlineEdgeCount, which TestTriangulation relies on.
bool CPuzzleMesh::MakeRing()
{
    const int n = m_outlineCount;
    m_outlineEdgeCount = n;
    for (int i = 0; i < n; ++i)
        if (!AppendVertex(m_outline[i]))
            return false;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        CMeshVertex& vi = m_vertices[i];
        CMeshVertex& vj = m_vertices[j];
        if (vi.linkCount >= kMaxLinks)
            return false;
        // The link stores m_edgeCount before AppendEdge uses up that number, so both links must be
        // written before the call. Distance 0.0 keeps outline links at the front of the list when
        // OfferNeighbour sorts candidates.
        vi.links[vi.linkCount++] = CNeighbourLink{j, LINK_OUTLINE, 0.0, m_edgeCount};
        if (vj.linkCount >= kMaxLinks)
            return false;
        vj.links[vj.linkCount++] = CNeighbourLink{i, LINK_OUTLINE, 0.0, m_edgeCount};
        if (!AppendEdge(i, j))
            return false;
    }
    return true;
}

bool CPuzzleMesh::InsideOutline(SPoint p)
{
    if (m_mode == EMode::Indexed) {
        bool usable = false;
        const bool inside = m_index.PointInOutlineRow(m_outline, m_outlineCount, p, usable);
        if (usable)
            return inside;
    }
    return PointInOutline(m_outline, m_outlineCount, p);
}

bool CPuzzleMesh::FillInteriorPoints(IRandomSource& random)
{
    const int x0 = Truncate(m_bounds.xmin);
    const int y0 = Truncate(m_bounds.ymin);
    // With x bounds of -10.7 and 20.9, x0 is -10 and width is 30, so px runs from -10 to 19.
    // Create sets up the lattice with the same truncation, and the two must agree.
    const int width = Truncate(m_bounds.xmax) - x0;
    const int height = Truncate(m_bounds.ymax) - y0;
    // A shape without width or height has no interior to fill.
    if (width <= 0 || height <= 0)
        return false;
    const double reach = std::sqrt(kMinVertexDistanceSquared);
    for (int attempt = 0; attempt < m_fillAttempts; ++attempt) {
        // Both draws are made before any test, so an attempt uses two draws whether or not the
        // point is kept, in either mode.
        const int px = random.Draw() % width + x0;
        const int py = random.Draw() % height + y0;
        const SPoint p{static_cast<double>(px), static_cast<double>(py)};
        bool keep = true;
        if (m_mode == EMode::Indexed && m_index.LatticeUsable()) {
            keep = !m_index.Marked(px, py);
        } else if (m_mode == EMode::Indexed) {
            m_index.ForEachVertexInBox(p.x - reach, p.x + reach, p.y - reach, p.y + reach, [&](int v) {
                // Strictly less: a point exactly 40 away is kept, such as one offset by (24, 32),
                // where 576 + 1024 = 1600.
                if (keep && DistanceSquared(m_vertices[v].Point(), p) < kMinVertexDistanceSquared)
                    keep = false;
            });
        } else {
            for (int v = 0; v < m_vertexCount && keep; ++v)
                if (DistanceSquared(m_vertices[v].Point(), p) < kMinVertexDistanceSquared)
                    keep = false;
        }
        if (!keep || !InsideOutline(p))
            continue;
        if (!AppendVertex(p))
            return false;
    }
    return true;
}

bool CPuzzleMesh::HasLinkTo(const CMeshVertex& v, int j)
{
    return LinkTo(v, j) >= 0;
}

int CPuzzleMesh::LinkTo(const CMeshVertex& v, int j)
{
    for (int k = 0; k < v.linkCount; ++k)
        if (v.links[k].neighbour == j)
            return k;
    return -1;
}

// Keeps v's list sorted by ascending squared distance, at most kMaxLinks long;
// equal distances keep their order of arrival.
void CPuzzleMesh::OfferNeighbour(CMeshVertex& v, int j, double distanceSquared)
{
    int k;
    if (v.linkCount < kMaxLinks) {
        k = v.linkCount++;
        v.links[k] = CNeighbourLink{j, LINK_CANDIDATE, distanceSquared, -1};
    } else {
        k = kMaxLinks - 1;
        // In a full list a newcomer must be strictly nearer than the last entry to replace it.
        // Outline links hold distance 0.0 and squared distances are never negative, so an outline
        // link is not pushed out.
        if (!(distanceSquared < v.links[k].distanceSquared))
            return;
        v.links[k].neighbour = j;
        v.links[k].distanceSquared = distanceSquared;
    }
    // Only neighbour and distance are swapped. State and edge may stay put because the entries
    // trading places are all candidates with edge -1; the walk stops at outline links, as nothing
    // is less than 0.0. Offering 4 to a list with distances 0, 0, 3, 9 gives 0, 0, 3, 4, 9.
    for (; k > 0 && v.links[k].distanceSquared < v.links[k - 1].distanceSquared; --k) {
        std::swap(v.links[k].neighbour, v.links[k - 1].neighbour);
        std::swap(v.links[k].distanceSquared, v.links[k - 1].distanceSquared);
    }
}

void CPuzzleMesh::CollectNeighbours()
{
    for (int i = 0; i < m_vertexCount; ++i) {
        if (m_mode == EMode::Indexed) {
            CollectNeighboursIndexed(i);
            continue;
        }
        CMeshVertex& v = m_vertices[i];
        for (int j = 0; j < m_vertexCount; ++j) {
            if (j == i || HasLinkTo(v, j))
                continue;
            OfferNeighbour(v, j, DistanceSquared(v.Point(), m_vertices[j].Point()));
        }
    }
}

// The plain list is the outline links followed by the nearest other vertices
// in order of (distance, index). The rings of grid cells around the vertex are
// searched until no unseen vertex can still be among them.
void CPuzzleMesh::CollectNeighboursIndexed(int i)
{
    CMeshVertex& v = m_vertices[i];
    const int wanted = kMaxLinks - v.linkCount;
    if (wanted <= 0)
        return;
    struct SFound {
        double d;
        int j;
    };
    SFound best[kMaxLinks];
    int found = 0;
    const auto before = [](const SFound& a, const SFound& b) { return a.d < b.d || (a.d == b.d && a.j < b.j); };
    const SPoint p = v.Point();
    for (int ring = 0;; ++ring) {
        bool coveredAll = false;
        const double bound = m_index.ForEachVertexInRing(p, ring, coveredAll, [&](int j) {
            if (j == i || HasLinkTo(v, j))
                return;
            const SFound f{DistanceSquared(p, m_vertices[j].Point()), j};
            if (found == wanted && !before(f, best[found - 1]))
                return;
            int k = found < wanted ? found++ : found - 1;
            for (; k > 0 && before(f, best[k - 1]); --k)
                best[k] = best[k - 1];
            best[k] = f;
        });
        if (coveredAll)
            break;
        // Margin for rounding in the cell arithmetic.
        const double safe = bound - 1e-6;
        // Stopping needs a full list whose worst entry is nearer than any vertex not yet visited:
        // with safe = 50, a worst squared distance of 2400 ends the search, while 2600 goes on.
        // The strict comparison also rules out an unseen tie that could win by its lower index.
        if (found == wanted && safe > 0 && best[found - 1].d < safe * safe)
            break;
    }
    for (int k = 0; k < found; ++k)
        v.links[v.linkCount++] = CNeighbourLink{best[k].j, LINK_CANDIDATE, best[k].d, -1};
}

// Presence alone is tested, not state, so marking one link cannot change the verdict on a later
// one, and both ends of a pair agree. A link is one-sided when i lists j but nearer vertices fill
// j's list; InsertEdges passes it over.
void CPuzzleMesh::MarkMutualNeighbours()
{
    for (int i = 0; i < m_vertexCount; ++i) {
        CMeshVertex& v = m_vertices[i];
        for (int k = 0; k < v.linkCount; ++k) {
            CNeighbourLink& link = v.links[k];
            if (link.state != LINK_CANDIDATE)
                continue;
            link.state = HasLinkTo(m_vertices[link.neighbour], i) ? LINK_MUTUAL : LINK_ONE_SIDED;
        }
    }
}

bool CPuzzleMesh::CrossesAnyEdge(int i, int j) const
{
    const SPoint pi = m_vertices[i].Point(), pj = m_vertices[j].Point();
    for (int e = 0; e < m_edgeCount; ++e) {
        const CMeshEdge& edge = m_edges[e];
        // Edges sharing an end with the new one meet it at that vertex anyway; counting this as a
        // crossing would reject valid edges.
        if (edge.a == i || edge.a == j || edge.b == i || edge.b == j)
            continue;
        if (SegmentsIntersect(pi, pj, SPoint{edge.x1, edge.y1}, SPoint{edge.x2, edge.y2}))
            return true;
    }
    return false;
}

bool CPuzzleMesh::CrossesAnyEdgeIndexed(int i, int j)
{
    if (!m_index.EdgesUsable())
        return CrossesAnyEdge(i, j);
    const SPoint pi = m_vertices[i].Point(), pj = m_vertices[j].Point();
    bool crosses = false;
    m_index.ForEachEdgeInBox(std::min(pi.x, pj.x), std::max(pi.x, pj.x), std::min(pi.y, pj.y), std::max(pi.y, pj.y),
                             [&](int e) {
                                 if (crosses)
                                     return;
                                 const CMeshEdge& edge = m_edges[e];
                                 if (edge.a == i || edge.a == j || edge.b == i || edge.b == j)
                                     return;
                                 if (SegmentsIntersect(pi, pj, SPoint{edge.x1, edge.y1}, SPoint{edge.x2, edge.y2}))
                                     crosses = true;
                             });
    return crosses;
}

// The state the link in place k of vertex i gets when tried as an edge.
int CPuzzleMesh::TryEdge(int i, int k)
{
    const CMeshVertex& vi = m_vertices[i];
    const int j = vi.links[k].neighbour;
    const CMeshVertex& vj = m_vertices[j];
    const SPoint pi = vi.Point(), pj = vj.Point();
    const int n = m_outlineCount;
    if (i < n && j < n) {
        // Two outline vertices may only be joined through the inside.
        const SPoint mid{(pi.x + pj.x) * 0.5, (pi.y + pj.y) * 0.5};
        if (!PointInOutline(m_outline, n, mid))
            return LINK_REJECTED;
    }
    if (m_mode == EMode::Indexed ? CrossesAnyEdgeIndexed(i, j) : CrossesAnyEdge(i, j))
        return LINK_REJECTED;
    // Edges already at i are checked against the new one, then those at j. The answer depends on
    // the edges accepted so far, so changing the insertion order can change the mesh.
    for (int m = 0; m < vi.linkCount; ++m) {
        const CNeighbourLink& l = vi.links[m];
        if (m == k || !IsEdgeLink(l.state))
            continue;
        if (NarrowAngleAtStart(pi, pj, m_vertices[l.neighbour].Point(), kNarrowLimit))
            return LINK_NARROW;
    }
    for (int m = 0; m < vj.linkCount; ++m) {
        const CNeighbourLink& l = vj.links[m];
        if (l.neighbour == i || !IsEdgeLink(l.state))
            continue;
        if (NarrowAngleAtEnd(pi, pj, m_vertices[l.neighbour].Point(), kNarrowLimit))
            return LINK_NARROW;
    }
    return LINK_ACCEPTED;
}

bool CPuzzleMesh::InsertEdges()
{
    // Links are tried by rank, place 0 of all vertices before place 1, so near pairs generally get
    // their edge before farther ones can block them. Outline links are not LINK_MUTUAL and are
    // skipped, so an outline vertex's own candidates begin after them.
    for (int k = 0; k < kMaxLinks; ++k) {
        for (int i = 0; i < m_vertexCount; ++i) {
            CMeshVertex& vi = m_vertices[i];
            if (k >= vi.linkCount || vi.links[k].state != LINK_MUTUAL)
                continue;
            const int j = vi.links[k].neighbour;
            const int state = TryEdge(i, k);
            int edge = -1;
            if (state == LINK_ACCEPTED) {
                edge = m_edgeCount;
                if (!AppendEdge(i, j))
                    return false;
            }
            vi.links[k].state = state;
            vi.links[k].edge = edge;
            CMeshVertex& vj = m_vertices[j];
            // The same verdict goes to j's link back to i. That link is then no longer
            // LINK_MUTUAL, so the pair is not tried again and its edge is not added twice.
            const int back = LinkTo(vj, i);
            if (back >= 0) {
                vj.links[back].state = state;
                vj.links[back].edge = edge;
            }
        }
    }
    return true;
}

bool CPuzzleMesh::TriangleExists(int a, int b, int c, int e) const
{
    const auto same = [&](const CMeshTriangle& t) {
        int hits = 0;
        for (int v : t.vertex)
            hits += (v == a || v == b || v == c);
        return hits == 3;
    };
    if (m_mode == EMode::Indexed) {
        // A triangle with these corners would carry edge e, the only edge joining a and b.
        const CMeshEdge& edge = m_edges[e];
        // Looking at the triangles of edge e is enough because FindAllTriangles registers a new
        // triangle with all three of its edges; the list holds at most two.
        for (int k = 0; k < edge.triangleCount; ++k)
            if (same(m_triangles[edge.triangles[k]]))
                return true;
        return false;
    }
    for (int t = 0; t < m_triangleCount; ++t)
        if (same(m_triangles[t]))
            return true;
    return false;
}

bool CPuzzleMesh::AnyVertexInTriangle(const CMeshTriangle& t) const
{
    const auto inside = [&](int v) {
        if (v == t.vertex[0] || v == t.vertex[1] || v == t.vertex[2])
            return false;
        return PointInTriangle(t.point[0], t.point[1], t.point[2], m_vertices[v].Point());
    };
    if (m_mode == EMode::Indexed) {
        // The corners' bounding box contains the whole triangle, so the look-up may offer too many
        // vertices but misses none; inside makes the exact decision.
        const double xlo = std::min({t.point[0].x, t.point[1].x, t.point[2].x});
        const double xhi = std::max({t.point[0].x, t.point[1].x, t.point[2].x});
        const double ylo = std::min({t.point[0].y, t.point[1].y, t.point[2].y});
        const double yhi = std::max({t.point[0].y, t.point[1].y, t.point[2].y});
        bool any = false;
        m_index.ForEachVertexInBox(xlo, xhi, ylo, yhi, [&](int v) { any = any || inside(v); });
        return any;
    }
    for (int v = 0; v < m_vertexCount; ++v)
        if (inside(v))
            return true;
    return false;
}

bool CPuzzleMesh::FindAllTriangles()
{
    // For each edge, looks for a vertex c joined to both of its ends. A triangle turns up again
    // from its other two edges, and TriangleExists drops those repeats.
    for (int e = 0; e < m_edgeCount; ++e) {
        const int a = m_edges[e].a;
        const int b = m_edges[e].b;
        const CMeshVertex& va = m_vertices[a];
        const CMeshVertex& vb = m_vertices[b];
        for (int ka = 0; ka < va.linkCount; ++ka) {
            const CNeighbourLink& la = va.links[ka];
            if (!IsEdgeLink(la.state))
                continue;
            const int c = la.neighbour;
            for (int kb = 0; kb < vb.linkCount; ++kb) {
                const CNeighbourLink& lb = vb.links[kb];
                if (!IsEdgeLink(lb.state) || lb.neighbour != c)
                    continue;
                if (TriangleExists(a, b, c, e))
                    continue;
                CMeshTriangle t;
                MakeTriangle(t, a, va.Point(), b, vb.Point(), c, m_vertices[c].Point());
                // Three edges may also enclose a group of smaller triangles. A vertex inside gives
                // that away, and the outer triangle is left out.
                if (AnyVertexInTriangle(t))
                    continue;
                // Everything is checked before anything is registered, so a failure
                // never leaves an edge pointing at a triangle that was not added.
                const int edges[3] = {e, la.edge, lb.edge};
                if (m_triangleCount >= kMaxTriangles)
                    return false;
                for (int s : edges)
                    if (m_edges[s].triangleCount >= 2)
                        return false;
                const int index = m_triangleCount++;
                for (int s : edges)
                    m_edges[s].triangles[m_edges[s].triangleCount++] = index;
                t.edges[0] = edges[0];
                t.edges[1] = edges[1];
                t.edges[2] = edges[2];
                t.owner = 0;
                m_triangles[index] = t;
            }
        }
    }
    return true;
}

bool CPuzzleMesh::TestTriangulation() const
{
    // An edge inside the shape must have a triangle on both sides. One with fewer borders a gap,
    // such as a four-sided hole whose diagonals were rejected. Outline edges are exempt because
    // only one of their sides faces the inside.
    for (int e = m_outlineEdgeCount; e < m_edgeCount; ++e)
        if (m_edges[e].triangleCount != 2)
            return false;
    return true;
}

// --- pieces -----------------------------------------------------------------

void CPuzzleMesh::SeedPieces()
{
    // The count covers every seed, even one that finds no free triangle; its piece then stays
    // empty, and GrowPieces skips it.
    m_pieceCount = m_seedCount;
    for (int s = 0; s < m_seedCount; ++s) {
        CPuzzlePiece& piece = m_pieces[s];
        piece.triangleCount = 0;
        int nearest = -1;
        double nearestDistance = 0.0;
        for (int t = 0; t < m_triangleCount; ++t) {
            // Triangles claimed by earlier seeds are passed over, so two seeds at the same spot
            // still get different triangles, the lower seed choosing first.
            if (m_triangles[t].owner != 0)
                continue;
            const double d = DistanceSquared(m_triangles[t].centroid, m_seeds[s]);
            if (nearest < 0 || d < nearestDistance) {
                nearest = t;
                nearestDistance = d;
            }
        }
        if (nearest < 0)
            continue;
        piece.triangles[piece.triangleCount++] = nearest;
        m_triangles[nearest].owner = s + 1;
    }
}

void CPuzzleMesh::GrowPieces(IRandomSource& random)
{
    bool grew = true;
    while (grew) {
        grew = false;
        for (int p = 0; p < m_pieceCount; ++p) {
            CPuzzlePiece& piece = m_pieces[p];
            const int count = piece.triangleCount;
            if (count == 0)
                continue;
            // With count = 5 and start = 3 the triangles are tried in the order 3, 4, 0, 1, 2, so
            // growth begins at a random place yet no triangle is missed.
            const int start = random.Draw() % count;
            for (int step = 0; step < count; ++step) {
                const int self = piece.triangles[(start + step) % count];
                const CMeshTriangle& t = m_triangles[self];
                // This draw is made even for a triangle without free neighbours. Leaving it out in
                // that case would shift the later draws and change the puzzle a seed gives.
                const int r = random.Draw() % 3;
                int other = -1;
                for (int q = 0; q < 3 && other < 0; ++q) {
                    const CMeshEdge& edge = m_edges[t.edges[(r + q) % 3]];
                    if (edge.triangleCount != 2)
                        continue;
                    if (edge.triangles[0] == self && m_triangles[edge.triangles[1]].owner == 0)
                        other = edge.triangles[1];
                    else if (edge.triangles[1] == self && m_triangles[edge.triangles[0]].owner == 0)
                        other = edge.triangles[0];
                }
                if (other < 0)
                    continue;
                if (piece.triangleCount < kMaxPieceTriangles) {
                    piece.triangles[piece.triangleCount++] = other;
                    m_triangles[other].owner = p + 1;
                    grew = true;
                }
                // Reached as soon as a free neighbour is found, so a piece gains at most one
                // triangle per pass and the pieces grow side by side. A piece at
                // kMaxPieceTriangles also leaves here, without setting grew, so it cannot keep the
                // outer loop running.
                break;
            }
        }
    }
}

void CPuzzleMesh::ScatterPieces(IRandomSource& random)
{
    for (int p = 0; p < m_pieceCount; ++p) {
        // Separate statements fix dx as the earlier draw. A draw of 450 gives 450 % 400 - 200 =
        // -150.
        m_pieces[p].dx = random.Draw() % 400 - 200;
        m_pieces[p].dy = random.Draw() % 300 - 150;
    }
}

void CPuzzleMesh::BringToFront(int piece)
{
    for (int q = 0; q < m_pieceCount; ++q) {
        if (m_order[q] != piece)
            continue;
        for (int k = q; k > 0; --k)
            m_order[k] = m_order[k - 1];
        m_order[0] = piece;
        return;
    }
}

void CPuzzleMesh::SendToBack(int piece)
{
    for (int q = 0; q < m_pieceCount; ++q) {
        if (m_order[q] != piece)
            continue;
        // The pieces behind move up one place: order 2, 0, 1 with piece 2 becomes 0, 1, 2. Places
        // from m_pieceCount on are not touched.
        for (int k = q; k + 1 < m_pieceCount; ++k)
            m_order[k] = m_order[k + 1];
        m_order[m_pieceCount - 1] = piece;
        return;
    }
}

void CPuzzleMesh::MovePiece(int piece, int ddx, int ddy)
{
    m_pieces[piece].dx += ddx;
    m_pieces[piece].dy += ddy;
}

void CPuzzleMesh::SetOffset(int piece, int dx, int dy)
{
    m_pieces[piece].dx = dx;
    m_pieces[piece].dy = dy;
}

bool CPuzzleMesh::SetOrder(const int* order, int count)
{
    if (count != m_pieceCount)
        return false;
    bool seen[kMaxPieces] = {};
    for (int q = 0; q < count; ++q) {
        // The range checks must precede the look-up in seen, which they keep within the array.
        // With count entries, all in range and none repeated, each index occurs exactly once; 0,
        // 0, 1 fails at its second entry.
        if (order[q] < 0 || order[q] >= count || seen[order[q]])
            return false;
        seen[order[q]] = true;
    }
    std::copy(order, order + count, m_order);
    return true;
}

} // namespace mendora
