#include <gtest/gtest.h>

#include <cmath>

#include "Geometry.h"
#include "MeshRecords.h"
#include "ShapeLibrary.h"

using namespace mendora;

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(OutlineBounds, HeartBox)
{
    CShapeLibrary shapes;
    const CShapeTemplate& heart = shapes.Slot(CShapeLibrary::kHeartSlot);
    const SBounds b = OutlineBounds(heart.Outline(), heart.OutlineCount());
    EXPECT_EQ(b.xmin, -299.73);
    EXPECT_EQ(b.xmax, 299.73);
    EXPECT_EQ(b.ymin, -268.1);
    EXPECT_EQ(b.ymax, 268.1);
    const SPoint one[] = {{3, -4}};
    const SBounds single = OutlineBounds(one, 1);
    EXPECT_EQ(single.xmin, 3);
    EXPECT_EQ(single.xmax, 3);
    EXPECT_EQ(single.ymin, -4);
    EXPECT_EQ(single.ymax, -4);
}

TEST(CrossingAtHeight, ClosedBelowOpenAbove)
{
    struct Case {
        SPoint p1, p2;
        double y;
        bool crosses;
        double x;
    } cases[] = {
        {{0, 0}, {10, 10}, 5, true, 5},     {{10, 10}, {0, 0}, 5, true, 5}, // endpoints are ordered first
        {{0, 0}, {10, 10}, 0, true, 0},                                     // lower end belongs to the edge
        {{0, 0}, {10, 10}, 10, false, 0},                                   // upper end does not
        {{0, 0}, {10, 10}, -1, false, 0},   {{0, 5}, {10, 5}, 5, false, 0}, // horizontal edges never cross
        {{0, 5}, {10, 5.0005}, 5, true, 5},                                 // almost flat: the midpoint
        {{0, 0}, {10, 0.001}, 0, true, 0}, // a rise of exactly 0.001 is still interpolated
        {{2, -3}, {2, 7}, 4, true, 2},
    };
    for (const Case& c : cases) {
        double x = -99;
        EXPECT_EQ(CrossingAtHeight(c.p1, c.p2, c.y, x), c.crosses) << c.p1.x << "," << c.p1.y << " y=" << c.y;
        if (c.crosses) {
            EXPECT_DOUBLE_EQ(x, c.x);
        }
    }
}

TEST(PointInOutline, VertexHeightsAndBorders)
{
    // A diamond: bottom (local lowest), right, top (local highest), left.
    const SPoint diamond[] = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
    // A square with horizontal top and bottom edges.
    const SPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        const SPoint* outline;
        SPoint p;
        bool inside;
    } cases[] = {
        {diamond, {5, 0}, true}, // level with the side vertices: each counted once
        {diamond, {15, 0}, false},   {diamond, {-15, 0}, false},
        {diamond, {5, -10}, false},                             // level with the lowest point: both edges cross
        {diamond, {-5, -10}, false}, {diamond, {5, 10}, false}, // level with the highest point: neither crosses
        {diamond, {0, 0}, true},     {square, {5, 0}, true},    // bottom edge: closed below
        {square, {5, 10}, false},                               // top edge: open above
        {square, {5, 5}, true},      {square, {0, 5}, false},   // on the left edge: the crossing is not left of it
        {square, {10, 5}, true},                                // on the right edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInOutline(c.outline, 4, c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(PointInOutline(square, 0, SPoint{5, 5}));
}

