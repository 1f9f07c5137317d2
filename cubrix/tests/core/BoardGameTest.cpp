// The board: merging, reach, targets, firing, scores, queue and motion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "TestSupport.h"
#include "cubrix/BoardGame.h"
#include "cubrix/LevelFile.h"

namespace cubrix {
namespace {

using test::RecordingParticles;
using test::RecordingSound;

constexpr BoxColour R = BoxColour::Red, G = BoxColour::Green, B = BoxColour::Blue;
constexpr BoxColour Y = BoxColour::Yellow, M = BoxColour::Magenta, C = BoxColour::Cyan;

// Tests stage cells directly, then call single board steps or drive whole frames through frame()
// and settle(). GoogleTest builds a fresh fixture for each test, so nothing carries over between
// tests; within a test, resetBoard() separates the cases.
class BoardTest : public ::testing::Test {
protected:
    // Writes the cell without placeBox(), so the queue and the placement count stay untouched.
    // Lift 0 matters: findSquares() passes over a raised single.
    void single(int x, int y, BoxColour c)
    {
        Cell& cell = board.stageCell(x, y);
        cell.state = CellState::Single;
        cell.phase = CellPhase::Resting;
        cell.colour = c;
        cell.lift = 0;
    }
    // Four singles, in the order anchor (x, y), (x+1, y), (x+1, y+1), (x, y+1).
    void square(int x, int y, BoxColour a, BoxColour b, BoxColour c, BoxColour d)
    {
        single(x, y, a);
        single(x + 1, y, b);
        single(x + 1, y + 1, c);
        single(x, y + 1, d);
    }
    // A settled large box made by combining a square in place.
    void largeBox(int x, int y, BoxColour a, BoxColour b, BoxColour c, BoxColour d)
    {
        square(x, y, a, b, c, d);
        // Puts the square in the phases it has at the end of its rise, the anchor Merging and the
        // other three RisingMember, before combineSquare() joins it.
        for (int i = 0; i < 4; ++i) {
            // Same corner order as square(): i = 1 gives (x + 1, y), i = 2 gives (x + 1, y + 1)
            // and i = 3 gives (x, y + 1).
            const int cx = x + (i == 1 || i == 2), cy = y + (i >= 2);
            board.stageCell(cx, cy).phase = i == 0 ? CellPhase::Merging : CellPhase::RisingMember;
        }
        board.combineSquare(x, y);
        // Skips the settling, which would otherwise take 12 steps, so a test can fire the box at
        // once.
        board.stageCell(x, y).phase = CellPhase::Formed;
        board.stageCell(x, y).lift = 0;
    }
    // clearBusy() comes first so that busy() afterwards speaks for this frame alone. findSquares()
    // runs before stepCells(), so a box that lands in stepCells() is first considered for merging
    // in the next frame.
    void frame(float f = 1.f)
    {
        board.clearBusy();
        board.findSquares();
        board.stepCells(f);
    }
    // Frames until nothing moves or charges (at most limit); returns the count.
    int settle(int limit = 3000)
    {
        int n = 0;
        int quiet = 0;
        // One quiet frame does not end the wait: three in a row do, and a busy frame starts the
        // count again. The returned count includes those quiet frames.
        while (n < limit && quiet < 3) {
            frame();
            ++n;
            quiet = board.busy() ? 0 : quiet + 1;
        }
        return n;
    }

