/*
 * Checks the rules of the stones game by setting up a known position, running one operation and
 * comparing the outcome. A GameRig supplies an empty board, scripted random numbers, a clock that
 * stands still until a test changes rig.clock.now, and a view that records what the game asked of
 * it. Boards are written and read as strings through setRows and rows, so an expected position
 * looks like the well itself. Calling land with an empty Piece settles the board alone, while
 * fallStep, hardDrop and idle drive a piece towards landing. Final values come from the game, but
 * passing states, such as the rank during name entry, can only be read from the view's records.
 */
#include "StonesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace glimmerock::testing {
namespace {

using Rows = std::vector<std::string>;

// Every position the removal rule would take: lines of three in four directions.
bool hasLineOfThree(const StonesGame& g)
{
    // Walls read as 0, so no line can start on a wall or run through one. The wall test also comes
    // before g.cell because the look-ahead can leave the board: from column 8 a line to the right
    // reaches column 10, and from row 2 a rising one reaches row 0.
    auto at = [&g](int r, int c) { return isWall(r, c) ? 0 : g.cell(r, c); };
    for (int r = 2; r <= 16; ++r)
        for (int c = 2; c <= 8; ++c) {
            const int v = at(r, c);
            if (v == 0)
                continue;
            // Right, down, down-right and up-right are enough, because the four opposite
            // directions would read the same lines from their other end. With {-1, 1}, a start at
            // row 5, column 3 is compared with (4,4) and (3,5).
            const int dirs[4][2] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1}};
            for (auto& d : dirs)
                if (at(r + d[0], c + d[1]) == v && at(r + 2 * d[0], c + 2 * d[1]) == v)
                    return true;
        }
    return false;
}

// Adds up the non-zero cells without skipping walls, so comparing the result with startStones
// relies on wall cells holding 0.
int stoneCount(const StonesGame& g)
{
    int n = 0;
    for (int r = 1; r <= kBoardRows; ++r)
        for (int c = 1; c <= kBoardCols; ++c)
            n += g.cell(r, c) != 0;
    return n;
}

// Upright counterpart of GameRig::horizontal. The middle cell [2][2] lies on the board at row py,
// column px, so py = 13 puts the three stones in rows 12, 13 and 14.
Piece vertical(int top, int mid, int bottom, int px, int py)
{
    Piece p;
    p.cells[1][2] = static_cast<std::uint8_t>(top);
    p.cells[2][2] = static_cast<std::uint8_t>(mid);
    p.cells[3][2] = static_cast<std::uint8_t>(bottom);
    p.px = px;
    p.py = py;
    return p;
}

TEST(StonesWell, WallMapIsAVase)
{
    GameRig rig;
    // Columns 2..8 are open in rows 11 and 12, columns 3..7 in rows 13 to 15, columns 4..6 in row
    // 16, and row 17 is the floor. Other tests lean on this shape: three stones fill row 16
    // completely, and a piece that fits higher up can be stopped further down.
    EXPECT_EQ(rig.rows(11, 17), (Rows{
                                    "#.......#",
                                    "#.......#",
                                    "##.....##",
                                    "##.....##",
                                    "##.....##",
                                    "###...###",
                                    "#########",
                                }));
    EXPECT_FALSE(isWall(1, 2));
    // Positions outside the board count as wall too, above it as well as beside it, which
    // hasLineOfThree needs when it looks past the edge.
    EXPECT_TRUE(isWall(0, 5));
    EXPECT_TRUE(isWall(5, 10));
}

