/*
 * Answers the plane questions of mesh building: bounds, point in outline or triangle, segment
 * crossings, narrow corners and triangle winding. PointInOutline counts the crossings that
 * CrossingAtHeight finds, while the triangle functions share one cross product, positive when the
 * second vector lies counter-clockwise of the first. The segment and angle tests compare products,
 * so they need no division or square root.
 */
#include "Geometry.h"

#include "MeshRecords.h"

namespace mendora {

namespace {

double Cross(double ux, double uy, double vx, double vy)
{
    return ux * vy - uy * vx;
}

} // namespace

SBounds OutlineBounds(const SPoint* points, int count)
{
    SBounds b{points[0].x, points[0].x, points[0].y, points[0].y};
    for (int i = 1; i < count; ++i) {
        const SPoint& p = points[i];
        if (p.x < b.xmin)
            b.xmin = p.x;
        if (p.x > b.xmax)
            b.xmax = p.x;
        if (p.y < b.ymin)
            b.ymin = p.y;
        if (p.y > b.ymax)
            b.ymax = p.y;
    }
    return b;
}

bool CrossingAtHeight(SPoint p1, SPoint p2, double y, double& x)
{
    if (p1.y > p2.y) {
        const SPoint t = p1;
        p1 = p2;
        p2 = t;
    }
    // With the upper end excluded, a corner where the outline passes on upwards counts once, and a
    // peak or dip counts zero times or twice, which keeps the parity right.
    if (!(p1.y <= y && y < p2.y))
        return false;
    const double rise = p2.y - p1.y;
    if (rise >= 0.001)
        x = p1.x + (p2.x - p1.x) * (y - p1.y) / rise;
    else
        x = (p1.x + p2.x) * 0.5;
    return true;
}

bool PointInOutline(const SPoint* points, int count, SPoint p)
{
    if (count <= 0)
        return false;
    int parity = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        double x = 0.0;
        // A crossing exactly at p.x is not counted: for a square from 0 to 4, a point halfway up
        // the left side is outside and one halfway up the right side is inside.
        if (CrossingAtHeight(points[i], points[j], p.y, x) && x < p.x)
            parity ^= 1;
    }
    return parity == 1;
}

bool SegmentsIntersect(SPoint a1, SPoint a2, SPoint b1, SPoint b2)
{
    const double x1 = a1.x, y1 = a1.y, x2 = a2.x, y2 = a2.y;
    const double x3 = b1.x, y3 = b1.y, x4 = b2.x, y4 = b2.y;
    if (x1 < x3 && x1 < x4 && x2 < x3 && x2 < x4)
        return false;
    if (x1 > x3 && x1 > x4 && x2 > x3 && x2 > x4)
        return false;
    if (y1 < y3 && y1 < y4 && y2 < y3 && y2 < y4)
        return false;
    if (y1 > y3 && y1 > y4 && y2 > y3 && y2 > y4)
        return false;
    // s / d and t / d are the fractions along a and b where the lines meet. For parallel segments
    // d is 0 and only s = t = 0, the collinear case, passes; the box checks above have already
    // dropped collinear segments that lie apart.
    double d = (x2 - x1) * (y3 - y4) - (y2 - y1) * (x3 - x4);
    double s = (y3 - y4) * (x3 - x1) - (x3 - x4) * (y3 - y1);
    double t = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    if (d < 0) {
        d = -d;
        s = -s;
        t = -t;
    }
    return s >= 0 && t >= 0 && s <= d && t <= d;
}

namespace {

bool Narrow(double ux, double uy, double vx, double vy, double c)
{
    const double p = ux * vx + uy * vy;
    // Squaring below would lose the sign and make an obtuse corner look narrow.
    if (p < 0)
        return false;
    // Compares squared cosines: with c = 0.75 (30 degrees), u = (1, 0) and v = (2, 1) give 4 >
    // 3.75, so narrow. A zero-length side gives 0 > 0, not narrow.
    return p * p > (vx * vx + vy * vy) * (ux * ux + uy * uy) * c;
}

} // namespace

bool NarrowAngleAtStart(SPoint s1, SPoint s2, SPoint w, double c)
{
    return Narrow(s2.x - s1.x, s2.y - s1.y, w.x - s1.x, w.y - s1.y, c);
}

bool NarrowAngleAtEnd(SPoint s1, SPoint s2, SPoint w, double c)
{
    return Narrow(s1.x - s2.x, s1.y - s2.y, w.x - s2.x, w.y - s2.y, c);
}

bool PointInTriangle(SPoint a, SPoint b, SPoint c, SPoint p)
{
    return Cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y) >= 0 &&
           Cross(c.x - b.x, c.y - b.y, p.x - b.x, p.y - b.y) >= 0 &&
           Cross(a.x - c.x, a.y - c.y, p.x - c.x, p.y - c.y) >= 0;
}

void MakeTriangle(CMeshTriangle& t, int a, SPoint pa, int b, SPoint pb, int c, SPoint pc)
{
    const double third = 1.0 / 3.0;
    t.centroid = SPoint{(pa.x + pb.x + pc.x) * third, (pa.y + pb.y + pc.y) * third};
    // Index and point must trade places together. PointInTriangle relies on this order, as it
    // rejects the inside of a clockwise triangle.
    if (Cross(pc.x - pb.x, pc.y - pb.y, pa.x - pb.x, pa.y - pb.y) < 0) {
        const int ti = a;
        a = c;
        c = ti;
        const SPoint tp = pa;
        pa = pc;
        pc = tp;
    }
    t.vertex[0] = a;
    t.vertex[1] = b;
    t.vertex[2] = c;
    t.point[0] = pa;
    t.point[1] = pb;
    t.point[2] = pc;
}

} // namespace mendora