    RecordingSound sound;
    RecordingParticles particles;
    // The seed is fixed. This member and the two recorders must stay declared ahead of board,
    // because members are built in declaration order and board takes all three in its constructor.
    StdRandom random{7};
    BoardGame board{sound, particles, random};
};

// A colour held by more corners than either other wins, so two reds, a green and a blue make red.
// Two pairs mix instead: red and green give yellow, red and blue magenta, green and blue cyan.
TEST_F(BoardTest, SquaresMergeIntoTheColourOfTheTable)
{
    struct Case {
        BoxColour a, b, c, d, result;
    };
    const Case cases[] = {
        {R, R, G, B, R}, {R, G, R, G, Y}, {B, B, B, R, B}, {G, G, G, G, G},
        {R, B, B, R, M}, {G, B, G, B, C}, {R, R, R, R, R}, {G, G, B, R, G},
    };
    for (const Case& k : cases) {
        board.resetBoard();
        square(3, 3, k.a, k.b, k.c, k.d);
        // The rise takes 12 steps at factor 1, so 13 frames leave one for the merge itself. If the
        // anchor has not formed by then, the ASSERT below ends the test.
        for (int i = 0; i < 13 && board.cell(3, 3).state != CellState::Anchor; ++i)
            frame();
        const Cell& a = board.stageCell(3, 3);
        ASSERT_EQ(a.state, CellState::Anchor);
        EXPECT_EQ(a.colour, k.result) << toInt(k.a) << toInt(k.b) << toInt(k.c) << toInt(k.d);
        EXPECT_EQ(a.radius, 1);
        EXPECT_EQ(board.cell(4, 3).state, CellState::Member);
        EXPECT_EQ(board.cell(3, 4).anchor, (CellRef{3, 3}));
        // The anchor is placed midway between the home columns of two opposite corners, then
        // shifted by half a cell.
        EXPECT_FLOAT_EQ(a.posX, (a.homeX + board.cell(4, 4).homeX) / 2 + CellWidth / 2);
    }
}

TEST_F(BoardTest, SquaresFormOnlyAmongLandedSingles)
{
    single(0, 0, R);
    single(1, 0, R);
    single(1, 1, R);
    ASSERT_TRUE(board.placeBox(0, 1)); // still flying in
    board.findSquares();
    EXPECT_EQ(board.cell(0, 0).phase, CellPhase::Resting);

    // A single that is not at lift exactly 0 does not count either.
    board.resetBoard();
    square(0, 0, R, R, R, R);
    board.stageCell(1, 1).lift = 0.5f;
    board.findSquares();
    EXPECT_EQ(board.cell(0, 0).phase, CellPhase::Resting);
    EXPECT_EQ(sound.count(SoundCue::Combine), 0);

    // Only the lift changes between the refused and the accepted search, so the lift alone decided
    // it.
    board.stageCell(1, 1).lift = 0;
    board.findSquares();
    EXPECT_EQ(board.cell(0, 0).phase, CellPhase::RisingAnchor);
    EXPECT_EQ(board.cell(1, 1).phase, CellPhase::RisingMember);
    // The cue belongs to the start of the rise: no stepCells() has run yet, and nothing has
    // merged.
    EXPECT_EQ(sound.count(SoundCue::Combine), 1);
}

// Five reds leave a gap at (1, 1) that belongs to two squares, anchored at (0, 0) and (0, 1). The
// last box completes both at once, and the row they share, y = 1, ends up with the second one.
TEST_F(BoardTest, SixBoxesInTwoByThreeMakeOverlappingSquares)
{
    single(0, 0, R);
    single(1, 0, R);
    single(0, 1, R);
    single(0, 2, R);
    single(1, 2, R);
    board.stageQueueHead(R);
    ASSERT_TRUE(board.placeBox(1, 1));
    // Enough for the whole course: 6 frames of flight, 12 of rising and 12 of settling make 30.
    for (int i = 0; i < 40; ++i)
        frame();
    const Cell& first = board.stageCell(0, 0);
    const Cell& second = board.stageCell(0, 1);
    EXPECT_EQ(first.state, CellState::Anchor);
    EXPECT_EQ(first.radius, 1);
    EXPECT_EQ(second.state, CellState::Anchor);
    EXPECT_EQ(second.radius, 2);
    // The shared cell follows the second anchor in both owner and radius, while (1, 0), which only
    // the first square covers, stays with (0, 0).
    EXPECT_EQ(board.cell(1, 1).anchor, (CellRef{0, 1}));
    EXPECT_EQ(board.cell(1, 1).radius, 2);
    EXPECT_EQ(board.cell(1, 0).anchor, (CellRef{0, 0}));
}

TEST_F(BoardTest, ReachCoversOneRingPerRadiusClippedAtTheEdge)
{
    // Yellow at the right edge (x = 0): reaches x = 0..2 only.
    largeBox(0, 4, R, G, G, R);
    ASSERT_EQ(board.cell(0, 4).colour, Y);
    // Yellow strikes blue, so blue singles mark the edge of the reach. A box at (x, y) with radius
    // r covers x - r to x + 1 + r, and likewise in y: here y = 3..6, which takes (2, 6) and spares
    // (2, 7).
    single(2, 4, B);
    single(3, 4, B);
    single(2, 6, B);
    single(2, 7, B);
    board.fireBox(0, 4);
    EXPECT_EQ(board.cell(2, 4).state, CellState::Empty);
    EXPECT_EQ(board.cell(3, 4).state, CellState::Single);
    EXPECT_EQ(board.cell(2, 6).state, CellState::Empty);
    EXPECT_EQ(board.cell(2, 7).state, CellState::Single);

    // Radius 2 reaches two rings.
    board.resetBoard();
    largeBox(4, 4, R, G, G, R);
    // With radius 2 the box at (4, 4) reaches 4 - 2 = 2 to 5 + 2 = 7 on both axes, so (7, 7) is
    // the last cell hit and (8, 7) is spared.
    board.stageCell(4, 4).radius = 2;
    single(2, 2, B);
    single(7, 7, B);
    single(8, 7, B);
    board.fireBox(4, 4);
    EXPECT_EQ(board.cell(2, 2).state, CellState::Empty);
    EXPECT_EQ(board.cell(7, 7).state, CellState::Empty);
    EXPECT_EQ(board.cell(8, 7).state, CellState::Single);
}

TEST_F(BoardTest, EachColourStrikesItsTarget)
{
    struct Case {
        BoxColour a, b, c, d, target;
    };
    // The primaries strike in a circle, red to green to blue to red. A mixed box strikes the
    // primary it does not contain: yellow blue, magenta green, cyan red.
    const Case cases[] = {
        {R, R, R, R, G}, {G, G, G, G, B}, {B, B, B, B, R}, {R, G, G, R, B}, {R, B, B, R, G}, {G, B, B, G, R},
    };
    for (const Case& k : cases) {
        board.resetBoard();
        largeBox(4, 4, k.a, k.b, k.c, k.d);
        // One single of each primary stands diagonally off a corner of the block, all within the
        // reach of 3..6. Only the colour can decide which of them goes.
        single(3, 3, R);
        single(6, 3, G);
        single(3, 6, B);
        board.fireBox(4, 4);
        // Comparing two truth values checks both directions: the target colour must vanish and the
        // other two must survive.
        EXPECT_EQ(board.cell(3, 3).state == CellState::Empty, k.target == R);
        EXPECT_EQ(board.cell(6, 3).state == CellState::Empty, k.target == G);
        EXPECT_EQ(board.cell(3, 6).state == CellState::Empty, k.target == B);
        // The block is gone and its cells are free.
        for (int x = 4; x <= 5; ++x)
            for (int y = 4; y <= 5; ++y)
                EXPECT_EQ(board.cell(x, y).state, CellState::Empty);
        EXPECT_FLOAT_EQ(board.cell(4, 4).posX, board.cell(4, 4).homeX);
    }
}

TEST_F(BoardTest, FiringActivatesLargeBoxesOfTheTargetButNotRisingOrMerging)
{
    largeBox(4, 4, G, B, B, G); // cyan: strikes red
    // The cyan box reaches 3..6, so two cells of this box, (6, 4) and (6, 5), are struck. It is
    // still activated once: one cue, and a chain only one step longer.
    largeBox(6, 4, R, R, R, R); // struck through its member at (6, 5)? anchor at 6,4 in reach
    largeBox(2, 2, R, R, R, R); // reached through member (3, 3)
    board.stageCell(2, 2).phase = CellPhase::Merging;
    single(3, 6, R);
    board.stageCell(3, 6).phase = CellPhase::RisingMember; // lifting to merge: spared
    // A struck box takes the chain of the box that fired plus one, here 2 + 1 = 3.
    board.stageCell(4, 4).chain = 2;
    board.fireBox(4, 4);
    EXPECT_EQ(board.cell(6, 4).hit, 1);
    EXPECT_EQ(board.cell(6, 4).chain, 3);
    EXPECT_EQ(board.cell(2, 2).hit, 0);
    EXPECT_EQ(board.cell(3, 6).state, CellState::Single);
    EXPECT_EQ(board.maxChain(), 3);
    EXPECT_EQ(sound.count(SoundCue::Activate), 1);
}

TEST_F(BoardTest, ChainScoresAtLevelOneAndInChainMode)
{
    struct Case {
        int chain, large, single;
    };
    // Points at level 1 for the fired box and for one destroyed single, by chain. A single scores
    // in both modes by the level; the fired box does so only in chain mode.
    const Case cases[] = {{0, 3, 2}, {1, 3, 3}, {2, 5, 5}, {3, 7, 7}, {4, 12, 11}};
    for (bool puzzle : {true, false})
        for (int level : {1, 3})
            for (const Case& k : cases) {
                board.resetBoard();
                board.stageScore(0);
                board.setLevel(level);
                board.setPuzzleMode(puzzle);
                largeBox(4, 4, R, R, R, R);
                board.stageCell(4, 4).chain = k.chain;
                board.fireBox(4, 4);
                const int large = puzzle ? k.large : k.large * level;
                EXPECT_EQ(board.score(), large) << "chain " << k.chain << " level " << level;

                // Level and mode are not set again, so this half relies on resetBoard() keeping
                // them.
                board.resetBoard();
                board.stageScore(0);
                largeBox(4, 4, R, R, R, R);
                board.stageCell(4, 4).chain = k.chain;
                single(3, 3, G);
                board.fireBox(4, 4);
                // One point of a single is fixed and the rest grows with the level. Chain 2 at
                // level 3 gives (5 - 1) * 3 + 1 = 13, and in chain mode the box adds 5 * 3 = 15,
                // 28 in all.
                const int single = (k.single - 1) * level + 1;
                EXPECT_EQ(board.score(), large + single) << "chain " << k.chain << " level " << level;
            }
}

TEST_F(BoardTest, AVeryDeepChainHoldsTheScoreAtItsLimit)
{
    board.setPuzzleMode(false);
    board.setLevel(7);
    board.stageScore(100);
    largeBox(4, 4, R, R, R, R);
    board.stageCell(4, 4).chain = 120;
    single(3, 3, G);
    board.fireBox(4, 4);
    // The score stops at the largest int instead of wrapping round, while the chain and the colour
    // count go on as usual.
    EXPECT_EQ(board.score(), std::numeric_limits<int>::max());
    // maxChain() is one more than the chain value of the box that fired, since the first box of a
    // chain carries 0.
    EXPECT_EQ(board.maxChain(), 121);
    EXPECT_EQ(board.redCount(), 1);
}

// Three green singles fall to one red box, yet the red count rises by one: it counts fired boxes,
// not what they destroy. Mixed boxes add to none of the three counts.
TEST_F(BoardTest, OnlySingleColourBoxesCountAndOncePerBox)
{
    largeBox(4, 4, R, R, R, R);
    single(3, 3, G);
    single(6, 6, G);
    single(3, 6, G);
    board.fireBox(4, 4);
    EXPECT_EQ(board.redCount(), 1);

    largeBox(4, 4, R, G, G, R); // yellow
    board.fireBox(4, 4);
    largeBox(4, 4, R, B, B, R); // magenta
    board.fireBox(4, 4);
    largeBox(4, 4, G, B, B, G); // cyan
    board.fireBox(4, 4);
    EXPECT_EQ(board.redCount(), 1);
    EXPECT_EQ(board.greenCount(), 0);
    EXPECT_EQ(board.blueCount(), 0);
}

TEST_F(BoardTest, MixedBoxChargesStrikesAndFiresASingleColourChain)
{
    // Cyan beside a red large box beside a green large box: cyan -> red -> green.
    square(4, 4, G, B, B, G);
    // Cyan at (4, 4) reaches x = 3..6 and strikes this box at x = 6. Red then reaches x = 5..8 and
    // y = 3..6, which touches the green box at its anchor (8, 6).
    largeBox(6, 4, R, R, R, R);
    largeBox(8, 6, G, G, G, G);
    single(3, 5, R); // shaken while the cyan charges, then destroyed
    bool shook = false;
    for (int i = 0; i < 400 && board.cell(4, 4).state != CellState::Empty; ++i) {
        frame();
        // The shake has to be noted while it lasts, because the single is destroyed before the
        // loop ends.
        shook = shook || board.cell(3, 5).timer > 1.f;
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(board.cell(3, 5).state, CellState::Empty);
    settle();
    EXPECT_EQ(board.redCount(), 1);
    EXPECT_EQ(board.greenCount(), 1);
    EXPECT_EQ(board.maxChain(), 3);
    // 3 (cyan) + 2 (red single) + 3 (red, chain 1) + 5 (green, chain 2)
    EXPECT_EQ(board.score(), 13);
    EXPECT_TRUE(board.cell(6, 4).state == CellState::Empty && board.cell(8, 6).state == CellState::Empty);
    EXPECT_FALSE(particles.bursts.empty());
}

TEST_F(BoardTest, PlacementsAreRefusedOnTakenCells)
{
    board.stageCell(0, 0).state = CellState::Blocked;
    single(1, 0, R);
    largeBox(4, 4, R, R, R, R);
    EXPECT_TRUE(board.placeBox(2, 0));
    const int placed = board.placedCount();
    const BoxColour head = board.queue()[0];
    // In turn: a wall, a single, a member, an anchor, the cell just given a box, and two places
    // off the board.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {5, 5}, {4, 4}, {2, 0}, {-1, 3}, {3, 10}})
        EXPECT_FALSE(board.placeBox(x, y)) << x << "," << y;
    // A refused placement must use up no piece, so both the count and the head of the queue stay
    // as they were.
    EXPECT_EQ(board.placedCount(), placed);
    EXPECT_EQ(board.queue()[0], head);
}

// The None box fills the fourth corner of a red square. After landing it is a Single for one more
// findSquares(), which must not take it as a match.
TEST_F(BoardTest, NoneBoxLandsThenIsClearedAndNeverMerges)
{
    single(0, 0, R);
    single(1, 0, R);
    single(1, 1, R);
    board.stageQueueHead(BoxColour::None);
    ASSERT_TRUE(board.placeBox(0, 1));
    int landed = 0;
    for (int i = 0; i < 10 && board.cell(0, 1).state != CellState::Single; ++i, ++landed)
        frame();
    EXPECT_EQ(board.cell(0, 1).state, CellState::Single);
    EXPECT_FALSE(board.busy()); // a None box in flight keeps nothing busy
    frame();
    EXPECT_EQ(board.cell(0, 1).state, CellState::Empty);
    EXPECT_EQ(board.cell(0, 0).phase, CellPhase::Resting);
    EXPECT_EQ(sound.count(SoundCue::Combine), 0);
}

TEST_F(BoardTest, SpeedFactorScalesTheLiftButNotFlightOrSettling)
{
    // At factor 2 the rise drops from 12 steps to 6, while the flight stays at 6 frames and the
    // settling at 12 steps. The limits of 50 only keep a stuck box from looping for ever.
    for (float f : {1.f, 2.f}) {
        board.resetBoard();
        board.stageQueueHead(R);
        ASSERT_TRUE(board.placeBox(5, 5));
        int flight = 0;
        while (board.cell(5, 5).state != CellState::Single && flight < 50) {
            frame(f);
            ++flight;
        }
        EXPECT_EQ(flight, 6) << f;

        board.resetBoard();
        square(2, 2, R, R, R, R);
        // Called once and followed by stepCells() alone, so the loops below count pure movement
        // steps.
        board.findSquares();
        int rise = 0;
        while (board.cell(2, 2).phase != CellPhase::Merging && rise < 50) {
            board.stepCells(f);
            ++rise;
        }
        EXPECT_EQ(rise, f == 1.f ? 12 : 6) << f;
        int settleSteps = 0;
        while (board.cell(2, 2).phase != CellPhase::Formed && settleSteps < 50) {
            board.stepCells(f);
            ++settleSteps;
        }
        EXPECT_EQ(settleSteps, 12) << f;
    }
}

TEST_F(BoardTest, BoardFullCountsBlockedCells)
{
    for (Cell& c : board.stageCells())
        c.state = CellState::Blocked;
    EXPECT_TRUE(board.boardFull());
    // The last cell of the board, so one free cell is noticed even at the very end.
    board.stageCell(9, 9).state = CellState::Empty;
    EXPECT_FALSE(board.boardFull());
    board.stageCell(9, 9).state = static_cast<CellState>(27); // any other value is occupied
    EXPECT_TRUE(board.boardFull());
}

TEST_F(BoardTest, QueueDeliversExactlyTheListThenNone)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "0 ";
    // After the 100 cells come the time limit, the three colour goals and then the pieces, where 1
    // is red, 2 green and 3 blue.
    std::istringstream level(text + "60 1 0 0 1 2 3 3 2");
    LevelHeader header;
    board.clearPieceList();
    board.readLevel(level, header);
    // The size is one more than the number of pieces, 6 for five; stagePieces() below likewise
    // gets 21 for twenty.
    EXPECT_EQ(board.piecesSize(), 6);
    board.restartQueue();
    const BoxColour expected[] = {R, G, B, B, G};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(board.queue()[static_cast<std::size_t>(i)], expected[i]);
    for (int i = 5; i < BoardGame::QueueLength; ++i)
        EXPECT_EQ(board.queue()[static_cast<std::size_t>(i)], BoxColour::None);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(board.queue()[0], expected[i]);
        ASSERT_TRUE(board.placeBox(i, 0));
    }
    // An exhausted list yields None boxes rather than starting over.
    EXPECT_EQ(board.queue()[0], BoxColour::None);
    EXPECT_GE(board.piecePos(), board.piecesSize() + 15);