TEST(StonesPieces, NewPiecesHaveThreeDifferentColours)
{
    GameRig rig;
    // The first draw repeats a colour and is drawn again.
    rig.random.script = {0, 0, 1, 2, 3, 4};
    // The script is used in threes. 0, 0, 1 is dropped as a whole, then 2, 3, 4 become colours 3,
    // 4, 5, a colour being the drawn value plus one. Redrawing only the repeated value would give
    // 1, 2, 3 instead. After the script runs out, the seeded generator supplies the numbers.
    rig.game.newGame();
    const Piece& p = rig.game.piece();
    EXPECT_EQ(p.cells[2][1], 3);
    EXPECT_EQ(p.cells[2][2], 4);
    EXPECT_EQ(p.cells[2][3], 5);
    EXPECT_EQ(p.px, 5);
    EXPECT_EQ(p.py, 3);

    for (unsigned seed = 1; seed <= 300; ++seed) {
        GameRig r;
        r.random = ScriptedRandom(seed);
        r.game.newGame();
        for (const Piece* q : {&r.game.piece(), &r.game.nextPiece()}) {
            const auto& k = q->cells;
            ASSERT_TRUE(k[2][1] >= 1 && k[2][1] <= 6 && k[2][2] >= 1 && k[2][2] <= 6 && k[2][3] >= 1 && k[2][3] <= 6);
            ASSERT_TRUE(k[2][1] != k[2][2] && k[2][2] != k[2][3] && k[2][1] != k[2][3]) << "seed " << seed;
            // Colours are not negative, so a sum of 0 means that all four of these cells are
            // empty.
            ASSERT_EQ(k[1][2] + k[3][2] + k[1][1] + k[3][3], 0);
        }
    }
}

// A start position, a number of single moves and the column where the piece must end. Asking for
// more steps than there is room shows that the piece stops at the wall.
struct WallCase {
    const char* what;
    Piece piece;
    int steps; // negative: left, positive: right
    int expectedPx;
};

TEST(StonesMoves, WallsRefuseMoves)
{
    // A flat piece covers columns px - 1 to px + 1. At px = 3 it already touches the wall in
    // column 1; in row 13 column 2 is wall as well, so px = 4 is the limit there. An upright piece
    // at py = 15 reaches row 16, where only columns 4..6 are open, although its upper stones would
    // have more room.
    const WallCase cases[] = {
        {"left edge, top rows", GameRig::horizontal(1, 2, 3, 3, 3), -1, 3},
        {"right edge, top rows", GameRig::horizontal(1, 2, 3, 7, 3), +1, 7},
        {"free move", GameRig::horizontal(1, 2, 3, 5, 3), -2, 3},
        {"row 13 is narrower", GameRig::horizontal(1, 2, 3, 4, 13), -1, 4},
        {"row 14 right side", GameRig::horizontal(1, 2, 3, 6, 14), +1, 6},
        {"vertical, row 16 stops at column 4", vertical(1, 2, 3, 5, 15), -3, 4},
        {"vertical, row 16 stops at column 6", vertical(1, 2, 3, 5, 15), +3, 6},
        {"vertical in the wide part", vertical(1, 2, 3, 5, 5), -5, 2},
    };
    for (const auto& tc : cases) {
        GameRig rig;
        rig.game.setPiece(tc.piece);
        // Moves are made one at a time, and a refused one leaves the piece where it was. Three
        // steps left from column 5 in row 16 therefore end at 4: one succeeds and two are refused.
        for (int k = 0; k < std::abs(tc.steps); ++k)
            tc.steps < 0 ? rig.game.moveLeft() : rig.game.moveRight();
        EXPECT_EQ(rig.game.piece().px, tc.expectedPx) << tc.what;
        EXPECT_FALSE(rig.game.collides()) << tc.what;
    }

    GameRig blocked;
    // The settled stone is in column 3 and the piece covers columns 4..6, so the very first step
    // left would overlap it.
    blocked.setRows(3, {"#.1.....#"});
    blocked.game.setPiece(GameRig::horizontal(4, 5, 6, 5, 3));
    blocked.game.moveLeft();
    EXPECT_EQ(blocked.game.piece().px, 5) << "a settled stone blocks like a wall";
}

