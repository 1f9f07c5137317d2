#include "cubrix/LevelFile.h"

#include <fstream>
#include <vector>

#include "TokenReader.h"
#include "cubrix/BoardGame.h"

namespace cubrix {

namespace {

// A token from a damaged file, fit for a message: printable ASCII only, short.
std::string shown(const std::string& token)
{
    constexpr std::size_t Longest = 16;
    std::string out = "\"";
    for (std::size_t i = 0; i < token.size() && i < Longest; ++i) {
        const unsigned char ch = static_cast<unsigned char>(token[i]);
        out.push_back(ch >= 0x20 && ch < 0x7f ? static_cast<char>(ch) : '?');
    }
    if (token.size() > Longest)
        out += "...";
    return out + "\"";
}

// Why the last read of `what` failed.
std::string failedRead(const TokenReader& tokens, const std::string& what)
{
    if (tokens.endedInput())
        return what + " is missing";
    return what + " is not a number: " + shown(tokens.badToken());
}

// "row 3, column 7": rows from the top, columns from the left of the screen, from 1.
std::string cellPlace(int x, int y)
{
    return "row " + std::to_string(y + 1) + ", column " + std::to_string(10 - x);
}

void readPieces(TokenReader& tokens, BoxColour* pieces, int maxPieces, int& piecesSize, std::string& problem)
{
    int count = 0;
    std::int32_t value = 0;
    bool any = false;
    while (tokens.good()) {
        std::int32_t v;
        if (tokens.readInt(v)) {
            value = v;
            any = true;
        } else if (!tokens.endedInput() && problem.empty()) {
            problem = failedRead(tokens, "box " + std::to_string(count + 1) + " of the list");
        }
        // The read that fails at the end stores the previous value again, so the
        // count ends one above the number of values read; that entry becomes Red.
        const int index = std::min(count, maxPieces - 1);
        if (any)
            pieces[index] = static_cast<BoxColour>(value);
        count = std::min(count + 1, maxPieces);
    }
    if (!any) {
        piecesSize = 0;
        return;
    }
    pieces[std::min(count, maxPieces) - 1] = BoxColour::Red;
    piecesSize = count;
}

} // namespace

LevelData readLevel(std::istream& in, LevelHeader& header, BoxColour* pieces, int maxPieces, int& piecesSize)
{
    LevelData data;
    data.opened = true;
    TokenReader tokens(in);
    for (int k = 0; k < 100; ++k) {
        std::int32_t v;
        if (!tokens.readInt(v)) {
            if (k == 0 && tokens.endedInput())
                data.problem = "the file is empty";
            else if (tokens.endedInput())
                data.problem = "the board ends after " + std::to_string(k) + " of its 100 cells";
            else
                data.problem = failedRead(tokens, "cell " + std::to_string(k + 1) + " of 100");
            break;
        }
        data.cells[9 - k % 10][k / 10] = v;
        data.cellCount = k + 1;
    }
    static const char* const names[4] = {"the time limit", "the red goal", "the green goal", "the blue goal"};
    int* fields[4] = {&header.timeLimit, &header.needRed, &header.needGreen, &header.needBlue};
    for (int i = 0; i < 4; ++i) {
        std::int32_t v;
        if (!tokens.good())
            break;
        if (tokens.readInt(v))
            *fields[i] = v;
        else if (data.problem.empty())
            data.problem = failedRead(tokens, names[i]);
    }
    if (tokens.good())
        readPieces(tokens, pieces, maxPieces, piecesSize, data.problem);
    else
        piecesSize = 0;
    return data;
}

LevelData readLevelFile(const std::string& path, LevelHeader& header, BoxColour* pieces, int maxPieces, int& piecesSize)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        piecesSize = 0;
        return {};
    }
    return readLevel(in, header, pieces, maxPieces, piecesSize);
}

void readPieceList(const std::string& path, BoxColour* pieces, int maxPieces, int& piecesSize)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        piecesSize = 0;
        return;
    }
    TokenReader tokens(in);
    for (int k = 0; k < 104 && tokens.good(); ++k) {
        std::int32_t v;
        tokens.readInt(v);
    }
    std::string ignored;
    if (tokens.good())
        readPieces(tokens, pieces, maxPieces, piecesSize, ignored);
    else
        piecesSize = 0;
}

std::string puzzleProblem(const LevelData& data, const LevelHeader& header, const BoxColour* pieces, int piecesSize)
{
    for (int y = 0; y < 10; ++y)
        for (int x = 9; x >= 0; --x) {
            const int v = data.cells[x][y];
            if (!(v >= 0 && v <= 3) && v != 9)
                return "the cell at " + cellPlace(x, y) + " holds " + std::to_string(v) +
                       "; a puzzle cell is 0 (free), 1 to 3 (a box) or 9 (a wall)";
        }
    if (header.timeLimit < 1)
        return "the time limit is " + std::to_string(header.timeLimit) + " seconds; it must be at least 1";
    const int needs[3] = {header.needRed, header.needGreen, header.needBlue};
    static const char* const colours[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i)
        if (needs[i] < 0)
            return std::string("the ") + colours[i] + " goal is " + std::to_string(needs[i]) + "; goals are 0 or more";
    if (needs[0] == 0 && needs[1] == 0 && needs[2] == 0)
        return "the goal asks for no large box at all (red, green and blue are 0)";
    for (int i = 0; i + 1 < piecesSize; ++i) {
        const int v = toInt(pieces[i]);
        if (v < 1 || v > 3)
            return "box " + std::to_string(i + 1) + " of the list is " + std::to_string(v) +
                   "; boxes are 1 (red), 2 (green) or 3 (blue)";
    }
    return {};
}

std::string chainLayoutProblem(const LevelData& data, int level)
{
    const int wall = level == 1 ? 1 : 9;
    for (int y = 0; y < 10; ++y)
        for (int x = 9; x >= 0; --x) {
            const int v = data.cells[x][y];
            if (v != 0 && v != wall)
                return "the cell at " + cellPlace(x, y) + " holds " + std::to_string(v) +
                       "; a layout cell is 0 (free) or " + std::to_string(wall) + " (a wall)";
        }
    return {};
}

LevelData checkPuzzleFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    LevelHeader header;
    std::vector<BoxColour> pieces(BoardGame::MaxPieces, BoxColour::Red);
    int size = 0;
    LevelData data = readLevel(in, header, pieces.data(), BoardGame::MaxPieces, size);
    if (data.problem.empty())
        data.problem = puzzleProblem(data, header, pieces.data(), size);
    return data;
}

} // namespace cubrix
