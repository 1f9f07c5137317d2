// cubrix-levelcheck [--trace] LEVEL.box [SOLUTION.box]
// Plays a puzzle level headless with its solution script and reports whether it
// was solved. Without a solution, checks what happens when nobody plays.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "LevelCheck.h"

int main(int argc, char** argv)
{
    // --trace: a picture of the board every second of game time, for designing levels.
    bool trace = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--trace")
            trace = true;
        else
            files.emplace_back(argv[i]);
    }
    if (files.empty() || files.size() > 2) {
        std::fprintf(stderr, "usage: cubrix-levelcheck [--trace] LEVEL.box [SOLUTION.box]\n");
        return 2;
    }
    const cubrix::LevelCheckResult result =
        cubrix::checkLevel(files[0], files.size() > 1 ? files[1] : "", trace ? &std::cout : nullptr, 33);
    std::fputs(cubrix::describe(result).c_str(), stdout);
    if (!result.loaded)
        return 2;
    return result.solved ? 0 : 1;
}