TEST(PointInOutline, Heart)
{
    CShapeLibrary shapes;
    const CShapeTemplate& heart = shapes.Slot(CShapeLibrary::kHeartSlot);
    struct Case {
        SPoint p;
        bool inside;
    } cases[] = {
        {{0, 0}, true},     {{0, 230}, false}, // the notch between the lobes
        {{150, 200}, true}, {{-150, 200}, true}, {{290, -100}, false}, {{0, -260}, true}, {{0, -270}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInOutline(heart.Outline(), heart.OutlineCount(), c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(SegmentsIntersect, TouchingCountsParallelDoesNot)
{
    struct Case {
        const char* what;
        SPoint a1, a2, b1, b2;
        bool hit;
    } cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"shared endpoint", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true},
        {"end on interior", {5, -5}, {5, 0}, {0, 0}, {10, 0}, true},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true},
        {"collinear, one inside other", {2, 2}, {4, 4}, {0, 0}, {10, 10}, true},
        {"collinear apart", {0, 0}, {4, 0}, {6, 0}, {10, 0}, false},
        {"collinear diagonal apart", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        {"near miss", {0, 0}, {10, 0}, {5, 0.001}, {5, 10}, false},
        {"boxes overlap, no touch", {0, 0}, {10, 10}, {6, 4}, {10, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentsIntersect(c.a1, c.a2, c.b1, c.b2), c.hit) << c.what;
        EXPECT_EQ(SegmentsIntersect(c.b1, c.b2, c.a1, c.a2), c.hit) << c.what << " (swapped)";
    }
}

TEST(NarrowAngle, FifteenDegreeLimit)
{
    const double c = 0.933012;
    struct Case {
        double degrees;
        bool narrow;
    } cases[] = {{0, true},   {10, true},  {15, true},   {15.001, false},
                 {30, false}, {89, false}, {120, false}, {180, false}};
    const SPoint start{10, 20}, end{110, 20};
    for (const Case& k : cases) {
        for (double sign : {1.0, -1.0}) {
            const double a = sign * k.degrees * kPi / 180;
            const SPoint fromStart{start.x + 50 * std::cos(a), start.y + 50 * std::sin(a)};
            EXPECT_EQ(NarrowAngleAtStart(start, end, fromStart, c), k.narrow) << k.degrees << " at start";
            // At the end the corner is measured against the segment pointing back.
            const SPoint fromEnd{end.x - 70 * std::cos(a), end.y - 70 * std::sin(a)};
            EXPECT_EQ(NarrowAngleAtEnd(start, end, fromEnd, c), k.narrow) << k.degrees << " at end";
        }
    }
}

TEST(MakeTriangle, ClockwiseBecomesCounterClockwise)
{
    CMeshTriangle t;
    MakeTriangle(t, 7, SPoint{0, 0}, 8, SPoint{0, 30}, 9, SPoint{30, 0}); // clockwise
    EXPECT_EQ(t.vertex[0], 9);
    EXPECT_EQ(t.vertex[1], 8);
    EXPECT_EQ(t.vertex[2], 7);
    EXPECT_EQ(t.point[0].x, 30);
    EXPECT_EQ(t.point[2].x, 0);
    EXPECT_DOUBLE_EQ(t.centroid.x, 10);
    EXPECT_DOUBLE_EQ(t.centroid.y, 10);

    CMeshTriangle ccw;
    MakeTriangle(ccw, 1, SPoint{0, 0}, 2, SPoint{30, 0}, 3, SPoint{0, 30});
    EXPECT_EQ(ccw.vertex[0], 1);
    EXPECT_EQ(ccw.vertex[2], 3);

    CMeshTriangle flat; // degenerate: order kept
    MakeTriangle(flat, 4, SPoint{0, 0}, 5, SPoint{10, 10}, 6, SPoint{20, 20});
    EXPECT_EQ(flat.vertex[0], 4);
    EXPECT_EQ(flat.vertex[2], 6);

    struct Case {
        SPoint p;
        bool inside;
    } cases[] = {
        {{5, 5}, true},  {{0, 0}, true},  {{30, 0}, true},  {{15, 15}, true}, // interior, corners, hypotenuse
        {{15, 0}, true}, {{0, 15}, true}, {{-1, 5}, false}, {{16, 15}, false}, {{5, -0.01}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PointInTriangle(t.point[0], t.point[1], t.point[2], c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_EQ(PointInTriangle(ccw.point[0], ccw.point[1], ccw.point[2], c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // Clockwise order itself is not accepted: the test relies on the orientation.
    EXPECT_FALSE(PointInTriangle(SPoint{0, 0}, SPoint{0, 30}, SPoint{30, 0}, SPoint{5, 5}));
}

} // namespace
