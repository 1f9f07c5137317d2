// The shapes a player may choose, the board rules (canvas, snapping, home
// pieces at the back, the finish) and the two record files.
#include <gtest/gtest.h>

#include <memory>

#include "MeshChecks.h"
#include "PuzzleBoard.h"
#include "PuzzleGenerator.h"
#include "PuzzleRecords.h"
#include "SeedLayout.h"

using namespace mendora;

namespace {

// The heart and the wheel have 9 seeds of their own, so for them 9 takes the path that keeps a
// shape's seeds. The ellipse has 3, so all its counts are laid out anew.
constexpr int kPieceChoices[] = {4, 6, 9, 12, 16, 20};

// --- shapes and piece counts ---------------------------------------------------

class ShapeChoice : public ::testing::TestWithParam<int> {};

TEST_P(ShapeChoice, EveryPieceCountMakesAGoodPuzzle)
{
    const CShapeLibrary shapes;
    const CShapeTemplate& shape = shapes.Slot(GetParam());
    // One mesh serves all builds of a shape, so each build also has to cope with what the puzzle
    // before it left behind.
    auto mesh = std::make_unique<CPuzzleMesh>();
    CLibcRandom random;
    for (int count : kPieceChoices) {
        CShapeTemplate t, again;
        ASSERT_TRUE(WithSeedCount(shape, count, t));
        // A second run on the same input. The seeds are compared below without a tolerance,
        // because the layout depends on the outline and the count alone.
        ASSERT_TRUE(WithSeedCount(shape, count, again));
        ASSERT_EQ(t.SeedCount(), count);
        ASSERT_EQ(t.OutlineCount(), shape.OutlineCount());
        for (int s = 0; s < count; ++s) {
            // Laid-out seeds lie inside (two of the heart's own sit a hair outside).
            if (count != shape.SeedCount()) {
                EXPECT_TRUE(PointInOutline(t.Outline(), t.OutlineCount(), t.Seeds()[s])) << count << " seed " << s;
            }
            EXPECT_EQ(t.Seeds()[s].x, again.Seeds()[s].x);
            EXPECT_EQ(t.Seeds()[s].y, again.Seeds()[s].y);
        }
        // A handful of puzzles each: made without failure, every piece of a
        // fair size, every triangle in a piece.
        for (int32_t seed = 1765000000; seed < 1765000004; ++seed) {
            std::string cause;
            const bool ok = BuildPuzzle(*mesh, t, seed, random, cause);
            ASSERT_TRUE(ok) << count << " pieces, seed " << seed << ": " << cause;
            ASSERT_TRUE(test::CheckPuzzle(*mesh, ok));
            // smallest starts at the top of the range and largest at the bottom, so that the
            // pieces decide both.
            int smallest = kMaxPieceTriangles, largest = 0, owned = 0;
            for (int p = 0; p < mesh->PieceCount(); ++p) {
                smallest = std::min(smallest, mesh->Piece(p).triangleCount);
                largest = std::max(largest, mesh->Piece(p).triangleCount);
                owned += mesh->Piece(p).triangleCount;
            }
            // A triangle left out of the pieces, or counted in two of them, would make the sum
            // differ from the mesh's total.
            EXPECT_EQ(owned, mesh->TriangleCount());
            EXPECT_GE(smallest, 3) << count << " pieces, seed " << seed;
            // Fair means at most four to one: beside a smallest piece of 10 triangles the largest
            // may have 40.
            EXPECT_LE(largest, 4 * smallest) << count << " pieces, seed " << seed;
        }
    }
}

// The parameter is a slot number. Only the filled slots are listed, since WithSeedCount refuses a
// slot without an outline.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeChoice,
                         ::testing::Values(CShapeLibrary::kHeartSlot, CShapeLibrary::kEllipseSlot,
                                           CShapeLibrary::kWheelSlot));

