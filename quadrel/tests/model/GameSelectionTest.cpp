// Selecting and removing groups, the points table, gravity and column closing.
#include <gtest/gtest.h>

#include "GameHarness.h"

namespace quadrel::test {
namespace {

// Rows run from the top, each ten letters and a newline, so a new row starts every 11 characters.
// The board is full: 100 blocks.
const std::string kBoard = "RRYBGGBYRG\n"
                           "RYYBGBBYRG\n"
                           "GRYGGBYRRG\n"
                           "BGRYGBYBRG\n"
                           "BGRYRRRRGB\n"
                           "YBGRBGYYBR\n"
                           "RRGGBBYYRR\n"
                           "YBBRRGGYYB\n"
                           "GYRBYGBRGY\n"
                           "BBYGRYRBYG\n";

// The expected values are the block count times a rate that grows with the group: 101 for 2
// blocks, 201 for 3 and 4, 401 for 5 and 8, 801 for 9 and 16, 1601 for 17 and 100. So 8 blocks
// give 8 * 401 = 3208, and a ninth lifts that to 9 * 801 = 7209.
TEST(GroupPoints, GrowsWithTheGroup)
{
    const std::pair<int, std::int32_t> table[] = {
        {0, 0}, {2, 202}, {3, 603}, {4, 804}, {5, 2005}, {8, 3208}, {9, 7209}, {16, 12816}, {17, 27217}, {100, 160100},
    };
    for (const auto& [blocks, points] : table)
        EXPECT_EQ(Game::GroupPoints(blocks), points) << blocks << " blocks";
}

TEST(Selection, ClickSelectsTheEdgeConnectedGroupOnly)
{
    GameHarness h;
    h.NewGameWith(kBoard);
    h.game.BlockClick(CellIndex(1, 1)); // the red group in the top left corner
    // 21 characters are two rows of ten and the newline between them; small letters are selected
    // blocks. Three blocks at 201 each make the 603.
    EXPECT_EQ(h.Ascii().substr(0, 21), "rrYBGGBYRG\nrYYBGBBYRG");
    EXPECT_EQ(h.game.SelectedCount(), 3);
    EXPECT_EQ(h.view.preview, " +603");
    EXPECT_TRUE(h.ShownMatchesModel());
    // Cell (3,2) is red and touches the group only at a corner.
    EXPECT_FALSE(h.game.IsSelected(CellIndex(3, 2)));
}

TEST(Selection, SecondClickOnTheGroupRemovesItAndScores)
{
    GameHarness h;
    h.NewGameWith(kBoard);
    h.game.BlockClick(CellIndex(5, 5)); // the row of four reds in row 5
    ASSERT_EQ(h.game.SelectedCount(), 4);
    // The second click need not repeat the first cell: column 7 belongs to the selected group in
    // columns 5 to 8.
    h.game.BlockClick(CellIndex(5, 7)); // another block of the same group
    EXPECT_EQ(h.game.Score(), 804);
    EXPECT_EQ(h.view.score, 804);
    EXPECT_EQ(h.view.preview, "");
    EXPECT_EQ(h.game.BlocksLeft(), 96);
    EXPECT_EQ(h.game.SelectedCount(), 0);
    EXPECT_EQ(h.view.cleared, "4%");
    // Columns 5..8 dropped by one row.
    EXPECT_EQ(h.Ascii(), "RRYB....RG\n"
                         "RYYBGGBYRG\n"
                         "GRYGGBBYRG\n"
                         "BGRYGBYRRG\n"
                         "BGRYGBYBGB\n"
                         "YBGRBGYYBR\n"
                         "RRGGBBYYRR\n"
                         "YBBRRGGYYB\n"
                         "GYRBYGBRGY\n"
                         "BBYGRYRBYG\n");
    EXPECT_TRUE(h.ShownMatchesModel());
}

TEST(Selection, ClickElsewhereMovesOrClearsTheSelection)
{
    GameHarness h;
    h.NewGameWith(kBoard);
    h.game.BlockClick(CellIndex(1, 1));
    // This pair is a different group, so the click drops the old selection, selects the two new
    // blocks and removes nothing.
    h.game.BlockClick(CellIndex(7, 1)); // the RR pair in row 7
    EXPECT_EQ(h.game.SelectedCount(), 2);
    EXPECT_EQ(h.view.preview, " +202");
    EXPECT_FALSE(h.game.IsSelected(CellIndex(1, 1)));
    EXPECT_EQ(h.game.Score(), 0);

    h.game.BlockClick(CellIndex(9, 1)); // a lone green block: only clears
    EXPECT_EQ(h.game.SelectedCount(), 0);
    EXPECT_EQ(h.view.preview, "");
    EXPECT_EQ(h.Ascii(), kBoard);
    EXPECT_EQ(h.game.BlocksLeft(), 100);
}

TEST(Selection, DoubleClickSelectsAndRemoves)
{
    GameHarness h;
    h.NewGameWith(kBoard);
    h.game.BlockClick(CellIndex(8, 2)); // first click of the double-click
    h.game.BlockDoubleClick(CellIndex(8, 2));
    EXPECT_EQ(h.game.Score(), 202);
    EXPECT_EQ(h.game.BlocksLeft(), 98);
    // A double-click on an unselected block does nothing.
    h.game.BlockDoubleClick(CellIndex(1, 1));
    EXPECT_EQ(h.game.SelectedCount(), 0);
    EXPECT_EQ(h.game.BlocksLeft(), 98);
}

TEST(Selection, BigGroupScoresItsTableValue)
{
    GameHarness h;
    // Nine reds in row 9 touch eight in row 10, 17 in all, and 17 * 1601 = 27217.
    h.NewGameWith(Bottom({"YRRRRRRRRR", "YRRRRRRRRY"}));
    h.game.BlockClick(CellIndex(10, 2));
    EXPECT_EQ(h.game.SelectedCount(), 17);
    h.game.BlockClick(CellIndex(9, 2));
    EXPECT_EQ(h.game.Score(), 27217);
}

TEST(Gravity, DropAndCloseTable)
{
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int click;
        std::vector<std::string> after;
    };
    // In the first case the yellow pair leaves row 9, so R and G in column 1 each fall one row. In
    // the second, columns 3 and 4 empty and columns 1 and 2 move right by two, the stacked Y
    // staying on its column. In the third, the gaps that were loaded close together with the new
    // one, leaving Y G B G at the right edge.
    const Case cases[] = {
        {"blocks above a gap fall",
         {"R.........", "G.........", "YY........", "BGRYBGRYBG"},
         CellIndex(9, 1),
         {"..........", "R.........", "G.........", "BGRYBGRYBG"}},
        {"an emptied column closes, columns to its left move right",
         {"Y.........", "YBRRGYBGYB"},
         CellIndex(10, 3),
         {"..Y.......", "..YBGYBGYB"}},
        {"columns pack against the right edge in their order", {"Y.G.B.RRG."}, CellIndex(10, 7), {"......YGBG"}},
    };
    for (const auto& c : cases) {
        GameHarness h;
        h.NewGameWith(Bottom(c.before));
        h.game.BlockClick(c.click);
        h.game.BlockClick(c.click);
        EXPECT_EQ(h.Ascii(), Bottom(c.after)) << c.name;
        EXPECT_TRUE(h.ShownMatchesModel()) << c.name;
    }
}

} // namespace
} // namespace quadrel::test
