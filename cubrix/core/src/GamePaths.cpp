#include "cubrix/GamePaths.h"

#include <filesystem>

namespace cubrix {

namespace fs = std::filesystem;

std::string GamePaths::readPath(const std::string& relative) const
{
    std::error_code ec;
    if (!dataDir.empty()) {
        const fs::path p = fs::path(dataDir) / relative;
        if (fs::is_regular_file(p, ec))
            return p.string();
    }
    if (!contentDir.empty())
        return (fs::path(contentDir) / relative).string();
    if (!dataDir.empty())
        return (fs::path(dataDir) / relative).string();
    return {};
}

std::string GamePaths::writePath(const std::string& relative) const
{
    if (dataDir.empty())
        return {};
    return (fs::path(dataDir) / relative).string();
}

std::string GamePaths::puzzleLevel(int n)
{
    return "Levels/Puzzle/Level" + std::to_string(n) + ".box";
}
std::string GamePaths::chainLevel(int n)
{
    return "Levels/Cont/Level" + std::to_string(n) + ".box";
}
std::string GamePaths::solution(int n)
{
    return "Levels/Puzzle/Solutions/Level" + std::to_string(n) + ".box";
}
std::string GamePaths::helpScript()
{
    return "Help/Help1.box";
}
std::string GamePaths::tryCount(int n)
{
    return "Levels/PuzzleData/Solve" + std::to_string(n) + ".dat";
}
std::string GamePaths::playerLevel()
{
    return "Levels/PlayerLev.Dat";
}
std::string GamePaths::highScores()
{
    return "Levels/HighScore.dat";
}

} // namespace cubrix
