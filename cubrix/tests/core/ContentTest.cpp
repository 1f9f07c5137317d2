// The shipped content: every puzzle is solved by its own solution and by nothing
// else, puzzles and chain layouts get harder one after the other, and mashing
// the buttons loses a chain game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "LevelCheck.h"
#include "TestSupport.h"
#include "cubrix/GameFlow.h"
#include "cubrix/GamePaths.h"
#include "cubrix/LevelFile.h"
#include "cubrix/ScriptFile.h"

namespace cubrix {
namespace {

namespace fs = std::filesystem;

fs::path data()
{
    return test::sourceDir() / "cubrix/data";
}

// Counts upwards from 1 and stops at the first missing number: files 1, 2 and 4 give 2. A gap in
// the numbering therefore hides the files after it from these tests, which is why the callers also
// demand a minimum.
int countFiles(const std::string& pattern)
{
    int n = 0;
    while (fs::exists(data() / (pattern + std::to_string(n + 1) + ".box")))
        ++n;
    return n;
}

// Every shipped puzzle checked once: its solution, a player's pace, nobody playing.
struct Checked {
    // The same puzzle checked with its solution and with no solution at all.
    LevelCheckResult solved, idle;
    LevelData board;
    LevelHeader goal;
};
// Built on the first call and shared afterwards, since checking every puzzle means playing it
// through. The tests that use it must only read it.
const std::vector<Checked>& shippedPuzzles()
{
    static const std::vector<Checked> all = [] {
        std::vector<Checked> out;
        const int puzzles = countFiles("Levels/Puzzle/Level");
        for (int n = 1; n <= puzzles; ++n) {
            const std::string level = (data() / GamePaths::puzzleLevel(n)).string();
            Checked c;
            // The puzzle number goes in as the level because boxes destroyed by a reaction score
            // by it.
            c.solved = checkLevel(level, (data() / GamePaths::solution(n)).string(), n);
            // An empty solution name stands for a player who does nothing.
            c.idle = checkLevel(level, "", n);
            std::ifstream in(level);
            // readLevel() needs room for the pieces, but only the board and the goal are kept for
            // the comparison of puzzles.
            std::vector<BoxColour> pieces(BoardGame::MaxPieces);
            int size = 0;
            c.board = readLevel(in, c.goal, pieces.data(), BoardGame::MaxPieces, size);
            out.push_back(c);
        }
        return out;
    }();
    return all;
}

TEST(ContentTest, EveryPuzzleIsSolvedByItsSolutionAtAPlayersPaceAndNotByWaiting)
{
    const auto& puzzles = shippedPuzzles();
    // Without this floor an empty or misplaced data folder would let the loop below pass without
    // checking anything.
    EXPECT_GE(puzzles.size(), 36u);
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const Checked& c = puzzles[i];
        EXPECT_TRUE(c.solved.solved) << "puzzle " << i + 1 << "\n" << describe(c.solved);
        EXPECT_TRUE(c.solved.humanSolved) << "puzzle " << i + 1 << "\n" << describe(c.solved);
        // The pace of a player must leave a twentieth of the clock unused: with a limit of 60 s,
        // at most 57 s.
        EXPECT_LE(c.solved.humanSeconds, 0.95 * c.solved.timeLimit) << "puzzle " << i + 1;
        // Asked before the next check, because a level that failed to load would also count as not
        // solved.
        EXPECT_TRUE(c.idle.loaded);
        EXPECT_FALSE(c.idle.solved) << "puzzle " << i + 1 << " solves itself\n" << describe(c.idle);
    }
}

TEST(ContentTest, DifficultyRisesAndTheClockDecidesAThirdOfTheLaterPuzzles)
{
    const auto& puzzles = shippedPuzzles();
    // Lies below the first puzzle's expected difficulty, so the first comparison needs no special
    // case. After that each value must be strictly greater than the one before; a tie fails.
    double previous = -1;
    int later = 0, clockDecided = 0;
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        const LevelCheckResult& r = puzzles[i].solved;
        const double d = difficulty(r);
        EXPECT_GT(d, previous) << "puzzle " << i + 1 << " is not harder than the one before\n" << describe(r);
        previous = d;
        // The later half: with 36 puzzles, indices 18 to 35.
        if (i >= puzzles.size() / 2) {
            ++later;
            const double share = r.humanSeconds / r.timeLimit;
            // Adds 1 when the player's pace uses 70 to 95 percent of the clock. For a limit of 60
            // s that is 42 to 57 s.
            clockDecided += share >= 0.70 && share <= 0.95;
        }
    }
    // A third, asked in whole numbers: of 18 later puzzles at least 6 must qualify, as 3 * 6 = 18.
    EXPECT_GE(3 * clockDecided, later) << clockDecided << " of " << later;
    // No two puzzles start from the same board with the same goal.
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        for (std::size_t j = i + 1; j < puzzles.size(); ++j) {
            const Checked &a = puzzles[i], &b = puzzles[j];
            const bool sameBoard = std::equal(&a.board.cells[0][0], &a.board.cells[0][0] + 100, &b.board.cells[0][0]);
            const bool sameGoal = a.goal.needRed == b.goal.needRed && a.goal.needGreen == b.goal.needGreen &&
                                  a.goal.needBlue == b.goal.needBlue;
            // A board may be used again as long as at least one of the three colour goals differs.
            EXPECT_FALSE(sameBoard && sameGoal) << "puzzles " << i + 1 << " and " << j + 1;
        }
}

