// Cell indices and colour codes of the 10 x 10 board.
#pragma once

namespace quadrel {

// Cells are numbered 1..100 row by row from the top left:
// index = (row - 1) * 10 + column, rows and columns 1..10. Index 0 exists in
// the board arrays but is never a cell.
inline constexpr int kColumns = 10;
inline constexpr int kRows = 10;
inline constexpr int kCells = kColumns * kRows;

// Colour codes. A selected block shows its plain code + kSelectedOffset.
enum ColourCode : int {
    kEmpty = 0,
    kRed = 1,
    kYellow = 2,
    kGreen = 3,
    kBlue = 4,
    kSelectedOffset = 5,
    kSelectedRed = 6,
    kSelectedYellow = 7,
    kSelectedGreen = 8,
    kSelectedBlue = 9,
};

inline constexpr int kColours = 4;

constexpr int CellIndex(int row, int column)
{
    return (row - 1) * kColumns + column;
}
constexpr int RowOf(int cell)
{
    return (cell - 1) / kColumns + 1;
}
constexpr int ColumnOf(int cell)
{
    return (cell - 1) % kColumns + 1;
}

// The plain colour 1..4 of a code 1..4 or 6..9; 0 for empty.
constexpr int PlainColour(int code)
{
    return code > kSelectedOffset ? code - kSelectedOffset : code;
}

} // namespace quadrel
