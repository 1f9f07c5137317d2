/*
 * Verifies finished meshes for the tests, reading them only through their const accessors.
 * CheckPuzzle tests one mesh against the geometric and bookkeeping rules: it goes through
 * vertices, edges, corners, pieces and triangles, and collects on the way the neighbours of each
 * vertex and the piece of each triangle for the later stages. SameMesh compares two meshes element
 * by element, order included. Both return at the first violation with a message naming the
 * element, so a reported failure may hide further ones.
 */
#include "MeshChecks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mendora::test {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

namespace {

// True for two neighbours on the outline ring, in either order. With 44 points, 43 and 0 are a
// pair because (43 + 1) % 44 is 0. With an empty outline the first comparison already fails, so
// the modulo by zero is never reached.
bool IsOutlinePair(const CPuzzleMesh& m, int a, int b)
{
    const int n = m.OutlineCount();
    return a < n && b < n && (b == (a + 1) % n || a == (b + 1) % n);
}

} // namespace

// Pass created as Create returned it. When it is false, the two rules that hold only for a
// complete mesh are skipped: two triangles on each inner edge, and no free triangle beside a piece
// that could still grow.
AssertionResult CheckPuzzle(const CPuzzleMesh& m, bool created)
{
    const int n = m.OutlineCount();
    const int V = m.VertexCount();
    // Vertices below n are the outline itself and are not tested for lying inside. Distances are
    // compared as squares, 1600 being 40 * 40, so a distance of exactly 40 passes.
    for (int i = 0; i < V; ++i) {
        const SPoint p = m.Vertex(i).Point();
        if (i >= n && !PointInOutline(m.Outline(), n, p))
            return AssertionFailure() << "vertex " << i << " outside";
        // Outline points are placed by hand and may lie closer to each other; every
        // point added inside keeps its distance from all of them.
        for (int j = std::max(i + 1, n); j < V; ++j)
            if (DistanceSquared(p, m.Vertex(j).Point()) < 1600)
                return AssertionFailure() << "vertices " << i << " and " << j << " closer than 40";
    }
    // Links and edges agree: each edge is one edge link on both of its ends.
    std::vector<std::vector<int>> incident(V);
    for (int e = 0; e < m.EdgeCount(); ++e) {
        const CMeshEdge& edge = m.Edge(e);
        for (int end : {edge.a, edge.b}) {
            const int other = end == edge.a ? edge.b : edge.a;
            const CMeshVertex& v = m.Vertex(end);
            // A link counts only if its neighbour, its state and its edge number all agree. Zero
            // means that this end does not know the edge, two that it is entered twice.
            int found = 0;
            for (int k = 0; k < v.linkCount; ++k)
                if (v.links[k].neighbour == other && IsEdgeLink(v.links[k].state) && v.links[k].edge == e)
                    ++found;
            if (found != 1)
                return AssertionFailure() << "edge " << e << " not linked once from vertex " << end;
            incident[end].push_back(other);
        }
        // The ring edges hold the lowest numbers. The comparison works both ways: a ring edge must
        // join outline neighbours, and an inner edge must not repeat such a pair.
        const bool outline = e < m.OutlineEdgeCount();
        if (outline != IsOutlinePair(m, edge.a, edge.b))
            return AssertionFailure() << "edge " << e << " misplaced";
        // An inner edge between two outline points can bridge a notch and lie outside the shape.
        // Testing the midpoint is enough because the loop below rejects edges that cross the ring.
        if (!outline && edge.a < n && edge.b < n) {
            const SPoint mid{(edge.x1 + edge.x2) * 0.5, (edge.y1 + edge.y2) * 0.5};
            if (!PointInOutline(m.Outline(), n, mid))
                return AssertionFailure() << "edge " << e << " runs outside";
        }
        // Looking only at lower numbers tests each pair of edges once.
        for (int f = 0; f < e; ++f) {
            // Edges with a common end are skipped, since SegmentsIntersect counts touching as a
            // hit and would report each such pair.
            const CMeshEdge& g = m.Edge(f);
            if (g.a == edge.a || g.a == edge.b || g.b == edge.a || g.b == edge.b)
                continue;
            if (SegmentsIntersect(SPoint{edge.x1, edge.y1}, SPoint{edge.x2, edge.y2}, SPoint{g.x1, g.y1},
                                  SPoint{g.x2, g.y2}))
                return AssertionFailure() << "edges " << f << " and " << e << " cross";
        }
        // An inner edge has a triangle on either side once the mesh is complete; after a failure
        // some may be open.
        if (created && !outline && edge.triangleCount != 2)
            return AssertionFailure() << "inner edge " << e << " has " << edge.triangleCount << " triangles";
    }
    for (int i = 0; i < V; ++i) {
        // Tests each pair of edges at the vertex, not only adjacent ones, which saves sorting them
        // by direction: six edges give 15 pairs.
        const std::vector<int>& around = incident[i];
        for (size_t x = 0; x < around.size(); ++x)
            for (size_t y = x + 1; y < around.size(); ++y) {
                // The corner between two ring edges belongs to the given shape, so the limit does
                // not apply to it.
                if (IsOutlinePair(m, i, around[x]) && IsOutlinePair(m, i, around[y]))
                    continue;
                if (NarrowAngleAtStart(m.Vertex(i).Point(), m.Vertex(around[x]).Point(), m.Vertex(around[y]).Point(),
                                       CPuzzleMesh::kNarrowLimit))
                    return AssertionFailure() << "corner under 15 degrees at vertex " << i;
            }
    }
    // Triangles: counter-clockwise, empty, in at most one piece.
    std::vector<int> pieceOf(m.TriangleCount(), 0);
    for (int p = 0; p < m.PieceCount(); ++p) {
        const CPuzzlePiece& piece = m.Piece(p);
        if (piece.dx < -200 || piece.dx > 199 || piece.dy < -150 || piece.dy > 149)
            return AssertionFailure() << "piece " << p << " offset " << piece.dx << "," << piece.dy;
        for (int k = 0; k < piece.triangleCount; ++k) {
            const int t = piece.triangles[k];
            // The range has to be tested first, because the number is used as an index into
            // pieceOf.
            if (t < 0 || t >= m.TriangleCount())
                return AssertionFailure() << "piece " << p << " holds no triangle " << t;
            if (pieceOf[t] != 0)
                return AssertionFailure() << "triangle " << t << " in two pieces";
            // Stored as piece number plus one, the same coding as a triangle's owner, so 0 stands
            // for a free triangle and piece 0 is entered as 1.
            pieceOf[t] = p + 1;
        }
    }
    for (int t = 0; t < m.TriangleCount(); ++t) {
        const CMeshTriangle& tri = m.Triangle(t);
        // Ties both records together: a triangle that names a piece not listing it fails, and so
        // does one that is listed but names no piece or another one.
        if (tri.owner != pieceOf[t])
            return AssertionFailure() << "triangle " << t << " owner " << tri.owner;
        for (int v = 0; v < V; ++v) {
            // PointInTriangle includes corners and sides, so the triangle's own corners must be
            // left out, while a foreign vertex lying on a side is still caught.
            if (v == tri.vertex[0] || v == tri.vertex[1] || v == tri.vertex[2])
                continue;
            if (PointInTriangle(tri.point[0], tri.point[1], tri.point[2], m.Vertex(v).Point()))
                return AssertionFailure() << "vertex " << v << " inside triangle " << t;
        }
        if (!created)
            continue;
        // Growth only stops when no piece touches a free triangle.
        for (int s : tri.edges) {
            const CMeshEdge& edge = m.Edge(s);
            // An edge with a single triangle lies on the border and has no other side to look at.
            if (edge.triangleCount != 2)
                continue;
            const int other = edge.triangles[0] == t ? edge.triangles[1] : edge.triangles[0];
            // A piece stops growing at 200 triangles, so a full one may border on free triangles.
            // The owner is tested for 0 before 1 is subtracted to get the piece index.
            if (tri.owner != 0 && m.Triangle(other).owner == 0 && m.Piece(tri.owner - 1).triangleCount < 200)
                return AssertionFailure() << "free triangle " << other << " next to piece " << tri.owner - 1;
        }
    }
    return AssertionSuccess();
}

