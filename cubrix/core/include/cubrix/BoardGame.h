#pragma once

#include <array>
#include <istream>
#include <string>

#include "cubrix/BoxColour.h"
#include "cubrix/Cell.h"
#include "cubrix/LevelFile.h"
#include "cubrix/Outlets.h"
#include "cubrix/Platform.h"
#include "cubrix/ScriptEntry.h"

namespace cubrix {

// The 10 by 10 board, the queue, the piece list, the score and the counters.
// Advanced once per frame: the flow calls findSquares, then its own work, then
// stepCells(f). The state is read through the accessors and changed only by the
// operations below. Nothing here allocates after construction.
class BoardGame {
public:
    static constexpr int Size = 10;
    static constexpr int CellCount = Size * Size;
    static constexpr int QueueLength = 16;
    static constexpr int MaxPieces = 2000;
    static constexpr float SlowCharge = 0.015f;
    static constexpr float FastCharge = 0.35f;

    BoardGame(SoundOutlet& sound, ParticleOutlet& particles, RandomSource& random);

    // 0 <= x, y < Size. Cells are stored row by row (index y * Size + x).
    const Cell& cell(int x, int y) const { return cells_[static_cast<std::size_t>(y * Size + x)]; }
    const std::array<Cell, CellCount>& cells() const { return cells_; }
    static constexpr bool onBoard(int x, int y) { return x >= 0 && x < Size && y >= 0 && y < Size; }

    int score() const { return score_; }
    // Single-colour large boxes fired since the game started.
    int redCount() const { return redCount_; }
    int greenCount() const { return greenCount_; }
    int blueCount() const { return blueCount_; }
    // Large boxes of the colour fired (Red, Green or Blue; 0 for any other).
    int firedCount(BoxColour colour) const;
    int maxChain() const { return maxChain_; }
    int placedCount() const { return placedCount_; }
    // Something moved or charged in stepCells since the last clearBusy.
    bool busy() const { return busy_; }
    float chargeRate() const { return chargeRate_; }
    // Entry 0 is placed next; each entry's drawing angle beside it.
    const std::array<BoxColour, QueueLength>& queue() const { return queue_; }
    const std::array<float, QueueLength>& queueSpin() const { return queueSpin_; }
    // The piece list of the puzzle level: piecesSize entries count, piecePos is
    // the next index to enter the queue.
    const std::array<BoxColour, MaxPieces>& pieces() const { return pieces_; }
    int piecesSize() const { return piecesSize_; }
    int piecePos() const { return piecePos_; }
    bool randomPieces() const { return randomPieces_; }
    // Cell value of the chain-mode layout at (x, y); a dissolved box leaves its cells in it.
    int levelLayout(int x, int y) const { return levelLayout_[x][y]; }
    // Current level number; it multiplies scores in chain mode.
    int level() const { return level_; }
    bool puzzleMode() const { return puzzleMode_; }

    // ---- the game's operations

    // Every cell back to Empty and Resting with its home position; spin keeps its value.
    void resetBoard();
    // A level starts afresh: resetBoard, the piece list all Red, and the boxes
    // placed, the colour counts and the list position back to 0. Score, chain,
    // level and the layout stay.
    void resetLevel();
    // A new game: resetLevel, then level 1, score 0 and the deepest chain 0.
    void resetGame();

    void setPuzzleMode(bool puzzle) { puzzleMode_ = puzzle; }
    void setRandomPieces(bool random) { randomPieces_ = random; }
    void setLevel(int level) { level_ = level; }
    void setChargeRate(float rate) { chargeRate_ = rate; }
    // The score has gone to the high-score table: 0.
    void clearScore() { score_ = 0; }
    // Start of a frame's board work.
    void clearBusy() { busy_ = false; }
    // A box dropped or due without the player: counts as placed.
    void countPlacement() { ++placedCount_; }

    // The player's placement of the queue head. False (nothing changes) when the
    // cell is not Empty or a box is already flying into it, or (x, y) is off the board.
    bool placeBox(int x, int y);
    // A scripted placement (help script, solution playback) of the given colour;
    // the caller decides whether the queue advances. Ignored off the board.
    void dropBox(int x, int y, BoxColour colour);
    // The chain-mode timer's placement of the queue head; the box lands in the next step.
    void timedDrop(int x, int y);

    // Marks complete squares of landed single boxes (start of the frame's board work).
    void findSquares();
    // Advances every cell by one frame; f is the speed factor (1 to 2.75).
    void stepCells(float f);

