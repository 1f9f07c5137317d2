/*
 * Runs a block-clearing game: one click selects a connected group of a colour, a click on the
 * selection removes it, and the rest fall and close up to the right. Removal ends in CheckBoard,
 * which starts the all-clear blink on an empty board or reports a stuck one, and a stuck board
 * starts the scramble timer. The blink and scramble timers both lead to ScrambleOrEndRound, which
 * deals the colours anew or ends the round. The codes, colourCounts_ and blocksLeft_ must agree,
 * because the pair tests and the dealing rely on the counts.
 */
#include "quadrel/Game.h"

#include <algorithm>
#include <cassert>

namespace quadrel {

namespace {

// Separate bits, so one mask can hold several directions: up and left together give 9.
constexpr int kUp = 1;
constexpr int kRight = 2;
constexpr int kDown = 4;
constexpr int kLeft = 8;

// The figure is plain text, while the points come from kAllClearBonus; a change to one needs the
// other.
const char* const kAllClearText = "All Clear bonus: 25,000!";

} // namespace

Game::Game(GameView& view, Timers& timers, RandomSource& random) : view_(view), timers_(timers), random_(random) {}

// ---- events ----------------------------------------------------------------

void Game::BlockClick(int cell)
{
    // A banner or the game-over picture lies over the board: the board is
    // frozen until it is clicked away.
    if (!Valid(cell) || banner_ != Banner::None)
        return;
    if (selected_[cell]) {
        RemoveSelectedGroup();
        return;
    }
    // Marks left by the last selection would hide those cells from SameColourNeighbours, so they
    // go before the new group is sought.
    ClearFillMarks();
    ClearSelection();
    if (codes_[cell] != kEmpty && SameColourNeighbours(cell) != 0)
        SelectGroup(cell);
}

void Game::BlockDoubleClick(int cell)
{
    if (!Valid(cell) || banner_ != Banner::None)
        return;
    if (selected_[cell])
        RemoveSelectedGroup();
}

void Game::RemoveSelectedGroup()
{
    // Scored first, because RemoveSelection counts selectedCount_ down. Gravity must then run
    // before the columns close, and CheckBoard needs the settled board.
    AddToScore(GroupPoints(selectedCount_));
    RemoveSelection();
    DropBlocks();
    CloseEmptyColumns();
    // A stuck board is mixed up whether or not the Mix-Up button is enabled;
    // if the round's mix-up is used up, the first scramble tick ends the round.
    if (CheckBoard())
        StartMixUp();
}

void Game::MixButtonClick()
{
    StartMixUp();
}

void Game::StartMixUp()
{
    scrambleSteps_ = kScrambleSteps;
    timers_.StartTimer(TimerId::Scramble);
}

void Game::GameButtonClick()
{
    if (playing_) {
        StopGame();
        return;
    }
    FillBoard();
    blocksLeft_ = kCells;
    score_ = 0;
    AddToScore(0);
    mixState_ = 0;
    secondsLeft_ = kRoundSeconds;
    ResetBonusLine();
    timers_.StartTimer(TimerId::Game);
    playing_ = true;
    view_.SetGameButtonCaption("&End Game");
    view_.ShowCleared("0%");
    view_.ShowTime(TimeText(secondsLeft_));
    view_.EnableButton(Button::MixUp, true);
    view_.EnableButton(Button::Help, false);
    view_.ShowPanel(Panel::Game);
    roundCount_ = 0;
}

void Game::StopGame()
{
    // Every timer stops, not only the countdown: a mix-up or an all-clear
    // blink left running would otherwise go on to end a round of a game that
    // no longer exists.
    StopAllTimers();
    ShowBanner(Banner::None);
    ResetBonusLine();
    ClearBoard();
    score_ = 0;
    AddToScore(0);
    mixState_ = 0;
    secondsLeft_ = kRoundSeconds;
    view_.ShowTime(TimeText(secondsLeft_));
    view_.EnableButton(Button::MixUp, false);
    view_.EnableButton(Button::Help, true);
    view_.SetGameButtonCaption("&New Game");
    playing_ = false;
    view_.ShowPanel(Panel::Scores);
    roundCount_ = 0;
}

void Game::DismissGameOver()
{
    if (banner_ == Banner::GameOver)
        ShowBanner(Banner::None);
}

void Game::RoundBannerClick()
{
    if (banner_ != Banner::Round2 && banner_ != Banner::BonusRound)
        return;
    // EndRound has already raised roundCount_ and reset mixState_, so the caption shows the new
    // round and its mix-up is available again. The score carries over.
    ShowBanner(Banner::None);
    ClearBoard();
    FillBoard();
    secondsLeft_ = kRoundSeconds;
    view_.ShowTime(TimeText(secondsLeft_));
    timers_.StartTimer(TimerId::Game);
    view_.ShowCleared("0%");
    view_.EnableButton(Button::MixUp, true);
}

void Game::GameTimerTick()
{
    --secondsLeft_;
    if (secondsLeft_ <= 0) {
        secondsLeft_ = 0;
        // Nothing may tick while the message is up.
        StopAllTimers();
        view_.ShowTime(TimeText(secondsLeft_));
        view_.MessageBox("Time's up!");
        // Running out of time ends the whole game, whichever round is being played; EndRound is
        // not consulted.
        EndGame();
    }
    view_.ShowTime(TimeText(secondsLeft_));
}

void Game::BonusTimerTick()
{
    ++bonusBlinks_;
    bonusColour_ = bonusColour_ != BonusColour::Yellow ? BonusColour::Yellow : BonusColour::White;
    view_.SetBonusColour(bonusColour_);
    if (bonusBlinks_ < kBonusBlinks)
        return;
    timers_.StopTimer(TimerId::Bonus);
    ResetBonusLine();
    // Any value but 0 sends ScrambleOrEndRound straight to EndRound, which sets it back to 0 for
    // the next round.
    mixState_ = -1;
    ScrambleOrEndRound();
}

// Every tick deals once and the last one also settles the result. With scrambleSteps_ at 3, two
// ticks count down to 1 and the third stops the timer.
void Game::ScrambleTimerTick()
{
    roundEnded_ = false;
    const int stepsBefore = scrambleSteps_;
    ScrambleOrEndRound();
    if (stepsBefore >= 2) {
        --scrambleSteps_;
        return;
    }
    timers_.StopTimer(TimerId::Scramble);
    view_.EnableButton(Button::MixUp, false);
    // Keep dealing until a move is left; a board that cannot have one (no two
    // blocks of a colour, or one block) ends the round instead.
    while (!roundEnded_ && CheckBoard())
        ScrambleOrEndRound();
    // Marks the round's mix-up as used. It must wait until the loop is done, since
    // ScrambleOrEndRound would otherwise end the round instead of dealing.
    if (!roundEnded_)
        mixState_ = -1;
}

// ---- procedures --------------------------------------------------------------

void Game::FillBoard()
{
    colourCounts_.fill(0);
    for (int cell = 1; cell <= kCells; ++cell) {
        // A draw of 0.6 gives 2.4, cut to 2, so colour 3. The cap keeps a draw of 1.0 from
        // yielding a fifth colour.
        const int colour = std::min(static_cast<int>(random_.Rnd() * kColours), kColours - 1) + 1;
        ++colourCounts_[colour - 1];
        selected_[cell] = false;
        filled_[cell] = false;
        SetBlock(cell, colour);
    }
    view_.SetCaption("Quadrel - Round " + std::to_string(roundCount_ + 1));
    blocksLeft_ = kCells;
    selectedCount_ = 0;
    view_.ShowPreview("");
}

void Game::ClearBoard()
{
    for (int cell = 1; cell <= kCells; ++cell) {
        selected_[cell] = false;
        filled_[cell] = false;
        SetBlock(cell, kEmpty);
    }
    selectedCount_ = 0;
    view_.ShowPreview("");
}

// Takes plain and selected codes alike but loads them unselected: 8 becomes 3, while 5 or anything
// out of range becomes empty. The counts are rebuilt from what was kept.
void Game::LoadBoard(const std::array<int, kCells + 1>& codes)
{
    colourCounts_.fill(0);
    blocksLeft_ = 0;
    for (int cell = 1; cell <= kCells; ++cell) {
        const int given = codes[cell];
        const int code =
            given >= kRed && given <= kSelectedBlue && given != kSelectedOffset ? PlainColour(given) : int(kEmpty);
        selected_[cell] = false;
        filled_[cell] = false;
        if (code != kEmpty) {
            ++colourCounts_[code - 1];
            ++blocksLeft_;
        }
        SetBlock(cell, code);
    }
    selectedCount_ = 0;
    view_.ShowPreview("");
}

// Stores and shows a code together, so the view keeps step with the board. Flags and counts are
// left to the caller.
void Game::SetBlock(int cell, int code)
{
    if (!Valid(cell))
        return;
    codes_[cell] = code;
    view_.ShowBlock(cell, code);
}

int Game::BlockColour(int cell) const
{
    return Valid(cell) ? codes_[cell] : -1;
}

// Compares raw codes, so a selected block does not match a plain one of its colour, and an empty
// cell matches empty neighbours. The column tests stop wrapping: cell 10 does not touch cell 11.
int Game::SameColourNeighbours(int cell) const
{
    if (!Valid(cell))
        return 0;
    const int code = codes_[cell];
    const int column = ColumnOf(cell);
    auto same = [&](int other) { return codes_[other] == code && !filled_[other]; };
    int mask = 0;
    if (cell > kColumns && same(cell - kColumns))
        mask |= kUp;
    if (column < kColumns && same(cell + 1))
        mask |= kRight;
    if (cell <= kCells - kColumns && same(cell + kColumns))
        mask |= kDown;
    if (column > 1 && same(cell - 1))
        mask |= kLeft;
    return mask;
}

void Game::SelectGroup(int cell)
{
    // Taken before the toggle, which changes this cell's code and would hide its plain neighbours.
    // The mask may be stale after a recursive call: in a square of cells 1, 2, 11 and 12 entered
    // at 1, cell 2 is reached through 11 and 12, then visited again. Its fill mark makes that
    // second visit do nothing.
    const int mask = SameColourNeighbours(cell);
    ToggleBlock(cell);
    if (mask & kLeft)
        SelectGroup(cell - 1);
    if (mask & kDown)
        SelectGroup(cell + kColumns);
    if (mask & kRight)
        SelectGroup(cell + 1);
    if (mask & kUp)
        SelectGroup(cell - kColumns);
}

void Game::ToggleBlock(int cell)
{
    if (!Valid(cell) || filled_[cell] || codes_[cell] == kEmpty)
        return;
    if (selected_[cell]) {
        selected_[cell] = false;
        SetBlock(cell, codes_[cell] - kSelectedOffset);
        --selectedCount_;
    } else {
        selected_[cell] = true;
        SetBlock(cell, codes_[cell] + kSelectedOffset);
        ++selectedCount_;
    }
    filled_[cell] = true;
    // Adds nothing but blanks the preview, so it has to precede the new preview text.
    AddToScore(0);
    const std::int32_t points = GroupPoints(selectedCount_);
    if (points > 0)
        view_.ShowPreview(" +" + std::to_string(points));
}

void Game::ClearSelection()
{
    for (int cell = 1; cell <= kCells; ++cell) {
        if (!selected_[cell])
            continue;
        selected_[cell] = false;
        SetBlock(cell, PlainColour(codes_[cell]));
    }
    if (selectedCount_ != 0)
        view_.ShowPreview("");
    selectedCount_ = 0;
}

void Game::ClearFillMarks()
{
    filled_.fill(false);
}

void Game::RemoveSelection()
{
    for (int cell = 1; cell <= kCells; ++cell) {
        if (!selected_[cell])
            continue;
        // Selected codes 6..9 map to count slots 0..3, so a selected green, 8, lowers slot 2.
        const int code = codes_[cell];
        if (code >= kSelectedRed && code <= kSelectedBlue)
            --colourCounts_[code - kSelectedRed];
        selected_[cell] = false;
        filled_[cell] = false;
        SetBlock(cell, kEmpty);
        --selectedCount_;
        --blocksLeft_;
    }
}

// The rate depends on group size and applies to every block, plus one point each: 4 blocks give
// 804, 5 give 2005.
std::int32_t Game::GroupPoints(int blocks)
{
    std::int32_t multiplier = 1600;
    if (blocks <= 2)
        multiplier = 100;
    else if (blocks <= 4)
        multiplier = 200;
    else if (blocks <= 8)
        multiplier = 400;
    else if (blocks <= 16)
        multiplier = 800;
    return blocks * multiplier + blocks;
}

void Game::AddToScore(std::int32_t points)
{
    score_ += points;
    view_.ShowScore(score_);
    view_.ShowPreview("");
}

// Gathers each column's blocks from the bottom up and writes them back without gaps, keeping their
// order. Only codes move, so the selection flags must already be clear.
void Game::DropBlocks()
{
    for (int column = 1; column <= kColumns; ++column) {
        std::array<int, kRows> kept{};
        int count = 0;
        for (int row = kRows; row >= 1; --row) {
            const int code = codes_[CellIndex(row, column)];
            if (code != kEmpty)
                kept[count++] = code;
        }
        int next = 0;
        for (int row = kRows; row >= 1; --row) {
            const int cell = CellIndex(row, column);
            const int code = next < count ? kept[next++] : int(kEmpty);
            if (codes_[cell] != code)
                SetBlock(cell, code);
        }
    }
    view_.Repaint();
}

// Relies on DropBlocks having run: an empty bottom cell then means an empty column. Working from
// the right, the target is never left of the column being read, so no unread column is
// overwritten. If only column 9 is empty, 8 moves to 9, and so on down to 1 into 2, and column 1
// is cleared.
void Game::CloseEmptyColumns()
{
    bool gap = false;
    for (int column = 1; column <= kColumns; ++column)
        gap = gap || codes_[CellIndex(kRows, column)] == kEmpty;
    if (gap) {
        int target = kColumns;
        for (int column = kColumns; column >= 1; --column) {
            if (codes_[CellIndex(kRows, column)] == kEmpty)
                continue;
            if (column != target) {
                for (int row = 1; row <= kRows; ++row)
                    SetBlock(CellIndex(row, target), codes_[CellIndex(row, column)]);
            }
            --target;
        }
        for (int column = target; column >= 1; --column) {
            for (int row = 1; row <= kRows; ++row) {
                const int cell = CellIndex(row, column);
                if (codes_[cell] != kEmpty)
                    SetBlock(cell, kEmpty);
            }
        }
    }
    // With 100 cells, the number of blocks gone is also the percentage.
    view_.ShowCleared(std::to_string(kCells - blocksLeft_) + "%");
}

// Returns true only for a stuck board. An empty board starts the bonus and returns false, so no
// mix-up follows.
bool Game::CheckBoard()
{
    if (blocksLeft_ == 0) {
        view_.ShowBonusText(kAllClearText);
        bonusColour_ = BonusColour::White;
        view_.SetBonusColour(bonusColour_);
        timers_.StopTimer(TimerId::Game);
        // A mix-up still scrambling would end the round a second time.
        timers_.StopTimer(TimerId::Scramble);
        view_.EnableButton(Button::MixUp, false);
        bonusBlinks_ = 0;
        timers_.StartTimer(TimerId::Bonus);
        AddToScore(kAllClearBonus);
        return false;
    }
    if (blocksLeft_ == 2 && std::find(colourCounts_.begin(), colourCounts_.end(), 2) != colourCounts_.end())
        return false; // after gravity and closing, the two always touch
    for (int cell = 1; cell <= kCells; ++cell) {
        const int code = codes_[cell];
        if (code == kEmpty)
            continue;
        // Looking right and down is enough, as each touching pair is met from its left or upper
        // cell.
        if (ColumnOf(cell) < kColumns && codes_[cell + 1] == code)
            return false;
        if (cell <= kCells - kColumns && codes_[cell + kColumns] == code)
            return false;
    }
    return true;
}

bool Game::NoPairsPossible() const
{
    return blocksLeft_ <= 4 && std::all_of(colourCounts_.begin(), colourCounts_.end(), [](int n) { return n <= 1; });
}

void Game::ScrambleOrEndRound()
{
    if (NoPairsPossible() || mixState_ != 0 || blocksLeft_ == 1) {
        EndRound();
        return;
    }
    // A selection would keep its flags on cells that now show other colours.
    ClearFillMarks();
    ClearSelection();
    // Each pass deals the same colours anew over the occupied cells; only the
    // last pass is shown.
    const int passes = std::min(static_cast<int>(random_.Rnd() * 7), 6) + 10;
    std::array<int, kCells + 1> dealt = codes_;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass starts from the full counts, which add up to the occupied cells, so every
        // colour keeps its number of blocks.
        std::array<int, kColours> left = colourCounts_;
        for (int cell = 1; cell <= kCells; ++cell) {
            if (codes_[cell] == kEmpty)
                continue;
            const int colour = PickScrambleColour(left);
            --left[colour - 1];
            dealt[cell] = colour;
        }
    }
    for (int cell = 1; cell <= kCells; ++cell) {
        if (dealt[cell] != codes_[cell])
            SetBlock(cell, dealt[cell]);
    }
}