TEST(StonesMoves, RotationTurnsCounterClockwiseAndFourTurnsRestore)
{
    GameRig rig;
    const Piece start = GameRig::horizontal(1, 2, 3);
    rig.game.setPiece(start);
    rig.game.rotate();
    // This refers to the game's own piece and changes with it, so the checks on k have to come
    // before the next rotate.
    const auto& k = rig.game.piece().cells;
    EXPECT_EQ(k[1][2], 3) << "right stone goes to the top";
    EXPECT_EQ(k[2][2], 2);
    EXPECT_EQ(k[3][2], 1) << "left stone goes to the bottom";
    EXPECT_EQ(k[2][1], 0);
    EXPECT_EQ(k[2][3], 0);
    for (int n = 0; n < 3; ++n)
        rig.game.rotate();
    EXPECT_EQ(rig.game.piece().cells, start.cells);

    // A vertical piece against the left wall cannot turn flat.
    const Piece upright = vertical(3, 2, 1, 2, 6);
    // The middle stone is in column 2, so lying flat the piece would need column 1, which is wall.
    // A refused turn must leave the cells exactly as they were.
    rig.game.setPiece(upright);
    rig.game.rotate();
    EXPECT_EQ(rig.game.piece().cells, upright.cells);
}

// Rows 12 to 16 before and after one landing, with the number of distinct stones taken away.
struct SettleCase {
    const char* what;
    Rows before; // rows 12..16
    Rows after;
    int removed;
};

TEST(StonesSettle, LinesVanishInFourDirections)
{
    // In the falling diagonal the 3s at (14,4), (15,5) and (16,6) vanish, while the 1 at (15,4)
    // stays because it rests on the 2 below. In the crossing case the column and the row hold
    // three 6s each and share the one at (16,5), so 3 + 3 - 1 = 5 are counted.
    const SettleCase cases[] = {
        {"across",
         {"#.......#", "##.....##", "##.....##", "##.....##", "###111###"},
         {"#.......#", "##.....##", "##.....##", "##.....##", "###...###"},
         3},
        {"down",
         {"#.......#", "##.....##", "##..2..##", "##..2..##", "###.2.###"},
         {"#.......#", "##.....##", "##.....##", "##.....##", "###...###"},
         3},
        {"diagonal falling to the right",
         {"#.......#", "##.....##", "##.3...##", "##.13..##", "###243###"},
         {"#.......#", "##.....##", "##.....##", "##.1...##", "###24.###"},
         3},
        {"diagonal rising to the right",
         {"#.......#", "##.....##", "##...5.##", "##..52.##", "###513###"},
         {"#.......#", "##.....##", "##.....##", "##...2.##", "###.13###"},
         3},
        {"two of a colour stay",
         {"#.......#", "##.....##", "##.....##", "##.....##", "###112###"},
         {"#.......#", "##.....##", "##.....##", "##.....##", "###112###"},
         0},
        {"a line of four counts every stone",
         {"#.......#", "##..4..##", "##..4..##", "##..4..##", "###.4.###"},
         {"#.......#", "##.....##", "##.....##", "##.....##", "###...###"},
         4},
        {"crossing lines count the shared stone once",
         {"#.......#", "##.....##", "##..6..##", "##..6..##", "###666###"},
         {"#.......#", "##.....##", "##.....##", "##.....##", "###...###"},
         5},
        {"a loose stone falls to the bottom",
         {"#...1...#", "##.....##", "##.....##", "##.....##", "###...###"},
         {"#.......#", "##.....##", "##.....##", "##.....##", "###.1.###"},
         0},
    };
    for (const auto& tc : cases) {
        GameRig rig;
        // At level 2 a score that ignored the level would show up: a stone is worth 10 times the
        // level, so three stones give 60 instead of 30.
        rig.game.setLevel(2);
        rig.setRows(12, tc.before);
        // An empty piece adds no stones, so land only has to settle the rows set above.
        rig.game.setPiece(Piece{});
        rig.game.land();
        EXPECT_EQ(rig.rows(12, 16), tc.after) << tc.what;
        EXPECT_EQ(rig.game.removed(), tc.removed) << tc.what;
        EXPECT_EQ(rig.game.score(), 10 * 2 * tc.removed) << tc.what;
    }
}

TEST(StonesSettle, ChainReactionInOneLanding)
{
    GameRig rig;
    // The three 3s in column 5 go first. The 1 above them then drops from row 13 to row 16,
    // between the two 1s waiting there, and completes a second line. That makes 6 stones at 10
    // points each on level 1.
    rig.setRows(13, {"##..1..##", "##..3..##", "##..3..##", "###131###"});
    rig.game.setPiece(Piece{});
    rig.game.land();
    EXPECT_EQ(rig.rows(13, 16), (Rows{"##.....##", "##.....##", "##.....##", "###...###"}));
    EXPECT_EQ(rig.game.removed(), 6);
    EXPECT_EQ(rig.game.score(), 60);
    // The view gets one showRemoval call for each round of the chain, not one for the whole
    // landing.
    ASSERT_EQ(rig.view.removals.size(), 2u);
    EXPECT_EQ(rig.view.fallAnimations, 3) << "the top stone drops three rows, one animation each";
}