namespace {

// Compares without tolerance: both meshes must arrive at the same coordinates, not merely close
// ones.
bool SamePoint(SPoint a, SPoint b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

AssertionResult SameMesh(const CPuzzleMesh& a, const CPuzzleMesh& b)
{
    // Each count is compared before its loop, because the loop indexes both meshes up to the count
    // of the first.
    if (a.VertexCount() != b.VertexCount())
        return AssertionFailure() << "vertex counts differ";
    for (int i = 0; i < a.VertexCount(); ++i) {
        const CMeshVertex &u = a.Vertex(i), &v = b.Vertex(i);
        if (!SamePoint(u.Point(), v.Point()) || u.linkCount != v.linkCount)
            return AssertionFailure() << "vertex " << i << " differs";
        // Links are compared place by place, so neighbours at equal distance must also come in the
        // same order.
        for (int k = 0; k < u.linkCount; ++k) {
            const CNeighbourLink &l = u.links[k], &r = v.links[k];
            // The edge number is compared only for links that are edges; for other states a
            // difference there is ignored. The states are known to be equal at that point, so
            // testing one side is enough.
            if (l.neighbour != r.neighbour || l.state != r.state || l.distanceSquared != r.distanceSquared ||
                (IsEdgeLink(l.state) && l.edge != r.edge))
                return AssertionFailure() << "vertex " << i << " link " << k << " differs";
        }
    }
    if (a.EdgeCount() != b.EdgeCount() || a.OutlineEdgeCount() != b.OutlineEdgeCount())
        return AssertionFailure() << "edge counts differ";
    for (int e = 0; e < a.EdgeCount(); ++e) {
        const CMeshEdge &l = a.Edge(e), &r = b.Edge(e);
        bool same = l.a == r.a && l.b == r.b && l.triangleCount == r.triangleCount;
        // The loop is skipped if the counts already differ, so it does not read past the entries
        // in use on the shorter side.
        for (int k = 0; same && k < l.triangleCount; ++k)
            same = l.triangles[k] == r.triangles[k];
        if (!same)
            return AssertionFailure() << "edge " << e << " differs";
    }
    if (a.TriangleCount() != b.TriangleCount())
        return AssertionFailure() << "triangle counts differ";
    for (int t = 0; t < a.TriangleCount(); ++t) {
        const CMeshTriangle &l = a.Triangle(t), &r = b.Triangle(t);
        bool same = l.owner == r.owner && SamePoint(l.centroid, r.centroid);
        // Corners and edges are matched by position, so the same triangle started from another
        // corner counts as different.
        for (int k = 0; same && k < 3; ++k)
            same = l.edges[k] == r.edges[k] && l.vertex[k] == r.vertex[k] && SamePoint(l.point[k], r.point[k]);
        if (!same)
            return AssertionFailure() << "triangle " << t << " differs";
    }
    if (a.PieceCount() != b.PieceCount())
        return AssertionFailure() << "piece counts differ";
    for (int p = 0; p < a.PieceCount(); ++p) {
        const CPuzzlePiece &l = a.Piece(p), &r = b.Piece(p);
        bool same = l.dx == r.dx && l.dy == r.dy && l.triangleCount == r.triangleCount;
        for (int k = 0; same && k < l.triangleCount; ++k)
            same = l.triangles[k] == r.triangles[k];
        if (!same)
            return AssertionFailure() << "piece " << p << " differs";
        // Here p is a place in the stacking order rather than a piece number; there are as many
        // places as pieces, so one loop covers both.
        if (a.PieceAt(p) != b.PieceAt(p))
            return AssertionFailure() << "stacking order differs";
    }
    return AssertionSuccess();
}

} // namespace mendora::test