// Redraws until it hits a colour with blocks left, so remaining colours are equally likely
// whatever their counts. With none left the first draw is returned, or the loop would never end
// where assert is compiled out.
int Game::PickScrambleColour(const std::array<int, kColours>& counts)
{
    const bool any = std::any_of(counts.begin(), counts.end(), [](int n) { return n > 0; });
    assert(any && "the colour counts never fall below the blocks on the board");
    for (;;) {
        const int colour = std::min(static_cast<int>(random_.Rnd() * kColours), kColours - 1) + 1;
        if (!any || counts[colour - 1] > 0)
            return colour;
    }
}

void Game::EndRound()
{
    roundEnded_ = true;
    mixState_ = 0;
    ++roundCount_;
    // The first round always leads to the second. The second leads to a bonus round only at
    // kBonusRoundScore or more; otherwise, and after the bonus round, the game ends.
    bonusRound_ = score_ >= kBonusRoundScore && roundCount_ >= 2;
    if (roundCount_ == 1 || (roundCount_ == 2 && bonusRound_)) {
        timers_.StopTimer(TimerId::Scramble);
        timers_.StopTimer(TimerId::Game);
        timers_.StopTimer(TimerId::Bonus);
        view_.EnableButton(Button::MixUp, false);
        ShowBanner(roundCount_ == 1 ? Banner::Round2 : Banner::BonusRound);
        return;
    }
    EndGame();
}

