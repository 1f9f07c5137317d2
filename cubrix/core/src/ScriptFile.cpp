#include "cubrix/ScriptFile.h"

#include <fstream>

#include "TokenReader.h"

namespace cubrix {

namespace {
constexpr std::size_t MaxPictureName = 79;
constexpr int FirstPictureId = 1000;
} // namespace

void readScript(std::istream& in, Script& script)
{
    script.clear();
    TokenReader tokens(in);
    double total = 0;
    int nextPicture = FirstPictureId;
    std::int32_t kind;
    while (tokens.readInt(kind)) {
        ScriptEntry e;
        std::int32_t delay = 0;
        if (kind == ScriptEntry::Placement) {
            std::int32_t column, row, colour;
            if (!tokens.readInt(column) || !tokens.readInt(row) || !tokens.readInt(colour) || !tokens.readInt(delay))
                break;
            e.kind = ScriptEntry::Placement;
            e.x = 9 - column;
            e.y = row;
            e.colour = static_cast<BoxColour>(colour);
        } else if (kind == ScriptEntry::Picture) {
            if (!tokens.readWord(e.picture, MaxPictureName) || !tokens.readInt(delay))
                break;
            e.kind = ScriptEntry::Picture;
            e.pictureId = nextPicture++;
        } else {
            continue;
        }
        total += delay;
        e.due = total + delay;
        script.entries.push_back(std::move(e));
    }
    script.cursor = 0;
}

void readScriptFile(const std::string& path, Script& script)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        script.clear();
        return;
    }
    readScript(in, script);
}

} // namespace cubrix