TEST(ContentTest, NoPuzzleIsSolvedByRandomPlay)
{
    const int puzzles = countFiles("Levels/Puzzle/Level");
    for (int n = 1; n <= puzzles; ++n)
        for (std::uint32_t seed = 1; seed <= 6; ++seed)
            EXPECT_FALSE(solvedByRandomPlay((data() / GamePaths::puzzleLevel(n)).string(), n, seed))
                << "puzzle " << n << ", seed " << seed;
}

// The checker's command line: its report and its exit status.
struct CheckRun {
    // 0 when the level is solved, 1 when it is whole but not solved, 2 when a file or the command
    // line is unusable.
    int status;
    std::string out, err;
};
// Runs the checker inside the test process, with both output streams captured as text.
CheckRun levelcheck(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = runLevelCheck(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(LevelCheckTest, EveryBrokenFileIsNamedWithItsFault)
{
    test::TempDir dir;
    for (const test::BrokenLevel& broken : test::brokenLevels()) {
        dir.write("Level5.box", broken.text);
        const CheckRun run = levelcheck({dir.file("Level5.box")});
        EXPECT_EQ(run.status, 2) << broken.kind;
        // rfind() with position 0 matches only at the very start, so the report has to open with
        // the file and the fault.
        EXPECT_EQ(run.out.rfind("error: " + dir.file("Level5.box") + ": " + broken.reason, 0), 0u)
            << broken.kind << ": " << run.out;
        // A broken file must get no verdict, not even the word inside "not solved".
        EXPECT_EQ(run.out.find("solved"), std::string::npos) << run.out;
    }
    const CheckRun noLevel = levelcheck({"/nonexistent/Level.box"});
    EXPECT_EQ(noLevel.status, 2);
    EXPECT_EQ(noLevel.out, "error: /nonexistent/Level.box: no such file\n");
    dir.write("Level5.box", test::wholeLevel());
    const CheckRun noSolution = levelcheck({dir.file("Level5.box"), "/nonexistent/Solution.box"});
    EXPECT_EQ(noSolution.status, 2);
    EXPECT_EQ(noSolution.out, "error: /nonexistent/Solution.box: no such file\n");
    EXPECT_EQ(levelcheck({dir.file("Level5.box")}).status, 1); // whole, and nobody plays it
    // No file, a level below 1, an option without its value, and one file too many. These print
    // the usage on the error stream, whereas faults in files go to the normal output.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{}, {"--level", "0", "x.box"}, {"--level"}, {"a.box", "b.box", "c.box"}}) {
        const CheckRun run = levelcheck(wrong);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: cubrix-levelcheck"), std::string::npos) << run.err;
    }
}

TEST(LevelCheckTest, TheLevelNumberComesFromTheNameOrTheOption)
{
    EXPECT_EQ(levelNumberFromName("/a/b/Level17.box"), 17);
    // Each of these falls back to 1: no number, a small first letter, another ending, zero, a
    // number too large, and no pattern at all.
    for (const char* name : {"Level.box", "level3.box", "Level3.txt", "Level0.box", "Level99999.box", "x"})
        EXPECT_EQ(levelNumberFromName(name), 1) << name;
    // Boxes destroyed by a reaction score by the level: the same puzzle scores
    // more as a later one. Here cyan sets off a red box and destroys a red single.
    test::TempDir dir;
    std::string cells;
    // Puts a red 2 by 2 block at x = 3..4, y = 4..5 and a red single at (7, 4). Columns are x and
    // rows are y.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            cells += (row == 4 || row == 5) && (col == 3 || col == 4) ? "1 " : row == 4 && col == 7 ? "1 " : "0 ";
    dir.write("Level9.box", cells + "\n60\n1 0 0\n2 3 3 2\n");
    // The second to fourth fields are x, y and colour. Green at (5, 4) and (6, 5) with blue at (6,
    // 4) and (5, 5) makes cyan, whose reach of x = 4..7 touches both the red block and the red
    // single.
    dir.write("Solution9.box", "1 5 4 2 300\n1 6 4 3 300\n1 5 5 3 300\n1 6 5 2 300\n");
    const std::string level = dir.file("Level9.box"), solution = dir.file("Solution9.box");
    const CheckRun byName = levelcheck({level, solution});
    const CheckRun asNine = levelcheck({"--level", "9", level, solution});
    const CheckRun asOne = levelcheck({"--level", "1", level, solution});
    ASSERT_EQ(byName.status, 0) << byName.out;
    // The name Level9.box must have the same effect as giving 9 by the option.
    EXPECT_EQ(byName.out, asNine.out);
    EXPECT_EQ(asOne.status, 0) << asOne.out;
    // The single falls at chain 0 and scores (2 - 1) * level + 1, so 2 points at level 1 and 10 at
    // level 9, which changes the report though both runs succeed.
    EXPECT_NE(asOne.out, asNine.out);
}

// A chain-mode layout and how much room it leaves to build large boxes.
struct Layout {
    bool wall[10][10] = {}; // [x][y]
    int seconds = 0;        // the beat of the dropped boxes

    // Expects x and y in 0..8, since it looks one cell further each way without checking the
    // bounds.
    bool freeWindow(int x, int y) const
    {
        return !wall[x][y] && !wall[x + 1][y] && !wall[x][y + 1] && !wall[x + 1][y + 1];
    }
    // Counts overlapping windows too: a free patch of 2 by 3 cells has two, and a board without
    // walls has 9 * 9 = 81.
    int freeWindows() const
    {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                n += freeWindow(x, y);
        return n;
    }
    // The most free 2 by 2 squares side by side, row pair by row pair: `covered`
    // holds the cells of row y taken by squares from the row above.
    int disjointSquares() const
    {
        // One entry for each row and each 10-bit mask of covered cells, found at y * 1024 +
        // covered; -1 means not worked out yet. The vector never grows, so the reference taken
        // into it below stays valid through the recursion.
        std::vector<int> memo(10 * 1024, -1);
        std::function<int(int, unsigned)> fromRow = [&](int y, unsigned covered) {
            // A square needs the row below it as well, so none can start in row 9.
            if (y >= 9)
                return 0;
            int& known = memo[static_cast<std::size_t>(y) * 1024 + covered];
            if (known >= 0)
                return known;
            int best = 0;
            // Tries every way to fill row y from column x on. `here` marks cells taken in this
            // row, `below` those the new squares take in the next, and n counts the squares
            // placed.
            std::function<void(int, unsigned, unsigned, int)> place = [&](int x, unsigned here, unsigned below, int n) {
                // No square fits from column 9 on, so the row is done and its `below` becomes the
                // next row's `covered`.
                if (x >= 9) {
                    best = std::max(best, n + fromRow(y + 1, below));
                    return;
                }
                // Leaving the column free is tried as well, since a square taken greedily here may
                // block better ones further on.
                place(x + 1, here, below, n);
                // The mask 3u covers a pair of columns: at x = 2, bits 2 and 3 must both be clear,
                // and placing a square sets them in both rows.
                if (freeWindow(x, y) && !((here >> x) & 3u))
                    place(x + 2, here | (3u << x), below | (3u << x), n + 1);
            };
            place(0, covered, 0, 0);
            return known = best;
        };
        return fromRow(0, 0);
    }
    // Every free cell lies in a free window, and the free cells hang together.
    bool noDeadEnds() const
    {
        // Two conditions in turn: each free cell must belong to some free window, then a flood
        // fill from one free cell must reach all the others.
        bool inWindow[10][10] = {};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (freeWindow(x, y))
                    inWindow[x][y] = inWindow[x + 1][y] = inWindow[x][y + 1] = inWindow[x + 1][y + 1] = true;
        int free = 0, first = -1;
        for (int k = 0; k < 100; ++k)
            if (!wall[k % 10][k / 10]) {
                // Such a cell could take a box that can never become part of a large one.
                if (!inWindow[k % 10][k / 10])
                    return false;
                ++free;
                first = first < 0 ? k : first;
            }
        std::vector<int> todo{first};
        bool seen[100] = {};
        seen[first] = true;
        int reached = 0;
        while (!todo.empty()) {
            const int k = todo.back();
            todo.pop_back();
            ++reached;
            const int x = k % 10, y = k / 10;
            // Only side neighbours connect; two areas that touch at a corner count as separate.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (BoardGame::onBoard(nx, ny) && !wall[nx][ny] && !seen[ny * 10 + nx]) {
                    // Marked when pushed, not when taken out, so no cell enters the list twice and
                    // `reached` can be compared with the number of free cells.
                    seen[ny * 10 + nx] = true;
                    todo.push_back(ny * 10 + nx);
                }
            }
        }
        return reached == free;
    }
};

