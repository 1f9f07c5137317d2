#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "quadrel/BoardCodes.h"
#include "quadrel/GameView.h"
#include "quadrel/RandomSource.h"
#include "quadrel/Timers.h"

namespace quadrel {

// One quadrel game: the board, the counters, the procedures that change them
// and the handlers of the window's events and timer ticks. It lives as long as
// the window. All calls come from one thread; none of them blocks except where
// GameView::MessageBox does.
class Game {
public:
    static constexpr std::int32_t kAllClearBonus = 25000;
    static constexpr std::int32_t kBonusRoundScore = 100000;
    static constexpr int kRoundSeconds = 60;
    static constexpr int kScrambleSteps = 10;
    static constexpr int kBonusBlinks = 20;

    Game(GameView& view, Timers& timers, RandomSource& random);

    // ---- events from the window ---------------------------------------------
    // A click on cell 1..100: selects a group, or removes the selected group.
    void BlockClick(int cell);
    // A double-click: removes the group under the cell if it is selected (the
    // first click of a double-click arrives as BlockClick and selects it).
    void BlockDoubleClick(int cell);
    void MixButtonClick();
    // The one button captioned "&New Game" or "&End Game".
    void GameButtonClick();
    // A click on the round-2 or the bonus-round banner.
    void RoundBannerClick();
    void GameTimerTick();
    void BonusTimerTick();
    void ScrambleTimerTick();

    // The "&End Game" branch of the game button: empties the board, drops the
    // score and returns to the high-score panel. Also used after game over.
    void StopGame();
    // Hides the game-over picture (the window then checks the high score).
    void DismissGameOver();

    // ---- procedures -----------------------------------------------------------
    void FillBoard();
    void ClearBoard();
    void SetBlock(int cell, int code);
    // Colour code of a cell; -1 for index 0 or below.
    int BlockColour(int cell) const;
    // Bit mask of the neighbours with the cell's colour and no fill mark:
    // 1 up, 2 right, 4 down, 8 left.
    int SameColourNeighbours(int cell) const;
    void SelectGroup(int cell);
    void ToggleBlock(int cell);
    void ClearSelection();
    void RemoveSelection();
    static std::int32_t GroupPoints(int blocks);
    void AddToScore(std::int32_t points);
    void DropBlocks();
    void CloseEmptyColumns();
    // True when no move is left. An empty board starts the all-clear blink and
    // counts as a move left.
    bool CheckBoard();
    bool NoPairsPossible() const;
    void ScrambleOrEndRound();
    // A random colour 1..4 whose entry in counts is above 0; counts[c - 1] is
    // colour c. At least one entry must be above 0.
    int PickScrambleColour(const std::array<int, kColours>& counts);
    void EndGame();
    // Starts a mix-up: kScrambleSteps ticks of the scramble timer.
    void StartMixUp();

    // Replaces the board with the given codes (cells 1..100; 1..4 and 6..9 are
    // blocks, shown unselected, anything else is empty) and recounts the
    // blocks. For setting up positions.
    void LoadBoard(const std::array<int, kCells + 1>& codes);

    // ---- state ---------------------------------------------------------------
    bool IsSelected(int cell) const { return selected_[Valid(cell) ? cell : 0]; }
    int BlocksLeft() const { return blocksLeft_; }
    // Blocks of colour 1..4, selected or not.
    int ColourCount(int colour) const { return colourCounts_[colour - 1]; }
    int SelectedCount() const { return selectedCount_; }
    std::int32_t Score() const { return score_; }
    int SecondsLeft() const { return secondsLeft_; }
    int RoundCount() const { return roundCount_; }
    int MixState() const { return mixState_; }
    int ScrambleSteps() const { return scrambleSteps_; }
    int BonusBlinks() const { return bonusBlinks_; }
    bool BonusRound() const { return bonusRound_; }
    bool Playing() const { return playing_; }
    bool BannerShowing() const { return banner_ != Banner::None; }
    bool GameOverShowing() const { return banner_ == Banner::GameOver; }

    static std::string TimeText(int seconds);

private:
    enum class Banner { None, Round2, BonusRound, GameOver };

    static bool Valid(int cell) { return cell >= 1 && cell <= kCells; }
    void RemoveSelectedGroup();
    void EndRound();
    void ShowBanner(Banner banner);
    void ClearFillMarks();
    void StopAllTimers();
    void ResetBonusLine();

    GameView& view_;
    Timers& timers_;
    RandomSource& random_;

    std::array<int, kCells + 1> codes_{};
    std::array<bool, kCells + 1> selected_{};
    std::array<bool, kCells + 1> filled_{};

    int blocksLeft_ = 0;
    std::array<int, kColours> colourCounts_{};
    int selectedCount_ = 0;
    std::int32_t score_ = 0;
    int secondsLeft_ = kRoundSeconds;
    int roundCount_ = 0;
    int mixState_ = 0;
    int scrambleSteps_ = 0;
    int bonusBlinks_ = 0;
    bool bonusRound_ = false;

    bool playing_ = false; // the game button reads "&End Game"
    Banner banner_ = Banner::None;
    BonusColour bonusColour_ = BonusColour::Background;
    bool roundEnded_ = false; // set by EndRound, read within one scramble tick
};

} // namespace quadrel