TEST(StonesSettle, LandingPieceFormsALine)
{
    GameRig rig;
    rig.setRows(16, {"###.2.###"});
    rig.setRows(15, {"##..2..##"});
    // A vertical piece dropped onto column 5 completes the column of 2s.
    rig.game.setPiece(vertical(4, 1, 2, 5, 13));
    rig.game.land();
    // The piece covers rows 12 to 14, so its bottom 2 joins the 2s in rows 15 and 16. Once they
    // are gone, the 4 and the 1 each fall three rows, to rows 15 and 16.
    EXPECT_EQ(rig.rows(12, 16), (Rows{"#.......#", "##.....##", "##.....##", "##..4..##", "###.1.###"}));
    EXPECT_EQ(rig.game.removed(), 3);
    EXPECT_EQ(rig.game.piece().py, 3) << "the next piece enters at the top";
}

TEST(StonesLevels, TargetCompletesLevelWithBonusAndRefill)
{
    GameRig rig;
    // Level 1 needs 60 stones, so 58 leaves two to go and the column of four goes past the target.
    rig.game.setRemoved(58);
    rig.setRows(13, {"##..4..##", "##..4..##", "##..4..##", "###.4.###"});
    rig.game.setPiece(Piece{});
    rig.game.land();

    // All four stones score, 4 * 10, and completing the level adds 100 for level 1; level 10 adds
    // 1000 in a later test.
    EXPECT_EQ(rig.game.score(), 40 + 100);
    EXPECT_EQ(rig.game.level(), 2);
    EXPECT_FALSE(rig.game.gameOver());
    // ASSERT ends the test here on a wrong count, since messages[0] below must not be read from an
    // empty list.
    ASSERT_EQ(rig.view.messages.size(), 1u);
    const auto& shown = rig.view.messages[0];
    EXPECT_FALSE(shown.modal) << "the level message waits over the game";
    EXPECT_EQ(shown.message.lines[0], "Congratulations!");
    EXPECT_EQ(shown.message.lines[1], "You complete level 1");
    EXPECT_EQ(shown.message.lines[2], "");
    EXPECT_EQ(shown.message.textRgb, 0xFAFAA0u);
    EXPECT_EQ(shown.message.outlineRgb, 0x646432u);
    // The percentage is back at 0 when land returns, so the 100 can only be found among the values
    // recorded at full redraws.
    EXPECT_NE(std::find(rig.view.advanceAtFullRedraw.begin(), rig.view.advanceAtFullRedraw.end(), 100),
              rig.view.advanceAtFullRedraw.end())
        << "the screen shows 100 % once the target is reached";
    EXPECT_EQ(rig.game.removed(), 0);
    EXPECT_EQ(rig.game.advancePercent(), 0);
    EXPECT_EQ(stoneCount(rig.game), levelInfo(2).startStones);
    EXPECT_GE(rig.view.flushes, 1);
}

TEST(StonesLevels, RemovedCountStopsAtTarget)
{
    GameRig rig;
    rig.game.setRemoved(59);
    rig.setRows(16, {"###333###"});
    rig.game.setPiece(Piece{});
    rig.game.land();
    // Only one of the three stones was needed; the counter did not pass 60.
    EXPECT_EQ(rig.game.score(), 30 + 100);
    EXPECT_EQ(rig.game.level(), 2);
}