TEST(ContentTest, ChainLayoutsGetHarderLevelByLevelWithoutADeadEnd)
{
    const int layouts = countFiles("Levels/Cont/Level");
    EXPECT_GE(layouts, 12);
    Layout previous;
    for (int n = 1; n <= layouts; ++n) {
        std::ifstream in(data() / GamePaths::chainLevel(n));
        LevelHeader header;
        std::array<BoxColour, 2000> pieces{};
        int size = 0;
        const LevelData d = readLevel(in, header, pieces.data(), 2000, size);
        // Ends the test on an unreadable layout, so nothing below compares a half-read board.
        ASSERT_EQ(d.problem, "") << "layout " << n;
        EXPECT_EQ(chainLayoutProblem(d, n), "") << "layout " << n;
        Layout layout;
        layout.seconds = header.timeLimit;
        // The first layout therefore stores its walls as 1, and 1 * 9 gives the 9 that the other
        // layouts hold directly.
        const int wall = n == 1 ? 1 : 9; // level 1 is read as nine times its value
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                layout.wall[x][y] = d.cells[x][y] == wall;
        EXPECT_TRUE(layout.noDeadEnds()) << "layout " << n;
        // Without walls, 25 squares fit side by side, so a layout must keep room for a little over
        // half of them.
        EXPECT_GE(layout.disjointSquares(), 13) << "layout " << n;
        EXPECT_GE(layout.seconds, 2) << "layout " << n;
        if (n > 1) {
            // The free windows must shrink with each layout, while the disjoint squares and the
            // beat may also stay the same.
            EXPECT_LT(layout.freeWindows(), previous.freeWindows()) << "layout " << n;
            EXPECT_LE(layout.disjointSquares(), previous.disjointSquares()) << "layout " << n;
            EXPECT_LE(layout.seconds, previous.seconds) << "layout " << n;
        }
        previous = layout;
    }
}

