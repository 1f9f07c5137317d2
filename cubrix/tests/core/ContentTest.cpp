// The shipped content: every puzzle is solved by its own solution and by nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelCheck.h"
#include "TestSupport.h"
#include "cubrix/GamePaths.h"
#include "cubrix/LevelFile.h"
#include "cubrix/ScriptFile.h"

namespace cubrix {
namespace {

namespace fs = std::filesystem;

fs::path data() { return test::sourceDir() / "cubrix/data"; }

int countFiles(const std::string& pattern)
{
    int n = 0;
    while (fs::exists(data() / (pattern + std::to_string(n + 1) + ".box")))
        ++n;
    return n;
}

TEST(ContentTest, EveryPuzzleIsSolvedByItsSolutionAndNotByWaiting)
{
    const int puzzles = countFiles("Levels/Puzzle/Level");
    EXPECT_GE(puzzles, 24);
    for (int n = 1; n <= puzzles; ++n) {
        const std::string level = (data() / GamePaths::puzzleLevel(n)).string();
        const LevelCheckResult solved = checkLevel(level, (data() / GamePaths::solution(n)).string());
        EXPECT_TRUE(solved.solved) << "puzzle " << n << "\n" << describe(solved);
        EXPECT_LT(solved.secondsUsed, solved.timeLimit) << "puzzle " << n;
        const LevelCheckResult idle = checkLevel(level, "");
        EXPECT_TRUE(idle.loaded);
        EXPECT_FALSE(idle.solved) << "puzzle " << n << " solves itself\n" << describe(idle);
        EXPECT_GT(idle.needRed + idle.needGreen + idle.needBlue, 0);
    }
}

// The checker's command line: its report and its exit status.
struct CheckRun {
    int status;
    std::string out, err;
};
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
        EXPECT_EQ(run.out.rfind("error: " + dir.file("Level5.box") + ": " + broken.reason, 0), 0u)
            << broken.kind << ": " << run.out;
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
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{}, {"--level", "0", "x.box"}, {"--level"},
                                                  {"a.box", "b.box", "c.box"}}) {
        const CheckRun run = levelcheck(wrong);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: cubrix-levelcheck"), std::string::npos) << run.err;
    }
}

TEST(LevelCheckTest, TheLevelNumberComesFromTheNameOrTheOption)
{
    EXPECT_EQ(levelNumberFromName("/a/b/Level17.box"), 17);
    for (const char* name : {"Level.box", "level3.box", "Level3.txt", "Level0.box", "Level99999.box", "x"})
        EXPECT_EQ(levelNumberFromName(name), 1) << name;
    // Boxes destroyed by a reaction score by the level: the same puzzle scores
    // more as a later one.
    const std::string level = (data() / GamePaths::puzzleLevel(9)).string();
    const std::string solution = (data() / GamePaths::solution(9)).string();
    const CheckRun byName = levelcheck({level, solution});
    const CheckRun asNine = levelcheck({"--level", "9", level, solution});
    const CheckRun asOne = levelcheck({"--level", "1", level, solution});
    ASSERT_EQ(byName.status, 0) << byName.out;
    EXPECT_EQ(byName.out, asNine.out);
    EXPECT_EQ(asOne.status, 0) << asOne.out;
    EXPECT_NE(asOne.out, asNine.out);
}

TEST(ContentTest, ChainLayoutsHoldOnlyFreeAndBlockedCells)
{
    const int layouts = countFiles("Levels/Cont/Level");
    EXPECT_GE(layouts, 12);
    int previousWalls = -1;
    for (int n = 1; n <= layouts; ++n) {
        std::ifstream in(data() / GamePaths::chainLevel(n));
        LevelHeader header;
        std::array<BoxColour, 2000> pieces{};
        int size = 0;
        const LevelData d = readLevel(in, header, pieces.data(), 2000, size);
        ASSERT_EQ(d.cellCount, 100) << n;
        const int wall = n == 1 ? 1 : 9; // level 1 is read as nine times its value
        int walls = 0;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                const int v = d.cells[x][y];
                EXPECT_TRUE(v == 0 || v == wall) << "layout " << n;
                walls += v == wall;
            }
        EXPECT_GE(walls, previousWalls) << "layout " << n << " is easier than the one before";
        previousWalls = walls;
    }
}

TEST(ContentTest, HelpScriptHasPlacementsAndPictures)
{
    Script help;
    readScriptFile((data() / GamePaths::helpScript()).string(), help);
    int placements = 0, pictures = 0;
    for (const ScriptEntry& e : help.entries) {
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