    // A long list: the sixteenth and later entries enter as the queue moves.
    BoxColour list[20];
    for (int i = 0; i < 20; ++i)
        list[i] = i % 2 ? G : B;
    board.stagePieces(list, 20, 21);
    board.restartQueue();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(board.queue()[0], i % 2 ? G : B) << i;
        board.advanceQueue();
    }
    EXPECT_EQ(board.queue()[0], BoxColour::None);
}

TEST_F(BoardTest, RandomQueueUsesTheThreeColours)
{
    board.setRandomPieces(true);
    board.fillQueue();
    // Indexed by colour number, so slot 0 stays unused. The test asks that each primary turns up,
    // not that they come equally often.
    int seen[4] = {};
    for (int i = 0; i < 300; ++i) {
        const int c = toInt(board.queue()[0]);
        ASSERT_TRUE(c >= 1 && c <= 3);
        ++seen[c];
        board.advanceQueue();
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST_F(BoardTest, DissolvingBoxesLeaveTheLayoutBehind)
{
    largeBox(4, 4, R, R, R, R);
    board.stageLayout(4, 4, 9);
    board.stageLayout(5, 5, 9);
    // Only this member is marked, yet the whole block dissolves. Cells whose layout holds 9 become
    // walls, (4, 4) and (5, 5), and (5, 4) is left empty.
    board.stageCell(5, 5).dissolving = 1; // a wall appears under a member
    single(1, 1, G);
    Cell& s = board.stageCell(1, 1);
    s.hit = 1;
    s.timer = -1;
    s.dissolving = 1;
    for (int i = 0; i < 15; ++i)
        frame();
    EXPECT_EQ(board.cell(4, 4).state, CellState::Blocked);
    EXPECT_EQ(board.cell(5, 5).state, CellState::Blocked);
    EXPECT_EQ(board.cell(5, 4).state, CellState::Empty);
    EXPECT_EQ(board.cell(1, 1).state, CellState::Blocked);
    // Dissolving is not firing: it earns no points and counts for no colour.
    EXPECT_EQ(board.score(), 0);
    EXPECT_EQ(board.redCount(), 0);
}

TEST_F(BoardTest, ResetKeepsSpinAndHomePositions)
{
    largeBox(4, 4, R, R, R, R);
    board.stageCell(4, 4).spin = 33;
    board.resetBoard();
    const Cell& c = board.stageCell(4, 4);
    EXPECT_EQ(c.state, CellState::Empty);
    EXPECT_EQ(c.radius, 0);
    EXPECT_FALSE(c.members[0].valid());
    // The spin outlives the reset, unlike the state, radius and member list checked above.
    EXPECT_FLOAT_EQ(c.spin, 33);
    EXPECT_FLOAT_EQ(c.posX, 0);
    // Home positions are measured from cell (4, 4): row 9 lies 9 - 4 = 5 cell heights away.
    EXPECT_FLOAT_EQ(board.cell(0, 9).posY, 5 * CellHeight);
}

} // namespace
} // namespace cubrix