// A chain game on the shipped layouts, played by a bot that clicks every so
// many frames; returns the level reached, and whether the board filled up
// within the minutes given.
struct ChainRun {
    // The highest level seen during the run, not necessarily the one it ended on.
    int level = 1;
    bool lost = false;
};
ChainRun playChain(int everyFrames, const std::function<int(const GameFlow&, RandomSource&)>& pick, std::uint32_t seed,
                   int minutes)
{
    // Gives the game a throwaway folder for its records, so a run does not write them among the
    // shipped data.
    test::TempDir records;
    ManualClock clock;
    SilentSound sound;
    NoParticles particles;
    // Shared by the game and the bot, so a bot that draws numbers also shifts what the game draws.
    // One seed fixes both.
    StdRandom random(seed);
    DefaultDialogs dialogs;
    GameFlow flow(
        {clock, sound, particles, random, dialogs, dialogs, GamePaths{data().string(), records.path().string()}});
    flow.startUp();
    auto frame = [&] {
        // The clock moves only here, 30 ms a frame, so a run depends on the number of frames and
        // not on the speed of the machine.
        clock.advance(30);
        flow.stepFlow(1.f);
    };
    // The way into a chain game: a click, the end of the transition, option 2, the playing screen,
    // then one more click. Both waits are bounded so that a stuck screen cannot hang the test.
    flow.clickAnywhere();
    for (int i = 0; i < 100 && flow.transition() != cubrix::Transition::None; ++i)
        frame();
    flow.clickOption(2);
    for (int i = 0; i < 200 && flow.screen() != Screen::Playing; ++i)
        frame();
    flow.clickAnywhere();
    ChainRun run;
    // 2000 frames of 30 ms make one minute, so five minutes are 10000 frames unless the game
    // leaves the playing screen sooner.
    for (int i = 0; i < minutes * 2000 && flow.screen() == Screen::Playing; ++i) {
        if (i % everyFrames == 0) {
            const int k = pick(flow, random);
            // A negative pick means that the bot lets this turn pass.
            if (k >= 0)
                flow.clickCell(k % 10, k / 10);
        }
        frame();
        run.level = std::max(run.level, flow.board().level());
    }
    // Still on the playing screen here means that the time ran out first, so the game was not
    // lost.
    run.lost = flow.screen() != Screen::Playing;
    return run;
}

