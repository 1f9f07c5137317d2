// cubrix-levelcheck [--trace] [--level N] LEVEL.box [SOLUTION.box]
// Plays a puzzle level headless with its solution script and reports whether it
// was solved. Without a solution, checks what happens when nobody plays. A level
// file that is broken is named with what is wrong ("error: FILE: REASON", exit 2).
#include <iostream>
#include <string>
#include <vector>

#include "LevelCheck.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return cubrix::runLevelCheck(args, std::cout, std::cerr);
}