    // Internal steps of stepCells, public for tests and tools.
    void combineSquare(int x, int y);
    void fireBox(int x, int y);
    void markTargets(int x, int y);

    void advanceQueue();
    void fillQueue();
    // The queue filled afresh from the start of the piece list (solution playback).
    void restartQueue();
    // Every queue entry None: nothing left to place.
    void emptyQueue();
    // Every queue entry's spin grows by 1.5 f.
    void spinQueue(float f);

    // Sets all MaxPieces entries of the piece list to Red (before a level file is read).
    void clearPieceList();
    // clearPieceList, and no entry counts.
    void emptyPieceList();
    // Reads a level file's goal and its piece list (readLevelFile in LevelFile.h).
    LevelData readLevelFile(const std::string& path, LevelHeader& header);
    // The same from a stream.
    LevelData readLevel(std::istream& in, LevelHeader& header);
    // Reads only the piece list of a level file (readPieceList in LevelFile.h).
    void readPieceList(const std::string& path);
    // The colours of the script's placements, in order, become the first list
    // entries, and at least minimumSize entries count (the guided help).
    void usePiecesOf(const Script& script, int minimumSize);
    // Holds the number of counted list entries (the guided help's queue).
    void holdPiecesSize(int size) { piecesSize_ = size; }

    // The cells of a level file, as a new game reads the first file of its
    // mode: every cell read takes nine times its value as its state.
    void applyStartLayout(const LevelData& data);
    // The cells of a level file loaded in the current mode. Puzzle mode: a value
    // above 0 is a single box of that colour, 9 a wall. Chain mode: the values
    // become the layout, and boxes on cells that turn into walls shake or
    // dissolve away (Activate sounds for a single box struck so). Cells the file
    // does not give have layout 0; a file that did not open clears the whole layout.
    void applyLevelLayout(const LevelData& data);

    // True when no cell is Empty (blocked cells count as full).
    bool boardFull() const;

    // ---- set-up for tests and tools: a position built by hand. The game never calls these.

    // The cell itself, to be written as a fixture wants it.
    Cell& stageCell(int x, int y) { return at(x, y); }
    std::array<Cell, CellCount>& stageCells() { return cells_; }
    void stageQueueHead(BoxColour colour) { queue_[0] = colour; }
    void stageScore(int score) { score_ = score; }
    void stageCounts(int red, int green, int blue);
    // The piece list: the count entries given, then Red; size entries count.
    void stagePieces(const BoxColour* entries, int count, int size);
    void stageLayout(int x, int y, int value) { levelLayout_[x][y] = value; }

private:
    Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * Size + x)]; }
    Cell& at(CellRef r) { return at(r.x, r.y); }
    BoxColour nextRandomColour();
    BoxColour listEntry(int index) const;
    void addScore(long long points);
    void activate(Cell& box, int chain);
    void burstAt(const Cell& c, int count, BoxColour colour, int life);
    // The members of a firing or dissolving anchor are emptied (their state
    // from the layout when it dissolves) and let go.
    void releaseMembers(Cell& a, bool toLayout);
    // A fired box is gone: burst of size r, explosion sound, the cell back at rest as `after`.
    void endFiring(Cell& a, int r, CellState after);
    void stepSingle(Cell& c, float f);
    void stepAnchor(Cell& c, float f);
    void clearBox(Cell& c);
    // Calls visit(cell) for every cell in reach of the box anchored at (x, y):
    // (x - r, y - r) to (x + r + 1, y + r + 1) clipped to the board, x outer, y inner.
    template <typename Visit>
    void forEachInReach(int x, int y, int r, Visit visit);

    std::array<Cell, CellCount> cells_{};

    int score_ = 0;
    int redCount_ = 0, greenCount_ = 0, blueCount_ = 0;
    int maxChain_ = 0;
    int placedCount_ = 0;
    bool busy_ = false;
    float chargeRate_ = SlowCharge;

    std::array<BoxColour, QueueLength> queue_{};
    std::array<float, QueueLength> queueSpin_{};

    std::array<BoxColour, MaxPieces> pieces_{};
    int piecesSize_ = 0;
    int piecePos_ = 0;
    bool randomPieces_ = false;

    int levelLayout_[Size][Size] = {}; // [x][y]
    int level_ = 1;
    bool puzzleMode_ = false;

    SoundOutlet* sound_;
    ParticleOutlet* particles_;
    RandomSource* random_;
};

} // namespace cubrix