// Button-mashing: the next free cell in turn, or any free cell at random.
int mashInTurn(const GameFlow& flow, RandomSource&)
{
    for (int k = 0; k < BoardGame::CellCount; ++k) {
        const Cell& c = flow.board().cells()[static_cast<std::size_t>(k)];
        // A cell with a box on its way can still read Empty; the phase tells it apart from one
        // that is really free.
        if (c.state == CellState::Empty && c.phase != CellPhase::Falling)
            return k;
    }
    return -1;
}
int mashAnywhere(const GameFlow& flow, RandomSource& random)
{
    // Gives up after 200 draws even if a cell is free. With a single free cell that happens in
    // about 13 of 100 turns, and the turn is then skipped.
    for (int tries = 0; tries < 200; ++tries) {
        const int k = static_cast<int>(random.next() % BoardGame::CellCount);
        const Cell& c = flow.board().cells()[static_cast<std::size_t>(k)];
        if (c.state == CellState::Empty && c.phase != CellPhase::Falling)
            return k;
    }
    return -1;
}

// A player who aims: finishes a mixed square next to large boxes of its target
// colour where it can, keeps squares open for a mix otherwise, and waits when
// no cell helps while the board still has room.
int aim(const GameFlow& flow, RandomSource&)
{
    const BoardGame& b = flow.board();
    const int colour = toInt(b.queue()[0]);
    auto resting = [](const Cell& c) { return c.state == CellState::Single && c.phase != CellPhase::Falling; };
    auto freeCell = [](const Cell& c) { return c.state == CellState::Empty && c.phase != CellPhase::Falling; };
    double best = 0;
    int bestCell = -1, free = 0;
    for (int k = 0; k < BoardGame::CellCount; ++k) {
        const int x = k % 10, y = k / 10;
        if (!freeCell(b.cell(x, y)))
            continue;
        ++free;
        // Above the starting best of 0, so any free cell can be chosen when nothing better turns
        // up.
        double value = 0.1;
        // The cell can be a corner of up to four squares; each is rated, and the best rating
        // counts for the cell.
        for (int ax = x - 1; ax <= x; ++ax)
            for (int ay = y - 1; ay <= y; ++ay) {
                if (ax < 0 || ay < 0 || ax > 8 || ay > 8)
                    continue;
                int count[4] = {}, singles = 0;
                bool blocked = false;
                for (int dx = 0; dx < 2; ++dx)
                    for (int dy = 0; dy < 2; ++dy) {
                        const Cell& c = b.cell(ax + dx, ay + dy);
                        if (ax + dx == x && ay + dy == y)
                            ++count[colour >= 1 && colour <= 3 ? colour : 0];
                        else if (resting(c) && isPrimary(c.colour))
                            ++count[toInt(c.colour)], ++singles;
                        else if (!freeCell(c))
                            blocked = true;
                    }
                if (blocked)
                    continue;
                // True for exactly two pairs of different primaries, the only make-up that gives a
                // mixed box.
                const bool mix = (count[1] == 2) + (count[2] == 2) + (count[3] == 2) == 2;
                if (singles == 3 && mix) {
                    const BoxColour mixed = count[1] == 2 && count[2] == 2 ? BoxColour::Yellow
                                            : count[1] == 2                ? BoxColour::Magenta
                                                                           : BoxColour::Cyan;
                    double v = 5;
                    // Covers the square and one ring around it, which is the reach of a new box of
                    // radius 1.
                    for (int cx = ax - 1; cx <= ax + 2; ++cx)
                        for (int cy = ay - 1; cy <= ay + 2; ++cy)
                            if (BoardGame::onBoard(cx, cy)) {
                                const Cell& c = b.cell(cx, cy);
                                // Traces a member back to its anchor, where the colour of the
                                // large box is read. Every cell within reach adds 4, so a target
                                // box along a whole side makes 5 + 2 * 4 = 13.
                                const CellRef owner = c.state == CellState::Anchor ? CellRef{cx, cy} : c.anchor;
                                if (c.state != CellState::Single && owner.valid() &&
                                    b.cell(owner.x, owner.y).colour == targetColour(mixed))
                                    v += 4;
                            }
                    value = std::max(value, v);
                } else if (singles == 3) {
                    // Three singles without a mix complete a box of one primary, worth less than
                    // any mix but more than an unfinished square.
                    value = std::max(value, 4.0);
                } else if (std::max({count[1], count[2], count[3]}) <= 2) {
                    // An unfinished square counts only while no colour has more than two corners,
                    // because a third would rule out a mix. Two singles already there give 1 + 2 =
                    // 3.
                    value = std::max(value, 1.0 + singles);
                }
            }
        if (value > best) {
            best = value;
            bestCell = k;
        }
    }
    // A value of 2 or more means the box completes a square or joins one with a single in it.
    // Below that the bot places only while more than 40 cells are free: on an empty board the best
    // is 1, and it plays because all 100 are free.
    return best >= 2 || free > 40 ? bestCell : -1;
}

