#pragma once

#include <array>

#include "cubrix/BoxColour.h"
#include "cubrix/Cell.h"
#include "cubrix/Outlets.h"
#include "cubrix/Platform.h"

namespace cubrix {

// The 10 by 10 board, the queue, the piece list, the score and the counters.
// Plain data advanced once per frame: the flow calls findSquares, then its own
// work, then stepCells(f). Nothing here allocates after construction.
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
    Cell& cell(int x, int y) { return cells[static_cast<std::size_t>(y * Size + x)]; }
    const Cell& cell(int x, int y) const { return cells[static_cast<std::size_t>(y * Size + x)]; }
    Cell& cell(CellRef r) { return cell(r.x, r.y); }
    static constexpr bool onBoard(int x, int y) { return x >= 0 && x < Size && y >= 0 && y < Size; }

    // Every cell back to Empty and Resting with its home position; spin keeps its value.
    void resetBoard();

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
    // Sets all MaxPieces entries of the piece list to Red (before a level file is read).
    void clearPieceList();
    // Every queue entry's spin grows by 1.5 f.
    void spinQueue(float f);

    // True when no cell is Empty (blocked cells count as full).
    bool boardFull() const;

    std::array<Cell, CellCount> cells{};

    int score = 0;
    int redCount = 0, greenCount = 0, blueCount = 0; // single-colour large boxes fired
    int maxChain = 0;
    int placedCount = 0;
    bool busy = false;            // something moved or charged in the last stepCells
    float chargeRate = SlowCharge;

    std::array<BoxColour, QueueLength> queue{};   // entry 0 is placed next
    std::array<float, QueueLength> queueSpin{};

    std::array<BoxColour, MaxPieces> pieces{};    // piece list of the puzzle level
    int piecesSize = 0;
    int piecePos = 0;                              // next list index to enter the queue
    bool randomPieces = false;

    int levelLayout[Size][Size] = {};              // [x][y]: cell values of the chain-mode level
    int level = 1;
    bool puzzleMode = false;

    SoundOutlet* sound;
    ParticleOutlet* particles;
    RandomSource* random;

private:
    BoxColour nextRandomColour();
    BoxColour listEntry(int index) const;
    void addScore(long long points);
    void activate(Cell& box, int chain);
    void burstAt(const Cell& c, int count, BoxColour colour, int life);
    // A fired box is gone: burst of size r, explosion sound, the cell back at rest as `after`.
    void endFiring(Cell& a, int r, CellState after);
    void stepSingle(Cell& c, float f);
    void stepAnchor(Cell& c, float f);
    void clearBox(Cell& c);
};

} // namespace cubrix
