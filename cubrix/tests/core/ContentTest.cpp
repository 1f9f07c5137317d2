// The shipped content: every puzzle is solved by its own solution and by nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(ContentTest, TheCheckerNamesTheFileItCannotRead)
{
    const std::string level = (data() / GamePaths::puzzleLevel(1)).string();
    const LevelCheckResult noSolution = checkLevel(level, "/nonexistent/Solution.box");
    EXPECT_FALSE(noSolution.loaded);
    EXPECT_NE(describe(noSolution).find("solution file /nonexistent/Solution.box"), std::string::npos) << describe(noSolution);
    const LevelCheckResult noLevel = checkLevel("/nonexistent/Level.box", "");
    EXPECT_NE(describe(noLevel).find("level file /nonexistent/Level.box"), std::string::npos) << describe(noLevel);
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
