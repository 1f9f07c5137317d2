// Random play through every event the window can send, checking after each
// one that the board stays consistent: counts match the blocks, no block
// floats, occupied columns stay packed to the right, the selection matches its
// count, and the view shows what the model holds.
#include <gtest/gtest.h>

#include <random>

#include "GameHarness.h"

namespace quadrel::test {
namespace {

::testing::AssertionResult Consistent(const GameHarness& h)
{
    const Game& g = h.game;
    std::array<int, 4> counts{};
    int blocks = 0, selected = 0;
    // One pass rebuilds the totals from the cells alone, to be compared afterwards with the
    // counters that Game keeps up to date step by step.
    for (int cell = 1; cell <= kCells; ++cell) {
        const int code = g.BlockColour(cell);
        // Plain blocks are 1 to 4 and selected ones 6 to 9, which leaves 5 without a meaning. This
        // has to precede the use of the code as an index into counts.
        if (code < 0 || code > 9 || code == 5)
            return ::testing::AssertionFailure() << "cell " << cell << " has code " << code;
        if (g.IsSelected(cell) != (code > kSelectedOffset))
            return ::testing::AssertionFailure() << "cell " << cell << " selected flag does not match code " << code;
        if (code != kEmpty) {
            ++counts[PlainColour(code) - 1];
            ++blocks;
        }
        selected += g.IsSelected(cell);
        // The row test comes first so that the cell below exists: cell 85 is compared with 95, but
        // cell 95 has nothing under it.
        if (code != kEmpty && RowOf(cell) < kRows && g.BlockColour(cell + kColumns) == kEmpty)
            return ::testing::AssertionFailure() << "block at cell " << cell << " floats\n" << h.Ascii();
    }
    // Looking at the bottom row is enough, because the floating check has already shown that a
    // column with an empty bottom cell is empty all the way up. If columns 7 and 9 hold blocks and
    // 8 does not, this fails at column 8.
    for (int column = 2; column <= kColumns; ++column) {
        if (g.BlockColour(CellIndex(kRows, column)) == kEmpty && g.BlockColour(CellIndex(kRows, column - 1)) != kEmpty)
            return ::testing::AssertionFailure() << "gap left of column " << column << "\n" << h.Ascii();
    }
    if (blocks != g.BlocksLeft())
        return ::testing::AssertionFailure() << blocks << " blocks on the board, BlocksLeft " << g.BlocksLeft();
    for (int c = 1; c <= 4; ++c) {
        if (counts[c - 1] != g.ColourCount(c))
            return ::testing::AssertionFailure()
                   << "colour " << c << ": " << counts[c - 1] << " on the board, counted " << g.ColourCount(c);
    }
    if (selected != g.SelectedCount())
        return ::testing::AssertionFailure() << selected << " selected, SelectedCount " << g.SelectedCount();
    if (!h.ShownMatchesModel())
        return ::testing::AssertionFailure() << "the view shows another board";
    return ::testing::AssertionSuccess();
}

TEST(Invariants, HoldThroughRandomPlay)
{
    for (unsigned seed = 1; seed <= 25; ++seed) {
        GameHarness h;
        // The harness starts its source with a fixed seed, so without this every run would get the
        // same game numbers. The player has a generator of its own, which keeps its choices from
        // using up the game's sequence.
        h.random.Randomize(static_cast<int>(seed));
        std::mt19937 player(seed);
        // Each call uses up a number, so changing the order of the branches or conditions below
        // changes the play that a seed reproduces.
        auto chance = [&](int percent) { return static_cast<int>(player() % 100) < percent; };
        h.game.GameButtonClick();
        int gamesEnded = 0;
        for (int step = 0; step < 3000 && gamesEnded < 3; ++step) {
            const std::int32_t scoreBefore = h.game.Score();
            // Has to be tested before BannerShowing, which is also true for the game-over picture.
            // The continue skips the checks at the end of the step, since StopGame drops the score
            // and scoreBefore no longer applies.
            if (h.game.GameOverShowing()) {
                h.game.DismissGameOver();
                h.game.StopGame();
                h.game.GameButtonClick();
                ++gamesEnded;
                continue;
            }
            if (h.game.BannerShowing()) {
                h.game.RoundBannerClick();
            } else if (h.timers.running[TimerId::Bonus]) {
                h.game.BonusTimerTick();
            } else if (h.timers.running[TimerId::Scramble] && chance(70)) {
                h.game.ScrambleTimerTick();
            } else if (h.timers.running[TimerId::Game] && chance(5)) {
                // The low chance lets many clicks fall between two countdown ticks, so that rounds
                // of 60 seconds see real play.
                h.game.GameTimerTick();
            } else if (h.view.enabled[Button::MixUp] && chance(3)) {
                h.game.MixButtonClick();
            } else {
                // Mostly clicks on blocks, often on the selected group.
                std::vector<int> blocks, selected;
                for (int cell = 1; cell <= kCells; ++cell) {
                    if (h.game.BlockColour(cell) > 0)
                        blocks.push_back(cell);
                    if (h.game.IsSelected(cell))
                        selected.push_back(cell);
                }
                int cell = static_cast<int>(player() % kCells) + 1;
                // With a group selected, about 60% of the picks hit it, 36% go to some block and
                // 4% to a cell anywhere, which may be empty.
                if (!selected.empty() && chance(60))
                    cell = selected[player() % selected.size()];
                else if (!blocks.empty() && chance(90))
                    cell = blocks[player() % blocks.size()];
                if (chance(10))
                    h.game.BlockDoubleClick(cell);
                else
                    h.game.BlockClick(cell);
            }
            ASSERT_TRUE(Consistent(h)) << "seed " << seed << " step " << step;
            // Within a game the score may not fall; a step that ends with the game-over picture is
            // exempt.
            if (!h.game.GameOverShowing()) {
                ASSERT_GE(h.game.Score(), scoreBefore) << "seed " << seed << " step " << step;
            }
        }
    }
}

} // namespace
} // namespace quadrel::test
