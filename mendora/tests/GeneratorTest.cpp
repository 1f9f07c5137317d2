/*
 * Tests the puzzle generator in two ways: whole seeded puzzles are handed to CheckPuzzle and
 * SameMesh, and small hand-made shapes isolate a single step. Build makes a complete puzzle from a
 * seed through BuildPuzzle. Tests that need another shape, another number of fill attempts or
 * scripted draws call the steps themselves, in the order LoadShape, Create, SeedPieces,
 * GrowPieces, ScatterPieces. The random source is passed from step to step, so an additional draw
 * in one step shifts the draws of the steps after it. A failed Create is a normal result here, and
 * the later steps are still run on what it left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "MeshChecks.h"
#include "PuzzleGenerator.h"

using namespace mendora;
using mendora::test::CheckPuzzle;
using mendora::test::SameMesh;

namespace {

// Hands out a fixed list of draws, then zeros.
class CScriptedRandom final : public IRandomSource {
public:
    // The list is taken by value and moved in, so the source owns its script.
    explicit CScriptedRandom(std::vector<int> draws) : m_draws(std::move(draws)) {}
    // The seed is ignored, so code that seeds its source still receives the script from the first
    // entry.
    void Seed(uint32_t) override {}
    // The position stops at the end of the list, so the zeros handed out after it are not counted
    // by Used().
    int Draw() override { return m_next < m_draws.size() ? m_draws[m_next++] : 0; }
    size_t Used() const { return m_next; }

private:
    std::vector<int> m_draws;
    size_t m_next = 0;
};

// The mesh comes back even when ok is false, because several tests inspect failed puzzles too;
// cause then carries the reason for their messages.
std::unique_ptr<CPuzzleMesh> Build(int32_t seed, bool& ok, std::string& cause,
                                   CPuzzleMesh::EMode mode = CPuzzleMesh::EMode::Indexed)
{
    // One library, built on the first call, serves the later calls as well.
    static const CShapeLibrary shapes;
    auto mesh = std::make_unique<CPuzzleMesh>(mode);
    CLibcRandom random;
    ok = BuildPuzzle(*mesh, shapes, seed, random, cause);
    return mesh;
}

TEST(ShapeLibrary, HeartAndOtherSlots)
{
    CShapeLibrary shapes;
    const CShapeTemplate& heart = shapes.Slot(CShapeLibrary::kHeartSlot);
    // The counts are asserted rather than expected, since the lines below index up to outline
    // point 43 and seed 8.
    ASSERT_EQ(heart.OutlineCount(), 44);
    ASSERT_EQ(heart.SeedCount(), 9);
    // Exact comparison is intended: the coordinates must come through as the same doubles, and a
    // detour through float would already change -33.32.
    EXPECT_EQ(heart.Outline()[23].x, -33.32);
    EXPECT_EQ(heart.Outline()[23].y, 224.21);
    EXPECT_EQ(heart.Outline()[43].x, -35.96);
    EXPECT_EQ(heart.Outline()[43].y, -243.14);
    EXPECT_EQ(heart.Seeds()[8].x, -118.5);
    EXPECT_EQ(shapes.Slot(0).OutlineCount(), 34);
    EXPECT_EQ(shapes.Slot(0).SeedCount(), 3);
    EXPECT_EQ(shapes.Slot(2).OutlineCount(), 68);
    EXPECT_EQ(shapes.Slot(2).SeedCount(), 9);
    for (int slot = 3; slot < CShapeLibrary::kSlotCount; ++slot)
        EXPECT_EQ(shapes.Slot(slot).OutlineCount(), 0);
    // Every outline runs counter-clockwise; the seeds of the two computed shapes
    // lie inside (two of the heart's sit a hair outside its lobes).
    for (int slot = 0; slot < 3; ++slot) {
        const CShapeTemplate& t = shapes.Slot(slot);
        // Sums the cross products of successive points, which gives twice the signed area,
        // positive for counter-clockwise order. The unit square (0,0), (1,0), (1,1), (0,1) gives 0
        // + 1 + 1 + 0 = 2; the same points in reverse give -2. The modulo closes the outline from
        // the last point to the first.
        double area = 0;
        for (int i = 0; i < t.OutlineCount(); ++i) {
            const SPoint a = t.Outline()[i], b = t.Outline()[(i + 1) % t.OutlineCount()];
            area += a.x * b.y - b.x * a.y;
        }
        EXPECT_GT(area, 0) << "slot " << slot;
        for (int s = 0; s < t.SeedCount() && slot != CShapeLibrary::kHeartSlot; ++s)
            EXPECT_TRUE(PointInOutline(t.Outline(), t.OutlineCount(), t.Seeds()[s]))
                << "slot " << slot << " seed " << s;
    }
}

TEST(PuzzleMesh, RingJoinsOutlineNeighbours)
{
    CShapeLibrary shapes;
    auto mesh = std::make_unique<CPuzzleMesh>();
    mesh->LoadShape(shapes.Slot(CShapeLibrary::kHeartSlot));
    CScriptedRandom none({});
    mesh->SetFillAttempts(0);
    std::string cause;
    // The result is dropped on purpose: the ring is checked whether or not the later steps of
    // Create succeed without interior points.
    mesh->Create(none, cause);
    ASSERT_EQ(mesh->OutlineEdgeCount(), 44);
    // Outline edge i runs from vertex i to the next one, and the modulo makes edge 43 run from 43
    // back to 0.
    for (int i = 0; i < 44; ++i) {
        EXPECT_EQ(mesh->Edge(i).a, i);
        EXPECT_EQ(mesh->Edge(i).b, (i + 1) % 44);
        const CMeshVertex& v = mesh->Vertex(i);
        EXPECT_EQ(v.links[0].state, LINK_OUTLINE);
        EXPECT_EQ(v.links[1].state, LINK_OUTLINE);
        EXPECT_EQ(v.links[0].distanceSquared, 0);
    }
    // Link 0 leads to the next outline vertex and link 1 to the previous one. For vertex 0 the
    // previous one is 43, reached over edge 43, which closes the ring.
    EXPECT_EQ(mesh->Vertex(0).links[0].neighbour, 1);
    EXPECT_EQ(mesh->Vertex(0).links[1].neighbour, 43);
    EXPECT_EQ(mesh->Vertex(0).links[1].edge, 43);
}

TEST(PuzzleMesh, NeighbourListsAreNearestFirst)
{
    bool ok = false;
    std::string cause;
    auto mesh = Build(7, ok, cause, CPuzzleMesh::EMode::Plain);
    for (int i = 0; i < mesh->VertexCount(); ++i) {
        const CMeshVertex& v = mesh->Vertex(i);
        // An outline vertex keeps its two ring links in front, with distance 0 whatever their
        // length, so the sorted part starts at index 2. The 13 links are then 2 + 11 for an
        // outline vertex and 13 nearest ones for an interior vertex.
        const int outline = i < mesh->OutlineCount() ? 2 : 0;
        ASSERT_EQ(v.linkCount, 13) << i;
        double farthest = 0;
        for (int k = outline; k < v.linkCount; ++k) {
            ASSERT_GE(v.links[k].distanceSquared, farthest) << i;
            farthest = v.links[k].distanceSquared;
            // A finished build must have decided on each link, so none may still be a candidate.
            ASSERT_NE(v.links[k].state, LINK_CANDIDATE);
        }
        // No vertex left out of the list is nearer than the last one taken.
        for (int j = 0; j < mesh->VertexCount(); ++j) {
            // The vertex counts itself as listed; its distance of 0 to itself would otherwise fail
            // the comparison below.
            bool listed = j == i;
            for (int k = 0; k < v.linkCount; ++k)
                listed = listed || v.links[k].neighbour == j;
            if (!listed) {
                ASSERT_GE(DistanceSquared(v.Point(), mesh->Vertex(j).Point()), farthest) << i << "," << j;
            }
        }
    }
}

TEST(PuzzleMesh, InvariantsOverManySeeds)
{
    int created = 0;
    for (int32_t seed = 1; seed <= 60; ++seed) {
        bool ok = false;
        std::string cause;
        auto mesh = Build(seed * 7919, ok, cause);
        // A success adds 1. The limit after the loop therefore asks for at least 51 of the 60
        // seeds.
        created += ok;
        ASSERT_TRUE(CheckPuzzle(*mesh, ok)) << "seed " << seed * 7919 << " " << cause;
        // Checked for failed seeds as well: the number of pieces does not depend on the mesh being
        // complete.
        EXPECT_EQ(mesh->PieceCount(), 9);
    }
    EXPECT_GT(created, 50); // failures exist but are rare
}

TEST(PuzzleMesh, SparseMeshesKeepTheInvariants)
{
    // Fewer interior points leave long edges and odd corners behind.
    CShapeLibrary shapes;
    for (int slot : {0, 1, 2}) {
        for (int attempts : {0, 30, 300, 3000}) {
            auto mesh = std::make_unique<CPuzzleMesh>();
            CLibcRandom random;
            // The sum differs for each of the twelve combinations, from 0 up to 3002, so no two
            // share a seed.
            random.Seed(static_cast<uint32_t>(attempts + slot));
            mesh->LoadShape(shapes.Slot(slot));
            mesh->SetFillAttempts(attempts);
            std::string cause;
            const bool ok = mesh->Create(random, cause);
            // These steps run even if Create failed; CheckPuzzle then gets ok as false and leaves
            // out the checks that need a complete mesh.
            mesh->SeedPieces();
            mesh->GrowPieces(random);
            mesh->ScatterPieces(random);
            EXPECT_TRUE(CheckPuzzle(*mesh, ok)) << "slot " << slot << " attempts " << attempts << " " << cause;
        }
    }
}

TEST(PuzzleMesh, SameSeedSamePuzzle)
{
    bool ok1 = false, ok2 = false;
    std::string c1, c2;
    auto first = Build(1234567, ok1, c1);
    // The C library keeps one generator state for the whole process, so this call would show in
    // the second puzzle if Build did not seed again.
    std::srand(99); // whatever happened to the generator in between
    auto second = Build(1234567, ok2, c2);
    EXPECT_EQ(ok1, ok2);
    EXPECT_TRUE(SameMesh(*first, *second));
    EXPECT_EQ(DescribePuzzle(*first), DescribePuzzle(*second));
    bool ok3 = false;
    auto other = Build(1234568, ok3, c2);
    EXPECT_NE(DescribePuzzle(*first), DescribePuzzle(*other));
}

TEST(PuzzleMesh, PinnedSeed)
{
    // Seed 1 with the C library's generator: any change in the order of the
    // draws or in a step's rules changes these figures.
    bool ok = false;
    std::string cause;
    auto mesh = Build(1, ok, cause);
    ASSERT_TRUE(ok) << cause;
    // The three counts fit together: with 44 outline points, a full triangulation of 116 points
    // has 2 * 116 - 2 - 44 = 186 triangles and 3 * 116 - 3 - 44 = 301 edges. If only some of them
    // change, look at the triangulation before updating the figures.
    EXPECT_EQ(mesh->VertexCount(), 116);
    EXPECT_EQ(mesh->EdgeCount(), 301);
    EXPECT_EQ(mesh->TriangleCount(), 186);
    EXPECT_EQ(mesh->Vertex(114).x, -6);
    EXPECT_EQ(mesh->Vertex(114).y, -167);
    EXPECT_EQ(mesh->Piece(0).dx, 105);
    EXPECT_EQ(mesh->Piece(0).dy, -107);
    EXPECT_EQ(mesh->Piece(8).triangleCount, 19);
    EXPECT_EQ(mesh->Piece(8).triangles[0], 40);
}

TEST(PuzzleMesh, ScatterRanges)
{
    // The offsets follow draw % 400 - 200 for x and draw % 300 - 150 for y. A draw of 399 gives
    // 199 and 400 wraps to -200; 32767 leaves 367 and 67, hence 167 and -83.
    struct Case {
        int drawX, drawY, dx, dy;
    } cases[] = {{0, 0, -200, -150}, {399, 299, 199, 149}, {400, 300, -200, -150}, {32767, 32767, 167, -83}};
    for (const Case& c : cases) {
        CPuzzleMesh mesh;
        CShapeTemplate shape;
        // A single seed point is enough to get one piece; scattering needs neither an outline nor
        // a call to Create.
        shape.AddSeed(0, 0);
        mesh.LoadShape(shape);
        mesh.SeedPieces();
        CScriptedRandom random({c.drawX, c.drawY});
        mesh.ScatterPieces(random);
        EXPECT_EQ(mesh.Piece(0).dx, c.dx);
        EXPECT_EQ(mesh.Piece(0).dy, c.dy);
        // Both scripted draws must be used up, x before y.
        EXPECT_EQ(random.Used(), 2u);
    }
}

TEST(PuzzleMesh, BringToFront)
{
    // Position 0 is the front. Raising piece 4 moves 0 to 3 back by one place, while 5 to 8 stay
    // where they are.
    struct Case {
        int pieces, raised;
        std::vector<int> order;
    } cases[] = {
        {9, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},  {9, 4, {4, 0, 1, 2, 3, 5, 6, 7, 8}},
        {9, 8, {8, 0, 1, 2, 3, 4, 5, 6, 7}},  {9, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, // not among the pieces: unchanged
        {9, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        CPuzzleMesh mesh;
        CShapeTemplate shape;
        for (int s = 0; s < c.pieces; ++s)
            shape.AddSeed(s, 0);
        mesh.LoadShape(shape);
        mesh.SeedPieces();
        mesh.BringToFront(c.raised);
        for (int q = 0; q < c.pieces; ++q)
            EXPECT_EQ(mesh.PieceAt(q), c.order[q]) << "raised " << c.raised;
    }
    // Raising twice shows that the argument is a piece number and not a position: 0,1,2 becomes
    // 2,0,1 and then 1,2,0. Taken as a position, the second call would have raised piece 0.
    CPuzzleMesh mesh;
    CShapeTemplate shape;
    for (int s = 0; s < 3; ++s)
        shape.AddSeed(s, 0);
    mesh.LoadShape(shape);
    mesh.SeedPieces();
    mesh.BringToFront(2);
    mesh.BringToFront(1);
    EXPECT_EQ(mesh.PieceAt(0), 1);
    EXPECT_EQ(mesh.PieceAt(1), 2);
    EXPECT_EQ(mesh.PieceAt(2), 0);
}

TEST(PuzzleMesh, TooManyPointsFailsAndLeavesEmptyPieces)
{
    // A square far larger than the heart holds more than 400 points.
    CShapeTemplate square;
    // The sides are 1400 long, so even a plain grid with a spacing of 40 would hold 36 * 36 = 1296
    // points, far above the limit. The corners are given counter-clockwise, like the library's
    // outlines.
    for (SPoint p : {SPoint{-700, -700}, SPoint{700, -700}, SPoint{700, 700}, SPoint{-700, 700}})
        square.AddOutlinePoint(p.x, p.y);
    square.AddSeed(0, 0);
    square.AddSeed(100, 100);
    auto mesh = std::make_unique<CPuzzleMesh>();
    CLibcRandom random;
    random.Seed(5);
    mesh->LoadShape(square);
    std::string cause;
    EXPECT_FALSE(mesh->Create(random, cause));
    EXPECT_EQ(cause, "FIP failed");
    // Filling stops exactly at the capacity, with the four corners included in the count.
    EXPECT_EQ(mesh->VertexCount(), kMaxVertices);
    // The remaining steps must cope with the failed mesh: there is still one piece per seed point,
    // but none of them holds a triangle.
    mesh->SeedPieces();
    mesh->GrowPieces(random);
    mesh->ScatterPieces(random);
    EXPECT_EQ(mesh->PieceCount(), 2);
    EXPECT_EQ(mesh->Piece(0).triangleCount, 0);
    EXPECT_EQ(mesh->Piece(1).triangleCount, 0);
}

TEST(FailureMessage, ExactBytes)
{
    // The line breaks are a line feed followed by a carriage return, in that order, and two spaces
    // stand before the first one.
    EXPECT_EQ(
        FailureMessage("TD failed after EI(15)", 1765000000),
        std::string("Puzzle creation failed.  Please try again.  \n\rCause=TD failed after EI(15)\n\rSeed=1765000000"));
    // The characters are appended one by one to spell out the byte order. The std::string has to
    // come first, since adding two plain characters would be integer arithmetic.
    EXPECT_EQ(FailureMessage("FIP failed", -42), std::string("Puzzle creation failed.  Please try again.  ") + '\n' +
                                                     '\r' + "Cause=FIP failed" + '\n' + '\r' + "Seed=-42");
    // The smallest seed has no positive counterpart in 32 bits, so it tests that the sign and
    // digits are printed without negating the value.
    EXPECT_EQ(FailureMessage("EI15 failed", INT32_MIN),
              "Puzzle creation failed.  Please try again.  \n\rCause=EI15 failed\n\rSeed=-2147483648");
}

} // namespace
