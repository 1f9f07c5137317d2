#include "cubrix/LevelFile.h"

#include <fstream>

#include "TokenReader.h"
#include "cubrix/BoardGame.h"

namespace cubrix {

namespace {

void readPieces(TokenReader& tokens, BoxColour* pieces, int maxPieces, int& piecesSize)
{
    int count = 0;
    std::int32_t value = 0;
    bool any = false;
    while (tokens.good()) {
        std::int32_t v;
        if (tokens.readInt(v)) {
            value = v;
            any = true;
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
        if (!tokens.readInt(v))
            break;
        data.cells[9 - k % 10][k / 10] = v;
        data.cellCount = k + 1;
    }
    int* fields[4] = {&header.timeLimit, &header.needRed, &header.needGreen, &header.needBlue};
    for (int* field : fields) {
        std::int32_t v;
        if (tokens.good() && tokens.readInt(v))
            *field = v;
    }
    if (tokens.good())
        readPieces(tokens, pieces, maxPieces, piecesSize);
    else
        piecesSize = 0;
    return data;
}

LevelData readLevelFile(const std::string& path, LevelHeader& header, BoardGame& board)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        board.piecesSize = 0;
        return {};
    }
    return readLevel(in, header, board.pieces.data(), BoardGame::MaxPieces, board.piecesSize);
}

void readPieceList(const std::string& path, BoardGame& board)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        board.piecesSize = 0;
        return;
    }
    TokenReader tokens(in);
    for (int k = 0; k < 104 && tokens.good(); ++k) {
        std::int32_t v;
        tokens.readInt(v);
    }
    if (tokens.good())
        readPieces(tokens, board.pieces.data(), BoardGame::MaxPieces, board.piecesSize);
    else
        board.piecesSize = 0;
}

} // namespace cubrix
