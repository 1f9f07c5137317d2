#pragma once
// The stones rules library depends on the C++ standard library only: no Qt,
// no engine header. What it needs from the screen comes through StonesView,
// randomness through StonesRandom and time through StonesClock.

#include <array>
#include <cstdint>
#include <string>

namespace glimmerock {

// Board geometry: rows 1..17 (row 1 at the top, row 17 the floor) and
// columns 1..9. Index 0 of each dimension is unused so that the numbering of
// the rules can be used directly.
inline constexpr int kBoardRows = 17;
inline constexpr int kBoardCols = 9;
inline constexpr int kStoneColours = 6; // colours 1..6; 0 is empty
inline constexpr int kLastLevel = 10;

using BoardCells = std::array<std::array<std::uint8_t, kBoardCols + 1>, kBoardRows + 1>;
using BoardFlags = std::array<std::array<bool, kBoardCols + 1>, kBoardRows + 1>;

// A falling piece: a 3 x 3 grid (cells [1..3][1..3]) and the board cell
// (row py, column px) under its centre cell (2, 2).
struct Piece {
    std::array<std::array<std::uint8_t, 4>, 4> cells{};
    int px = 5;
    int py = 3;

    // Board row and column of piece cell (i, j).
    int boardRow(int i) const { return py + i - 2; }
    int boardCol(int j) const { return px + j - 2; }
};

struct LevelInfo {
    int startStones; // stones already in the well when the level starts
    int target;      // stones to remove to complete the level
    int stepMs;      // milliseconds between automatic fall steps
};

// Levels 1..kLastLevel; any other number is clamped into that range.
const LevelInfo& levelInfo(int level);

// True for wall cells (the vase-shaped well), and for anything off the board.
bool isWall(int row, int col);

struct Cell {
    int row;
    int col;
    bool operator==(const Cell&) const = default;
};

// A message the game wants shown in the message window: up to three lines,
// the text and outline colours as 0xRRGGBB.
struct GameMessage {
    std::string lines[3];
    std::uint32_t textRgb = 0;
    std::uint32_t outlineRgb = 0;
};

} // namespace glimmerock
