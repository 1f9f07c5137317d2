// Mix-ups, the all-clear blink, the countdown, rounds and the game button.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameHarness.h"

namespace quadrel::test {
namespace {

// Removing the green pair leaves R Y R Y: stuck, but pairs are possible.
const std::string kStuckAfterGreens = Bottom({"....RYGGRY"});
// The left green block: column 7 of the bottom row, matching the seventh character of the string
// above.
constexpr int kGreens = CellIndex(10, 7);

// The first click selects the group around the cell, the second takes it away. The assertion
// catches a lone or empty cell, but it returns from this helper only, so the calling test runs on
// after a failure.
void Remove(GameHarness& h, int cell)
{
    h.game.BlockClick(cell);
    ASSERT_GT(h.game.SelectedCount(), 0) << "no group at cell " << cell;
    h.game.BlockClick(cell);
}

// Tallies the blocks per colour in the order R Y G B. Codes start at 1, so code 1 (R) lands in
// slot 0; empty cells are skipped.
std::array<int, 4> Counts(const GameHarness& h)
{
    std::array<int, 4> counts{};
    for (int cell = 1; cell <= kCells; ++cell) {
        const int code = PlainColour(h.game.BlockColour(cell));
        if (code > 0)
            ++counts[code - 1];
    }
    return counts;
}

// Drives rounds to their end the quickest way: a board of four different
// colours gets stuck at once and its first scramble tick ends the round.
void EndRoundNow(GameHarness& h)
{
    h.Load(Bottom({"......RYGB"}));
    h.game.MixButtonClick();
    h.game.ScrambleTimerTick();
}

TEST(MixUp, StuckBoardAfterARemovalIsMixedUntilAMoveIsLeft)
{
    GameHarness h;
    h.NewGameWith(kStuckAfterGreens);
    // Columns 7 and 8 empty out and close, so the R and Y from columns 5 and 6 move right and the
    // bottom row reads R Y R Y in columns 7 to 10. With no pair left, the removal itself starts
    // the scramble timer.
    Remove(h, kGreens);
    EXPECT_TRUE(h.timers.running[TimerId::Scramble]);
    EXPECT_EQ(h.game.ScrambleSteps(), 10);

    EXPECT_EQ(h.RunScramble(), 10);
    // CheckBoard answers false while the board still has a move, so this asserts that the last
    // deal left a touching pair. MixState -1 marks the round's mix-up as spent.
    EXPECT_FALSE(h.game.CheckBoard());
    EXPECT_EQ(h.game.MixState(), -1);
    EXPECT_FALSE(h.view.enabled[Button::MixUp]);
    EXPECT_TRUE(h.timers.running[TimerId::Game]);
    EXPECT_EQ(h.game.RoundCount(), 0);
    // The same colours, dealt over the same cells.
    EXPECT_EQ(Counts(h), (std::array<int, 4>{2, 2, 0, 0}));
    for (int column = 7; column <= 10; ++column)
        EXPECT_NE(h.game.BlockColour(CellIndex(10, column)), kEmpty);
    EXPECT_TRUE(h.ShownMatchesModel());
}

// With two reds and a yellow, R R Y and Y R R hold a pair and only R Y R does not. Twenty seeds
// give the dealing many chances to end on the bad order, which a yellow in column 9, the middle
// one, would show.
TEST(MixUp, ThreeBlocksAreDealtUntilThePairTouches)
{
    for (int seed = 0; seed < 20; ++seed) {
        GameHarness h;
        h.random.Randomize(seed);
        h.NewGameWith(Bottom({".......RYR"}));
        h.game.MixButtonClick();
        h.RunScramble();
        EXPECT_EQ(h.game.RoundCount(), 0) << "seed " << seed;
        EXPECT_FALSE(h.game.CheckBoard()) << "seed " << seed;
        EXPECT_NE(h.game.BlockColour(CellIndex(10, 9)), kYellow) << "seed " << seed;
    }
}

// Each colour occurs once, so no deal could bring two alike together. The single tick must end the
// round and leave the board as it was.
TEST(MixUp, BoardThatCannotPairEndsTheRoundWithoutScrambling)
{
    GameHarness h;
    h.NewGameWith(Bottom({"......RYGB"}));
    const std::string before = h.Ascii();
    h.game.MixButtonClick();
    h.game.ScrambleTimerTick();
    EXPECT_EQ(h.Ascii(), before);
    EXPECT_EQ(h.game.RoundCount(), 1);
    EXPECT_TRUE(h.view.visible[Picture::Round2Banner]);
    EXPECT_FALSE(h.timers.Any());
}

TEST(MixUp, SecondStuckBoardEndsTheRoundWithoutTheButton)
{
    GameHarness h;
    h.NewGameWith(kStuckAfterGreens);
    Remove(h, kGreens);
    h.RunScramble(); // the round's one mix-up, started automatically
    ASSERT_EQ(h.game.MixState(), -1);

    // Puts a new board into the same round, so MixState stays at -1 and the next removal finds no
    // mix-up left to spend.
    h.Load(kStuckAfterGreens);
    Remove(h, kGreens);
    ASSERT_TRUE(h.timers.running[TimerId::Scramble]);
    // The timer was started all the same, but its first tick ends the round instead of dealing.
    // MixState returns to 0 for the next round while the button stays off under the banner.
    h.game.ScrambleTimerTick();
    EXPECT_EQ(h.game.RoundCount(), 1);
    EXPECT_EQ(h.game.MixState(), 0);
    EXPECT_TRUE(h.view.visible[Picture::Round2Banner]);
    EXPECT_FALSE(h.view.enabled[Button::MixUp]);
    EXPECT_FALSE(h.timers.Any());
}

TEST(MixUp, ClearsASelectionBeforeDealing)
{
    GameHarness h;
    h.NewGameWith(Bottom({"RRYYGGBBRY"}));
    h.game.BlockClick(CellIndex(10, 1));
    ASSERT_EQ(h.game.SelectedCount(), 2);
    // A deal moves colours between cells, so a selection kept across it would mark blocks that no
    // longer form a group. The counts show that the two selected reds are dealt as plain ones: 3
    // R, 3 Y, 2 G, 2 B.
    h.game.MixButtonClick();
    h.game.ScrambleTimerTick();
    EXPECT_EQ(h.game.SelectedCount(), 0);
    for (int cell = 1; cell <= kCells; ++cell)
        EXPECT_FALSE(h.game.IsSelected(cell));
    EXPECT_EQ(h.view.preview, "");
    EXPECT_EQ(Counts(h), (std::array<int, 4>{3, 3, 2, 2}));
}

TEST(AllClear, LastRemovalAddsTheBonusBlinksAndEndsTheRound)
{
    GameHarness h;
    h.NewGameWith(Bottom({"........GG"}));
    Remove(h, CellIndex(10, 9));
    EXPECT_EQ(h.game.Score(), 202 + 25000);
    EXPECT_EQ(h.view.bonusText, "All Clear bonus: 25,000!");
    EXPECT_EQ(h.view.cleared, "100%");
    EXPECT_TRUE(h.timers.running[TimerId::Bonus]);
    EXPECT_FALSE(h.timers.running[TimerId::Game]);
    EXPECT_FALSE(h.timers.running[TimerId::Scramble]);
    EXPECT_FALSE(h.view.enabled[Button::MixUp]);

    // Drops whatever the removal itself recorded, so the 19 entries checked below come from the 19
    // ticks: yellow at index 0, white at 1, yellow again at 18.
    h.view.bonusColours.clear();
    for (int tick = 1; tick < 20; ++tick)
        h.game.BonusTimerTick();
    EXPECT_EQ(h.game.RoundCount(), 0);
    ASSERT_EQ(h.view.bonusColours.size(), 19u);
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_EQ(h.view.bonusColours[i], i % 2 == 0 ? BonusColour::Yellow : BonusColour::White) << i;

    h.game.BonusTimerTick(); // the 20th, after five seconds
    EXPECT_EQ(h.view.bonusColours.back(), BonusColour::Background);
    EXPECT_FALSE(h.timers.Any());
    EXPECT_EQ(h.game.RoundCount(), 1);
    EXPECT_TRUE(h.view.visible[Picture::Round2Banner]);
}

TEST(AllClear, DuringAMixUpTheScrambleStops)
{
    GameHarness h;
    h.NewGameWith(Bottom({"........GG"}));
    // Clicks still count between the start of the mix-up and its first tick. The removal empties
    // the board, so the pending scramble has to give way to the bonus blink.
    h.game.MixButtonClick();
    Remove(h, CellIndex(10, 9));
    EXPECT_FALSE(h.timers.running[TimerId::Scramble]);
    EXPECT_TRUE(h.timers.running[TimerId::Bonus]);
}

TEST(Countdown, ShowsMinutesAndSecondsAndEndsTheGameAtZero)
{
    const std::pair<int, const char*> texts[] = {{60, "1:00"}, {59, "0:59"}, {10, "0:10"},
                                                 {9, "0:09"},  {0, "0:00"},  {125, "2:05"}};
    for (const auto& [seconds, text] : texts)
        EXPECT_EQ(Game::TimeText(seconds), text);

    GameHarness h;
    h.game.GameButtonClick();
    EXPECT_EQ(h.view.time, "1:00");
    for (int tick = 1; tick < 60; ++tick)
        h.game.GameTimerTick();
    EXPECT_EQ(h.view.time, "0:01");
    EXPECT_TRUE(h.view.messages.empty());

    h.game.GameTimerTick();
    EXPECT_EQ(h.view.messages, std::vector<std::string>{"Time's up!"});
    EXPECT_EQ(h.view.time, "0:00");
    EXPECT_TRUE(h.view.visible[Picture::GameOver]);
    EXPECT_FALSE(h.timers.Any());
    EXPECT_FALSE(h.view.enabled[Button::Game]);
    EXPECT_FALSE(h.view.enabled[Button::MixUp]);
}

TEST(Rounds, CaptionsAndTheRoundBanner)
{
    GameHarness h;
    h.game.GameButtonClick();
    EXPECT_EQ(h.view.caption, "Quadrel - Round 1");
    EXPECT_EQ(h.view.panel, Panel::Game);
    EXPECT_EQ(h.view.gameCaption, "&End Game");
    EXPECT_FALSE(h.view.enabled[Button::Help]);

    // Runs the clock down to 35 seconds, so that the 60 checked after the banner click proves a
    // reset.
    for (int tick = 0; tick < 25; ++tick)
        h.game.GameTimerTick();
    EndRoundNow(h);
    ASSERT_TRUE(h.view.visible[Picture::Round2Banner]);
    // The board is frozen under the banner.
    h.Load(Bottom({"........GG"}));
    // In a running round a click would select this pair, so a count of 0 shows that both kinds of
    // click are refused.
    h.game.BlockClick(CellIndex(10, 10));
    h.game.BlockDoubleClick(CellIndex(10, 10));
    EXPECT_EQ(h.game.SelectedCount(), 0);

    h.game.RoundBannerClick();
    EXPECT_FALSE(h.view.visible[Picture::Round2Banner]);
    EXPECT_EQ(h.view.caption, "Quadrel - Round 2");
    EXPECT_EQ(h.game.BlocksLeft(), 100);
    EXPECT_EQ(h.game.SecondsLeft(), 60);
    EXPECT_EQ(h.view.time, "1:00");
    EXPECT_EQ(h.view.cleared, "0%");
    EXPECT_TRUE(h.view.enabled[Button::MixUp]);
    EXPECT_TRUE(h.timers.running[TimerId::Game]);
    EXPECT_EQ(h.game.MixState(), 0);
}

TEST(Rounds, SecondRoundEndsTheGameBelowTheBonusScore)
{
    struct Case {
        std::int32_t score;
        bool bonus;
    };
    // The two scores sit on either side of the limit: 100000 earns the bonus round, one point less
    // ends the game.
    for (const Case c : {Case{99999, false}, Case{100000, true}}) {
        GameHarness h;
        h.game.GameButtonClick();
        EndRoundNow(h);
        h.game.RoundBannerClick();
        h.game.AddToScore(c.score - h.game.Score());
        EndRoundNow(h);
        EXPECT_EQ(h.game.RoundCount(), 2);
        EXPECT_EQ(h.game.BonusRound(), c.bonus) << c.score;
        EXPECT_EQ(h.view.visible[Picture::BonusRoundBanner], c.bonus) << c.score;
        EXPECT_EQ(h.view.visible[Picture::GameOver], !c.bonus) << c.score;
        EXPECT_EQ(h.view.VisiblePictures(), 1);
        if (!c.bonus)
            continue;
        // One handler serves both banners. The third round is the last: its end leads to game over
        // although the score is still at the bonus limit.
        h.game.RoundBannerClick();
        EXPECT_EQ(h.view.caption, "Quadrel - Round 3");
        EndRoundNow(h);
        EXPECT_TRUE(h.view.visible[Picture::GameOver]);
        EXPECT_EQ(h.game.RoundCount(), 3);
    }
}

TEST(GameButton, EndGameStopsEverythingAndASelectionDoesNotCarryOver)
{
    GameHarness h;
    h.NewGameWith(kStuckAfterGreens);
    h.game.AddToScore(5000);
    h.game.MixButtonClick();
    h.game.BlockClick(CellIndex(10, 7)); // leave a group selected

    h.game.GameButtonClick(); // End Game
    EXPECT_FALSE(h.timers.Any());
    EXPECT_EQ(h.game.Score(), 0);
    EXPECT_EQ(h.view.score, 0);
    EXPECT_EQ(h.Ascii(), Bottom({}));
    EXPECT_EQ(h.view.panel, Panel::Scores);
    EXPECT_EQ(h.view.gameCaption, "&New Game");
    EXPECT_TRUE(h.view.enabled[Button::Help]);
    EXPECT_FALSE(h.view.enabled[Button::MixUp]);
    EXPECT_EQ(h.view.time, "1:00");
    EXPECT_EQ(h.game.RoundCount(), 0);

    h.NewGameWith(Bottom({"........GG"}));
    // A first click has to select, which previews the value of two blocks. A selection left over
    // from the ended game could turn it into something else.
    h.game.BlockClick(CellIndex(10, 10));
    EXPECT_EQ(h.view.preview, " +202");
}

TEST(GameButton, EndGameUnderABannerHidesIt)
{
    GameHarness h;
    h.game.GameButtonClick();
    EndRoundNow(h);
    ASSERT_TRUE(h.view.visible[Picture::Round2Banner]);
    // The same button ends the game while the banner waits. The banner must go with it, and a late
    // click on it must neither deal a board nor start a timer.
    h.game.GameButtonClick();
    EXPECT_EQ(h.view.VisiblePictures(), 0);
    h.game.RoundBannerClick(); // a stale click does nothing
    EXPECT_FALSE(h.timers.Any());
    EXPECT_EQ(h.Ascii(), Bottom({}));
}

} // namespace
} // namespace quadrel::test