TEST(StonesLevels, CompletingLevelTenWinsAndEntersHighScore)
{
    GameRig rig;
    rig.game.setLevel(10);
    // The last level needs 200 stones, and this line of three reaches that exactly.
    rig.game.setRemoved(197);
    rig.setRows(16, {"###111###"});
    rig.game.setPiece(Piece{});
    rig.game.land();

    EXPECT_TRUE(rig.game.gameOver());
    EXPECT_EQ(rig.game.level(), 10);
    ASSERT_EQ(rig.view.messages.size(), 1u);
    EXPECT_TRUE(rig.view.messages[0].modal);
    EXPECT_EQ(rig.view.messages[0].message.lines[0], "Congratulations!");
    EXPECT_EQ(rig.view.messages[0].message.lines[1], "You win!");
    // 300 for the line and 1000 bonus: rank 7 in the default table.
    EXPECT_EQ(rig.game.score(), 1300);
    EXPECT_EQ(rig.view.nameRequests, 1);
    // The rank is recorded while the name is being asked for, because newRank is back at 0 by the
    // end of the landing.
    EXPECT_EQ(rig.view.rankWhenAsked, 7);
    EXPECT_EQ(rig.scores.entry(7).name, "Tester");
    EXPECT_EQ(rig.scores.entry(7).score, 1300);
    EXPECT_EQ(rig.scores.entry(8).score, 1000);
    EXPECT_EQ(rig.view.saves, 1);
    EXPECT_EQ(rig.view.tableShows, 1);
    EXPECT_EQ(rig.game.newRank(), 0);

    // This has to be a copy. A reference would follow the game's piece, and the comparisons below
    // would pass even if it had moved.
    const Piece before = rig.game.piece();
    rig.game.moveLeft();
    rig.game.hardDrop();
    // Far longer than any level's step time, so a running game would certainly step on this idle
    // call.
    rig.clock.now += 100000;
    rig.game.idle();
    EXPECT_EQ(rig.game.piece().px, before.px) << "a finished game ignores moves";
    EXPECT_EQ(rig.game.piece().py, before.py);
}

TEST(StonesLevels, LosingWhenAPieceCannotEnter)
{
    GameRig rig;
    rig.game.setScore(100);
    // Column 5 of row 3 is where the middle stone of the entering piece lies, so the piece
    // overlaps a stone before it has fallen at all.
    rig.setRows(3, {"#...1...#"});
    rig.game.setPiece(GameRig::horizontal(2, 3, 4));
    rig.game.fallStep();
    EXPECT_TRUE(rig.game.gameOver());
    ASSERT_EQ(rig.view.messages.size(), 1u);
    EXPECT_TRUE(rig.view.messages[0].modal);
    EXPECT_EQ(rig.view.messages[0].message.lines[0], "GAME OVER");
    EXPECT_EQ(rig.view.messages[0].message.lines[1], "You have got only 100 scores");
    EXPECT_EQ(rig.view.messages[0].message.outlineRgb, 0x64641Eu);
    EXPECT_EQ(rig.view.nameRequests, 0);

    // A score beating the tenth entry goes to the name entry instead.
    GameRig good;
    good.game.setScore(300);
    good.setRows(3, {"#...1...#"});
    good.game.setPiece(GameRig::horizontal(2, 3, 4));
    good.game.fallStep();
    EXPECT_TRUE(good.view.messages.empty());
    EXPECT_EQ(good.view.rankWhenAsked, 10);
    EXPECT_EQ(good.scores.entry(10).score, 300);

    // New game clears the flag.
    good.game.newGame();
    EXPECT_FALSE(good.game.gameOver());
    EXPECT_EQ(good.game.score(), 0);
    EXPECT_EQ(good.game.level(), 1);
}

TEST(StonesFill, ExactlyTheStartStonesWithNoLine)
{
    for (int level = 1; level <= kLastLevel; ++level)
        for (unsigned seed = 1; seed <= 20; ++seed) {
            GameRig rig;
            // Multiplying by 97 gives each pair of level and seed its own generator seed, as long
            // as there are fewer than 97 levels.
            rig.random = ScriptedRandom(seed * 97 + level);
            rig.game.setLevel(level);
            // Any non-zero count would do; it shows that filling the board sets the counter back
            // to 0.
            rig.game.setRemoved(17);
            rig.game.fillForLevel();
            ASSERT_EQ(stoneCount(rig.game), levelInfo(level).startStones) << "level " << level;
            ASSERT_FALSE(hasLineOfThree(rig.game)) << "level " << level << " seed " << seed;
            ASSERT_EQ(rig.game.removed(), 0);
            for (int r = 1; r <= kBoardRows; ++r)
                for (int c = 1; c <= kBoardCols; ++c)
                    if (rig.game.cell(r, c)) {
                        ASSERT_FALSE(isWall(r, c));
                        // Piles stand on the floor: nothing hangs over a gap.
                        ASSERT_TRUE(isWall(r + 1, c) || rig.game.cell(r + 1, c)) << r << "," << c;
                    }
        }
}

