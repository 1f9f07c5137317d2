#pragma once
// Planar geometry on model coordinates: x to the right, y up, origin at the
// centre of the shape, one unit per view pixel at normal scale.
//
// The mendora generator library depends on the C++ standard library only.
// Every function here is pure: no state, no allocation. The comparisons are
// deliberately exact (strict or closed as documented); the puzzle generator
// relies on them to make the same mesh for the same random draws.

namespace mendora {

struct SPoint {
    double x = 0.0;
    double y = 0.0;
};

struct SBounds {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};

// Bounding box of an outline; count >= 1. Starts from point 0 and widens only
// on strictly smaller or larger coordinates.
SBounds OutlineBounds(const SPoint* points, int count);

// Does the segment p1-p2 cross the horizontal line at height y? The segment is
// closed at its lower end and open at its upper end, so a horizontal segment
// never crosses. On a crossing, x receives the crossing abscissa (the midpoint
// of the two x values for an almost flat segment).
bool CrossingAtHeight(SPoint p1, SPoint p2, double y, double& x);

// Even-odd test of point p against the closed outline (last point joins the
// first). An outline with no points contains nothing.
bool PointInOutline(const SPoint* points, int count, SPoint p);

// Closed intersection test of a new segment a1-a2 against an existing segment
// b1-b2: touching at an endpoint counts, collinear overlap counts.
bool SegmentsIntersect(SPoint a1, SPoint a2, SPoint b1, SPoint b2);

// Is the corner at the segment's start (s1) between the segment and the ray
// towards w narrower than the limit whose squared cosine is c? Obtuse corners
// are never narrow.
bool NarrowAngleAtStart(SPoint s1, SPoint s2, SPoint w, double c);
// The same at the segment's end (s2).
bool NarrowAngleAtEnd(SPoint s1, SPoint s2, SPoint w, double c);

// Closed test of p against the counter-clockwise triangle a, b, c: points on
// an edge or at a corner are inside.
bool PointInTriangle(SPoint a, SPoint b, SPoint c, SPoint p);

struct CMeshTriangle;

// Fills t with the vertex indices a, b, c, their points and the centroid, and
// puts the vertices in counter-clockwise order (a and c trade places when the
// three points run clockwise; a degenerate triangle keeps its order). The edge
// indices and the owner are left for the caller.
void MakeTriangle(CMeshTriangle& t, int a, SPoint pa, int b, SPoint pb, int c, SPoint pc);

// Squared distance, computed the one way every caller uses.
inline double DistanceSquared(SPoint a, SPoint b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return dx * dx + dy * dy;
}

} // namespace mendora
