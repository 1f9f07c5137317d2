#pragma once

#include <ostream>
#include <string>

namespace cubrix {

// The outcome of playing one puzzle headless through the game flow.
struct LevelCheckResult {
    bool loaded = false;     // the level file could be read
    std::string error;       // why the check could not run, when it could not
    bool solved = false;
    std::string outcome;     // "solved", "time up", "pieces used up", "replay" or "unfinished"
    int score = 0;
    int redCount = 0, greenCount = 0, blueCount = 0;
    int needRed = 0, needGreen = 0, needBlue = 0;
    int timeLimit = 0;
    double secondsUsed = 0;  // from the first running frame to the outcome
    int frames = 0;
};

// Copies the level (and the solution, when given) into a scratch game tree as
// puzzle 1, plays it through the flow with a simulated 30 ms clock at speed
// factor 1: the solve button's playback of the solution script, answering "No!"
// to the question at the end; without a solution nobody places anything.
// With trace set, a picture of the board is written to it every traceEvery frames.
LevelCheckResult checkLevel(const std::string& levelPath, const std::string& solutionPath,
                            std::ostream* trace = nullptr, int traceEvery = 30);

// The board in screen order (left column first), one row a line: '.' empty,
// '#' blocked, r/g/b single boxes (upper case while they fly in), and for large
// boxes the anchor's colour letter R G B Y M C with '+' on member cells.
std::string boardPicture(const class BoardGame& board);

// The report printed by the level checker, one "name: value" line each.
std::string describe(const LevelCheckResult& result);

} // namespace cubrix
