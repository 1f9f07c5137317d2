#pragma once

#include <array>
#include <istream>
#include <string>

#include "cubrix/BoxColour.h"

namespace cubrix {

class BoardGame;

// What a level file gave. Whitespace-separated decimal integers: 100 cell values
// (rows y = 0..9, each from x = 9 down to 0), the time limit, the red, green and
// blue needs, then the piece list up to the end of the file.
struct LevelData {
    bool opened = false;
    // Cell values by [x][y]; only the first cellCount values in file order were read,
    // the others are missing (hasCell says which).
    int cells[10][10] = {};
    int cellCount = 0;
    bool hasCell(int x, int y) const { return y * 10 + (9 - x) < cellCount; }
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
LevelData readLevelFile(const std::string& path, LevelHeader& header, BoardGame& board);
// Reads only the piece list of a level file (skipping 104 values) into the board.
void readPieceList(const std::string& path, BoardGame& board);

} // namespace cubrix
