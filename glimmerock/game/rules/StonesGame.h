#pragma once
// The stones game: a 17 x 9 board shaped as a vase by its wall map, a
// falling row of three stones, lines of three or more removed in four
// directions with chain reactions, ten levels of growing target and speed.
//
// The class owns the whole play state and nothing of the display. Every
// place where the game shows something or waits goes through StonesView,
// so the rules run unchanged in tests with a scripted view.

#include "ScoreTable.h"
#include "StonesTypes.h"
#include "StonesView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glimmerock {

class StonesGame {
public:
    // The references must outlive the game.
    StonesGame(StonesView& view, StonesRandom& random, StonesClock& clock, ScoreTable& scores);

    // --- Player actions (ignored while the game is over) ---------------------
    void newGame();
    void moveLeft();
    void moveRight();
    void rotate();
    void hardDrop();

    // Called whenever the program is idle: runs a fall step when the level's
    // step interval has passed since the last one.
    void idle();
    // Milliseconds until idle() runs the next fall step, 0 when it is due;
    // -1 while the game is over (idle() has nothing to do).
    std::int64_t msUntilFallStep();

    // One automatic fall step: lose, land or move down a row.
    void fallStep();

    // --- State read by the screen --------------------------------------------
    std::uint8_t cell(int row, int col) const { return board_[row][col]; }
    bool moving(int row, int col) const { return moving_[row][col]; }
    const Piece& piece() const { return piece_; }
    const Piece& nextPiece() const { return next_; }
    int level() const { return level_; }
    int removed() const { return removed_; }
    int score() const { return score_; }
    bool gameOver() const { return gameOver_; }
    bool dropping() const { return dropping_; }
    int fallProgress() const { return fallProgress_; }
    int newRank() const { return newRank_; }
    // Percentage of the level's target reached, 0..100.
    int advancePercent() const;
    // True when the current piece overlaps a wall or a settled stone.
    bool collides() const { return collides(piece_); }

    // The view's fall animation reports its progress here (0..60 ms).
    void setFallProgress(int ms) { fallProgress_ = ms; }

    // --- Setting up positions (tests, demonstrations) ------------------------
    void setCell(int row, int col, std::uint8_t colour) { board_[row][col] = colour; }
    void clearBoard();
    void setPiece(const Piece& piece) { piece_ = piece; }
    void setNextPiece(const Piece& piece) { next_ = piece; }
    void setLevel(int level) { level_ = level; }
    void setRemoved(int removed) { removed_ = removed; }
    void setScore(int score) { score_ = score; }
    void setGameOver(bool over) { gameOver_ = over; }
    void setNewRank(int rank) { newRank_ = rank; }

    // For a stop in the middle of a game: enters the score under `name` when
    // it qualifies and has not been entered yet. Returns the rank it took, 0
    // when nothing was entered. The caller writes the table.
    int recordUnsavedScore(const std::string& name);

    // Fills the well for the current level with exactly its start-stone count
    // and no line of three; clears the removed counter.
    void fillForLevel();

    // Writes the piece into the board and settles; exposed for set-ups that
    // place a piece by hand.
    void land();

private:
    bool collides(const Piece& p) const;
    void makeNextPiece();
    void takeNextPiece();
    bool tryFill(int startStones, int& placed);
    bool completesLineInFill(int row, int col, std::uint8_t colour) const;
    void settle();
    bool applyGravity();
    bool removeLines();
    void loseGame();
    void enterHighScore();

    StonesView& view_;
    StonesRandom& random_;
    StonesClock& clock_;
    ScoreTable& scores_;

    BoardCells board_{};
    BoardFlags moving_{};
    Piece piece_;
    Piece next_;
    int level_ = 1;
    int removed_ = 0;
    int score_ = 0;
    bool gameOver_ = false;
    bool dropping_ = false;
    int fallProgress_ = 0;
    std::int64_t lastStepMs_ = 0;
    int newRank_ = 0;
    bool scoreEntered_ = false; // this game's score is in the table
};

} // namespace glimmerock
