// cubrix-levelcheck LEVEL.box [SOLUTION.box]
// Plays a puzzle level headless with its solution script and reports whether it
// was solved. Without a solution, checks what happens when nobody plays.
#include <cstdio>
#include <string>

#include "LevelCheck.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: cubrix-levelcheck LEVEL.box [SOLUTION.box]\n");
        return 2;
    }
    const cubrix::LevelCheckResult result = cubrix::checkLevel(argv[1], argc > 2 ? argv[2] : "");
    std::fputs(cubrix::describe(result).c_str(), stdout);
    if (!result.loaded)
        return 2;
    return result.solved ? 0 : 1;
}