TEST(SeedLayout, OwnSeedsKeptAndCountsOutOfRangeRefused)
{
    const CShapeLibrary shapes;
    const CShapeTemplate& heart = shapes.Slot(CShapeLibrary::kHeartSlot);
    CShapeTemplate t;
    // 9 is the heart's own count, so the seeds must come back exactly as they are in the library.
    ASSERT_TRUE(WithSeedCount(heart, 9, t));
    for (int s = 0; s < 9; ++s) {
        EXPECT_EQ(t.Seeds()[s].x, heart.Seeds()[s].x);
        EXPECT_EQ(t.Seeds()[s].y, heart.Seeds()[s].y);
    }
    // The heart's own puzzle is untouched by the choice.
    auto a = std::make_unique<CPuzzleMesh>(), b = std::make_unique<CPuzzleMesh>();
    CLibcRandom random;
    std::string cause;
    // The form given the library and the form given the copied heart must build the same puzzle
    // from one seed.
    BuildPuzzle(*a, shapes, 77, random, cause);
    BuildPuzzle(*b, t, 77, random, cause);
    EXPECT_EQ(DescribePuzzle(*a), DescribePuzzle(*b));
    // 0 and kMaxSeeds + 1 lie just outside the accepted range on either side.
    for (int count : {0, -1, kMaxSeeds + 1})
        EXPECT_FALSE(WithSeedCount(heart, count, t)) << count;
    EXPECT_FALSE(WithSeedCount(shapes.Slot(5), 4, t)); // an empty slot
}

TEST(ShapeLibrary, NamesOfTheOfferedShapes)
{
    EXPECT_EQ(CShapeLibrary::SlotOfName("heart"), CShapeLibrary::kHeartSlot);
    EXPECT_EQ(CShapeLibrary::SlotOfName("ellipse"), CShapeLibrary::kEllipseSlot);
    EXPECT_EQ(CShapeLibrary::SlotOfName("wheel"), CShapeLibrary::kWheelSlot);
    // A name has to match whole and in its case: "hear" and "hearts" are refused just like
    // "Heart".
    for (const char* name : {"", "Heart", "hear", "hearts", "star"})
        EXPECT_EQ(CShapeLibrary::SlotOfName(name), -1);
    EXPECT_EQ(CShapeLibrary::NameOfSlot(4), nullptr);
}

// --- the board ---------------------------------------------------------------

// Every piece of every shape and piece count lies wholly on the canvas after
// the fit, margin included, and a piece that was on it already keeps its place.
TEST(PuzzleBoard, ScatteredPiecesStayOnTheCanvas)
{
    const CShapeLibrary shapes;
    const SCanvas canvas;
    auto mesh = std::make_unique<CPuzzleMesh>();
    CLibcRandom random;
    int moved = 0, kept = 0;
    // Three shapes, three counts and 15 seeds make 405 puzzles.
    for (int slot : {CShapeLibrary::kHeartSlot, CShapeLibrary::kEllipseSlot, CShapeLibrary::kWheelSlot}) {
        for (int count : {4, 9, 20}) {
            CShapeTemplate t;
            ASSERT_TRUE(WithSeedCount(shapes.Slot(slot), count, t));
            for (int32_t seed = 1; seed <= 15; ++seed) {
                std::string cause;
                BuildPuzzle(*mesh, t, seed * 104729, random, cause);
                // KeepPiecesOnCanvas changes the offsets in place, so the scattered ones are saved
                // before the call.
                int scattered[kMaxPieces][2];
                for (int p = 0; p < mesh->PieceCount(); ++p) {
                    scattered[p][0] = mesh->Piece(p).dx;
                    scattered[p][1] = mesh->Piece(p).dy;
                }
                KeepPiecesOnCanvas(*mesh, canvas);
                for (int p = 0; p < mesh->PieceCount(); ++p) {
                    const SPixelBox home = PieceHomeBox(*mesh, p, canvas);
                    const CPuzzlePiece& pc = mesh->Piece(p);
                    ASSERT_FALSE(home.Empty());
                    // The home box is the piece at offset 0, so adding an offset gives its place
                    // on the canvas. Columns run to width - 1, which puts the last one allowed at
                    // width - 1 - margin. This applies the limits asserted below to the offsets
                    // from before the fit.
                    const bool wasOn = home.left + scattered[p][0] >= canvas.margin &&
                                       home.right + scattered[p][0] <= canvas.width - 1 - canvas.margin &&
                                       home.top + scattered[p][1] >= canvas.margin &&
                                       home.bottom + scattered[p][1] <= canvas.height - 1 - canvas.margin;
                    ASSERT_GE(home.left + pc.dx, canvas.margin)
                        << slot << "/" << count << " seed " << seed << " piece " << p;
                    ASSERT_LE(home.right + pc.dx, canvas.width - 1 - canvas.margin);
                    ASSERT_GE(home.top + pc.dy, canvas.margin);
                    ASSERT_LE(home.bottom + pc.dy, canvas.height - 1 - canvas.margin);
                    if (wasOn) {
                        ++kept;
                        EXPECT_EQ(pc.dx, scattered[p][0]);
                        EXPECT_EQ(pc.dy, scattered[p][1]);
                    } else {
                        ++moved;
                    }
                }
            }
        }
    }
    // Both counters must have risen, or one of the two branches above was never tried.
    EXPECT_GT(moved, 0);
    EXPECT_GT(kept, 0);
}

