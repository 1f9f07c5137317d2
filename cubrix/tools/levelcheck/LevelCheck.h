#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cubrix {

// The outcome of playing one puzzle headless through the game flow.
struct LevelCheckResult {
    bool loaded = false;   // the level file could be read and is whole
    std::string errorFile; // the file that stopped the check, when it could not run
    std::string error;     // why
    bool solved = false;
    std::string outcome; // "solved", "time up", "pieces used up", "replay" or "unfinished"
    int score = 0;
    int redCount = 0, greenCount = 0, blueCount = 0;
    int needRed = 0, needGreen = 0, needBlue = 0;
    int timeLimit = 0;
    double secondsUsed = 0; // from the first running frame to the outcome
    int frames = 0;
    // How the solution plays (with a solution only):
    int placements = 0;       // boxes it places
    int largeBoxes = 0;       // large boxes set off in its reactions
    int chainDepth = 0;       // the deepest chain
    int branching = 0;        // forks: one firing setting off more boxes than the step before
    bool humanSolved = false; // solved with its placements clicked at a player's pace
    double humanSeconds = 0;  // how long that took
};

// How hard a puzzle is, by its solution: placements, plus twice the forks and
// the chain depth, plus ten times the share of the time limit a player needs.
double difficulty(const LevelCheckResult& result);

// Plays the puzzle with clicks on free cells at random, at a random pace, until
// its boxes or its time run out; true when that solved it.
bool solvedByRandomPlay(const std::string& levelPath, int level, std::uint32_t seed);

// The level number a puzzle file's name gives ("Level12.box" is 12), or 1.
int levelNumberFromName(const std::string& path);

// Reads the level and checks that it is whole; then copies it (and the solution,
// when given) into a scratch game tree as puzzle `level` (1 to 1000), and plays
// it through the flow with a simulated 30 ms clock at speed factor 1: the solve
// button's playback of the solution script, answering "No!" to the question at
// the end; without a solution nobody places anything. With trace set, a picture
// of the board is written to it every traceEvery frames.
LevelCheckResult checkLevel(const std::string& levelPath, const std::string& solutionPath, int level = 1,
                            std::ostream* trace = nullptr, int traceEvery = 30);

// The board in screen order (left column first), one row a line: '.' empty,
// '#' blocked, r/g/b single boxes (upper case while they fly in), and for large
// boxes the anchor's colour letter R G B Y M C with '+' on member cells.
std::string boardPicture(const class BoardGame& board);

// The report printed by the level checker, one "name: value" line each, or for a
// check that could not run the one line "error: <file>: <reason>".
std::string describe(const LevelCheckResult& result);

// The whole command: cubrix-levelcheck [--trace] [--level N] LEVEL.box [SOLUTION.box].
// Returns the exit status: 0 solved, 1 not solved, 2 a broken or unreadable file
// or a wrong command line.
int runLevelCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cubrix