// The bots differ only in how often and where they click: 5, 15 and 30 frames of 30 ms are 0.15,
// 0.45 and 0.9 s. Mashing must lose within five minutes without passing level 2.
TEST(ContentTest, ButtonMashingLosesTheChainGameWhileAimingPlaysOn)
{
    // Mashing, a box every 0.15 s or 0.45 s, cell after cell or anywhere.
    for (int every : {5, 15})
        for (auto mash : {mashInTurn, mashAnywhere})
            for (std::uint32_t seed = 1; seed <= 2; ++seed) {
                const ChainRun run = playChain(every, mash, seed, 5);
                EXPECT_TRUE(run.lost) << "every " << every << " frames, seed " << seed;
                EXPECT_LE(run.level, 2) << "every " << every << " frames, seed " << seed;
            }
    // Aiming at about a box a second, the board does not fill in that time.
    for (std::uint32_t seed = 1; seed <= 2; ++seed)
        EXPECT_FALSE(playChain(30, aim, seed, 5).lost) << "seed " << seed;
}

TEST(ContentTest, HelpScriptHasPlacementsAndPictures)
{
    Script help;
    readScriptFile((data() / GamePaths::helpScript()).string(), help);
    int placements = 0, pictures = 0;
    for (const ScriptEntry& e : help.entries) {
        // Every entry that is not a placement is taken as a picture, so its path must start with
        // Help/.
        if (e.kind == ScriptEntry::Placement) {
            ++placements;
            EXPECT_TRUE(e.x >= 0 && e.x < 10 && e.y >= 0 && e.y < 10);
        } else {
            ++pictures;
            EXPECT_EQ(e.picture.rfind("Help/", 0), 0u);
        }
    }
    EXPECT_GE(placements, 10);
    EXPECT_LE(placements, 69);
    EXPECT_GE(pictures, 8);
}

} // namespace
} // namespace cubrix
