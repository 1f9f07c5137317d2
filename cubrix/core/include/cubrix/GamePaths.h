#pragma once

#include <string>

namespace cubrix {

// Where files live. Paths inside the game are relative ("Levels/Puzzle/Level1.box");
// reads look in the player's data directory first, then in the read-only content;
// writes go to the data directory only.
struct GamePaths {
    std::string contentDir; // read-only content (levels, scripts); may be empty
    std::string dataDir;    // the player's own directory for records; may be empty

    // The file to read for a relative path: the data directory's copy if it
    // exists, else the content directory's. Empty when neither directory is set.
    std::string readPath(const std::string& relative) const;
    // The file to write for a relative path (in the data directory), or empty.
    std::string writePath(const std::string& relative) const;

    static std::string puzzleLevel(int n); // "Levels/Puzzle/Level<n>.box"
    static std::string chainLevel(int n);  // "Levels/Cont/Level<n>.box"
    static std::string solution(int n);    // "Levels/Puzzle/Solutions/Level<n>.box"
    static std::string helpScript();       // "Help/Help1.box"
    static std::string tryCount(int n);    // "Levels/PuzzleData/Solve<n>.dat"
    static std::string playerLevel();      // "Levels/PlayerLev.Dat"
    static std::string highScores();       // "Levels/HighScore.dat"
};

} // namespace cubrix