TEST(PuzzleBoard, OffsetRangesAndClamping)
{
    // Width 100, height 80 and margin 4 leave columns 4 to 95 and rows 4 to 75 for a piece.
    const SCanvas canvas{100, 80, 50, 40, 4};
    // Across and down are clamped apart from each other. The second case changes dx only; the
    // fourth moves its middle across from column 60 to 50, but down it just shifts by 4 to the
    // margin.
    struct Case {
        SPixelBox home;
        int dx, dy, wantDx, wantDy;
    } cases[] = {
        {{40, 30, 60, 50}, 0, 0, 0, 0},       // home is on the canvas
        {{40, 30, 60, 50}, -100, 5, -36, 5},  // left edge: 40 - 36 = margin
        {{40, 30, 60, 50}, 100, 100, 35, 25}, // right and bottom: 60 + 35 = 95 = 99 - margin
        {{0, 0, 120, 10}, 7, 0, -10, 4},      // wider than the canvas: centred across
    };
    for (const Case& c : cases) {
        int dx = c.dx, dy = c.dy;
        ClampOffset(OffsetsOnCanvas(c.home, canvas), dx, dy);
        EXPECT_EQ(dx, c.wantDx) << c.home.left << " " << c.dx;
        EXPECT_EQ(dy, c.wantDy) << c.home.left << " " << c.dy;
    }
    // Offsets far off the canvas, so that any clamping would show.
    int dx = 12345, dy = -999;
    ClampOffset(OffsetsOnCanvas(SPixelBox{}, canvas), dx, dy); // an empty piece goes anywhere
    EXPECT_EQ(dx, 12345);
    EXPECT_EQ(dy, -999);
}

TEST(PuzzleBoard, SnapDistance)
{
    // The distance is measured straight, and 15 itself still snaps: 9 and 12 give 81 + 144 = 225 =
    // 15 * 15, while -11 and 11 give 242. The squares of the last case add up to 20000000000, more
    // than 32 bits hold.
    struct Case {
        int dx, dy;
        bool snaps;
    } cases[] = {{0, 0, true},     {15, 0, true},  {0, -15, true},         {9, 12, true},
                 {-11, 11, false}, {16, 0, false}, {100000, 100000, false}};
    for (const Case& c : cases)
        EXPECT_EQ(WithinSnapDistance(c.dx, c.dy, 15), c.snaps) << c.dx << "," << c.dy;
}

TEST(PuzzleBoard, HomePiecesSinkAndTheFinish)
{
    const CShapeLibrary shapes;
    auto mesh = std::make_unique<CPuzzleMesh>();
    CLibcRandom random;
    std::string cause;
    ASSERT_TRUE(BuildPuzzle(*mesh, shapes, 1, random, cause));
    // Holds only if seed 1 leaves at least one piece away from its home.
    EXPECT_FALSE(AllPiecesHome(*mesh));
    // Pieces 2 and 5 go home: they move behind the seven loose ones, which keep
    // their order.
    mesh->SetOffset(2, 0, 0);
    mesh->SetOffset(5, 0, 0);
    SinkHomePieces(*mesh);
    // Front first, from a starting order of 0 to 8. Pieces 2 and 5 keep their order between
    // themselves too.
    const int want[9] = {0, 1, 3, 4, 6, 7, 8, 2, 5};
    for (int q = 0; q < 9; ++q)
        EXPECT_EQ(mesh->PieceAt(q), want[q]) << q;
    // The order is now 1 3 4 6 7 8 2 5 0.
    mesh->SendToBack(0);
    EXPECT_EQ(mesh->PieceAt(8), 0);
    EXPECT_EQ(mesh->PieceAt(0), 1);
    mesh->SendToBack(17); // not a piece of this puzzle
    EXPECT_EQ(mesh->PieceAt(8), 0);
    for (int p = 0; p < 9; ++p) {
        // At p = 8 the other eight pieces are home already, so a single loose piece must be enough
        // to deny the finish.
        EXPECT_FALSE(AllPiecesHome(*mesh)) << p;
        mesh->SetOffset(p, 0, 0);
    }
    EXPECT_TRUE(AllPiecesHome(*mesh));
    mesh->Reset();
    EXPECT_FALSE(AllPiecesHome(*mesh)); // no puzzle is not a finished one
}

