#pragma once

#include <array>
#include <istream>
#include <string>

#include "cubrix/BoxColour.h"

namespace cubrix {

// What a level file gave. Whitespace-separated decimal integers: 100 cell values
// (rows y = 0..9, each from x = 9 down to 0), the time limit, the red, green and
// blue needs, then the piece list up to the end of the file.
struct LevelData {
    bool opened = false;
    // Cell values by [x][y]; only the first cellCount values in file order were read,
    // the others are missing (hasCell says which).
    int cells[10][10] = {};
    int cellCount = 0;
    // Empty when the file held its 100 cells, the time limit, the three needs and
    // a piece list of numbers; otherwise what is missing or malformed, in words for
    // the player ("the time limit is missing"). A file that did not open has none.
    std::string problem;

    bool hasCell(int x, int y) const { return y * 10 + (9 - x) < cellCount; }
    // Opened but not whole: none of it may be used.
    bool broken() const { return opened && !problem.empty(); }
};

// The goal and time of a level. Reading keeps the previous value of each field
// that could not be read.
struct LevelHeader {
    int timeLimit = 0;
    int needRed = 0, needGreen = 0, needBlue = 0;
};

// Reads a level file. The piece list goes into pieces/piecesSize: read values are
// stored in order (never beyond the last entry, which later values overwrite), and
// piecesSize is one more than the number read, that extra entry being Red; nothing
// is changed when no piece could be read at all (piecesSize becomes 0). The caller
// sets the list to Red beforehand.
LevelData readLevel(std::istream& in, LevelHeader& header, BoxColour* pieces, int maxPieces, int& piecesSize);
// The same from a file; a file that cannot be opened gives opened = false and
// piecesSize 0.
LevelData readLevelFile(const std::string& path, LevelHeader& header, BoxColour* pieces, int maxPieces,
                        int& piecesSize);
// Reads only the piece list of a level file (skipping 104 values), as readLevel does.
void readPieceList(const std::string& path, BoxColour* pieces, int maxPieces, int& piecesSize);

// What makes a whole file unplayable as a puzzle, or empty: every cell 0 (free),
// 1 to 3 (a box) or 9 (a wall), a time limit of at least a second, needs of 0 or
// more asking for at least one large box, and boxes 1 to 3 in the list (the list
// as readLevel leaves it, its extra last entry not counted).
std::string puzzleProblem(const LevelData& data, const LevelHeader& header, const BoxColour* pieces, int piecesSize);
// What makes a whole file unusable as chain-mode layout `level`, or empty: every
// cell free or a wall (level 1, read when a game starts, marks walls with 1, the
// later levels with 9).
std::string chainLayoutProblem(const LevelData& data, int level);

// Reads a puzzle file and checks it: opened = false when it could not be opened,
// problem set when it is broken (the file's own faults first, then its values).
LevelData checkPuzzleFile(const std::string& path);

} // namespace cubrix