TEST(StonesDrop, HardDropScoresLevelPerRow)
{
    GameRig rig;
    rig.game.setLevel(3);
    // From row 4 to row 16 is 12 rows, and 12 * 3 = 36. At px = 5 the piece fits the three open
    // columns of row 16, and its different colours form no line that would add points.
    rig.game.setPiece(GameRig::horizontal(1, 2, 3, 5, 4));
    rig.game.hardDrop();
    EXPECT_EQ(rig.game.score(), 36) << "12 rows at level 3";
    EXPECT_EQ(rig.view.dropPauses, 12);
    EXPECT_FALSE(rig.game.dropping());
    EXPECT_EQ(rig.rows(16, 16), (Rows{"###123###"}));
}

TEST(StonesFall, IdleStepsAfterTheLevelInterval)
{
    GameRig rig;
    rig.game.newGame();
    // An empty board leaves no stone in the way that could stop the piece from falling.
    rig.game.clearBoard();
    const int py = rig.game.piece().py;
    rig.clock.now += 1200;
    rig.game.idle();
    EXPECT_EQ(rig.game.piece().py, py) << "the interval must be passed, not just reached";
    rig.clock.now += 1;
    rig.game.idle();
    EXPECT_EQ(rig.game.piece().py, py + 1);
    // Of the two idle calls only the one that moved the piece asked for a redraw.
    EXPECT_EQ(rig.view.partialRedraws, 1);
}

// A caller may sleep for the time msUntilFallStep returns and then call idle. The two must agree
// to the millisecond: at 1 idle still does nothing, at 0 it steps.
TEST(StonesFall, WaitUntilTheNextStepMatchesWhenIdleSteps)
{
    GameRig rig;
    rig.game.newGame();
    rig.game.clearBoard();
    const int py = rig.game.piece().py;
    // Level 1 steps 1200 ms apart; the step is due once the interval has passed.
    EXPECT_EQ(rig.game.msUntilFallStep(), 1201);
    rig.clock.now += 1000;
    EXPECT_EQ(rig.game.msUntilFallStep(), 201);
    rig.clock.now += 200;
    EXPECT_EQ(rig.game.msUntilFallStep(), 1);
    rig.game.idle();
    EXPECT_EQ(rig.game.piece().py, py);
    rig.clock.now += 1;
    EXPECT_EQ(rig.game.msUntilFallStep(), 0);
    rig.game.idle();
    EXPECT_EQ(rig.game.piece().py, py + 1);
    // The wait starts afresh from the time of the step.
    EXPECT_EQ(rig.game.msUntilFallStep(), 1201);
    rig.clock.now += 5000; // a late wake-up is due at once
    EXPECT_EQ(rig.game.msUntilFallStep(), 0);
}

TEST(StonesLevels, LevelTable)
{
    // The columns are startStones, target and stepMs. They are written out because they follow no
    // simple rule: start stones drop from 20 at level 4 to 8 at level 5. Other tests use these
    // numbers directly, such as the targets 60 and 200 and the 1200 ms step.
    const int expected[10][3] = {{5, 60, 1200},  {12, 75, 1150}, {15, 80, 1100}, {20, 100, 1050}, {8, 125, 1000},
                                 {30, 110, 950}, {25, 130, 900}, {32, 150, 850}, {28, 180, 800},  {24, 200, 750}};
    for (int l = 1; l <= 10; ++l) {
        EXPECT_EQ(levelInfo(l).startStones, expected[l - 1][0]);
        EXPECT_EQ(levelInfo(l).target, expected[l - 1][1]);
        EXPECT_EQ(levelInfo(l).stepMs, expected[l - 1][2]);
    }
}

} // namespace
} // namespace glimmerock::testing