TEST(PuzzleMesh, SetOrderTakesOnlyAPermutation)
{
    const CShapeLibrary shapes;
    auto mesh = std::make_unique<CPuzzleMesh>();
    CLibcRandom random;
    std::string cause;
    BuildPuzzle(*mesh, shapes, 1, random, cause);
    const int good[9] = {8, 7, 6, 5, 4, 3, 2, 1, 0};
    // This one repeats 1 and lacks 0; the next holds 9, one past the last piece. The good order is
    // also offered with a length of 8, which must fail on the length alone.
    const int twice[9] = {8, 7, 6, 5, 4, 3, 2, 1, 1};
    const int outside[9] = {9, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_FALSE(mesh->SetOrder(twice, 9));
    EXPECT_FALSE(mesh->SetOrder(outside, 9));
    EXPECT_FALSE(mesh->SetOrder(good, 8));
    // The refused orders begin with 8 or 9, so piece 0 in front shows that none of them was
    // applied, not even in part.
    EXPECT_EQ(mesh->PieceAt(0), 0);
    EXPECT_TRUE(mesh->SetOrder(good, 9));
    EXPECT_EQ(mesh->PieceAt(0), 8);
}

// --- records -----------------------------------------------------------------

SPuzzleProgress SampleProgress()
{
    // The offsets cover positive, zero and negative values, and the order differs from 0 1 2, so
    // pieces written in plain sequence would be noticed.
    SPuzzleProgress p;
    p.shape = "wheel";
    p.pieces = 3;
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would
    // apply only after the literal is read.
    p.seed = -2147483647 - 1;
    p.elapsedMs = 93120;
    p.moves = 24;
    p.piece[0] = {105, -107, 22};
    p.piece[1] = {0, 0, 40};
    p.piece[2] = {-200, 149, 7};
    p.order[0] = 2;
    p.order[1] = 0;
    p.order[2] = 1;
    return p;
}

// SampleProgress as text, 7 + 3 = 10 lines. The damaged cases below search it for pieces of text,
// so a change here has to be made there too.
const char* const kSampleText = "mendora-progress 1\nshape wheel\npieces 3\nseed -2147483648\nelapsed 93120\nmoves 24\n"
                                "piece 105 -107 22\npiece 0 0 40\npiece -200 149 7\norder 2 0 1\n";

TEST(Records, ProgressRoundTrip)
{
    const std::string text = FormatProgress(SampleProgress());
    // Comparing with fixed text pins the format itself; a round trip alone would still pass if
    // writer and parser changed together.
    EXPECT_EQ(text, kSampleText);
    SPuzzleProgress back;
    std::string problem;
    ASSERT_TRUE(ParseProgress(text, back, problem)) << problem;
    // Formatting the result again compares all the written fields at once.
    EXPECT_EQ(FormatProgress(back), text);
    EXPECT_EQ(back.seed, INT32_MIN);
    EXPECT_EQ(back.order[0], 2);
}

TEST(Records, DamagedProgressRefused)
{
    const std::string good = kSampleText;
    // Changes the first match only, so the "\r\n" case alters just the end of the header line. The
    // text looked for must occur in good: otherwise find gives npos and replace throws.
    const auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Several cases sit one step outside a limit: the seed is one below INT32_MIN, and 100001 is
    // one above kMaxRecordedOffset. The doubled space and the trailing space each add an empty
    // field. The last text gives its length, 18 characters and a zero byte, because a bare literal
    // would end before that byte.
    const std::string cases[] = {
        "",
        good.substr(0, good.size() - 1),     // last line cut short
        good.substr(0, good.size() / 2),     // half a file
        replace("progress 1", "progress 2"), // another version
        replace("wheel", "star"),            // unknown shape
        replace("pieces 3", "pieces 4"),     // more pieces than lines
        replace("pieces 3", "pieces 0"),
        replace("seed -2147483648", "seed -2147483649"),
        replace("elapsed 93120", "elapsed -1"),
        replace("elapsed 93120", "elapsed 1e5"),
        replace("moves 24", "moves +24"),
        replace("moves 24", "moves 024"),
        replace("piece 0 0 40", "piece -0 0 40"),
        replace("piece 0 0 40", "piece 0 0 201"),
        replace("piece 0 0 40", "piece 0 0"),
        replace("piece 0 0 40", "piece 0  0 40"),
        replace("piece 105", "piece 100001"),
        replace("order 2 0 1", "order 2 0 0"),
        replace("order 2 0 1", "order 2 0 3"),
        replace("order 2 0 1", "order 2 0"),
        replace("order 2 0 1", "order 2 0 1 "),
        good + "extra\n",
        replace("\n", "\r\n"),
        std::string("mendora-progress 1\0", 19),
    };
    for (const std::string& text : cases) {
        SPuzzleProgress out = SampleProgress();
        // The sample text says 24 moves, so 777 can survive only if the parser leaves out alone.
        out.moves = 777;
        std::string problem;
        EXPECT_FALSE(ParseProgress(text, out, problem)) << text;
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(out.moves, 777); // untouched
    }
}

TEST(Records, BestTimes)
{
    CBestTimes times;
    EXPECT_TRUE(times.Offer({"heart", 9, 93000, 20}));
    EXPECT_FALSE(times.Offer({"heart", 9, 93000, 12})); // a tie is not better
    // Faster but with more moves, 30 against 20: the time alone decides.
    EXPECT_TRUE(times.Offer({"heart", 9, 80000, 30}));
    // Another count or another shape makes a new pair, so this offer and the next are each the
    // first of their kind.
    EXPECT_TRUE(times.Offer({"heart", 12, 120000, 30}));
    EXPECT_TRUE(times.Offer({"wheel", 9, 150000, 40}));
    ASSERT_NE(times.Find("heart", 9), nullptr);
    EXPECT_EQ(times.Find("heart", 9)->ms, 80000);
    EXPECT_EQ(times.Find("heart", 9)->moves, 30);
    EXPECT_EQ(times.Find("ellipse", 9), nullptr);
    const std::string text = FormatBestTimes(times);
    // The 9-piece heart stays first although its time was replaced, because Offer overwrites the
    // entry in place.
    EXPECT_EQ(text, "mendora-best-times 1\nheart 9 80000 30\nheart 12 120000 30\nwheel 9 150000 40\n");
    CBestTimes back;
    std::string problem;
    ASSERT_TRUE(ParseBestTimes(text, back, problem)) << problem;
    EXPECT_EQ(FormatBestTimes(back), text);
    // A header alone is a valid record without times. back still holds three entries from the
    // parse before, and they must be gone afterwards.
    ASSERT_TRUE(ParseBestTimes("mendora-best-times 1\n", back, problem));
    EXPECT_TRUE(back.Entries().empty());
    // Among these are a header without its line feed, a line lacking the moves and a piece count
    // out of range. The repeated heart is refused although its second time is faster, since the
    // parser does not merge entries.
    for (const char* bad :
         {"", "mendora-best-times 1", "mendora-best-times 1\nheart 9 80000\n",
          "mendora-best-times 1\nheart 21 80000 3\n", "mendora-best-times 1\nstar 9 80000 3\n",
          "mendora-best-times 1\nheart 9 80000 3\nheart 9 70000 3\n", "mendora-best-times 1\nheart 9 -5 3\n"}) {
        EXPECT_FALSE(ParseBestTimes(bad, back, problem)) << bad;
    }
}

} // namespace