void Game::EndGame()
{
    StopAllTimers();
    view_.EnableButton(Button::Game, false);
    view_.EnableButton(Button::MixUp, false);
    ShowBanner(Banner::GameOver);
}

// ---- helpers -----------------------------------------------------------------

void Game::ShowBanner(Banner banner)
{
    auto picture = [](Banner b) {
        switch (b) {
        case Banner::Round2: return Picture::Round2Banner;
        case Banner::BonusRound: return Picture::BonusRoundBanner;
        default: return Picture::GameOver;
        }
    };
    // At most one banner shows at a time: the old picture is hidden before banner_ changes.
    // BlockClick reads banner_ to freeze the board.
    if (banner_ == banner)
        return;
    if (banner_ != Banner::None)
        view_.SetPictureVisible(picture(banner_), false);
    banner_ = banner;
    if (banner_ != Banner::None)
        view_.SetPictureVisible(picture(banner_), true);
}

void Game::StopAllTimers()
{
    timers_.StopTimer(TimerId::Game);
    timers_.StopTimer(TimerId::Bonus);
    timers_.StopTimer(TimerId::Scramble);
}

void Game::ResetBonusLine()
{
    bonusColour_ = BonusColour::Background;
    view_.SetBonusColour(bonusColour_);
}

std::string Game::TimeText(int seconds)
{
    // Pads the seconds to two digits: 65 becomes "1:05".
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

} // namespace quadrel
