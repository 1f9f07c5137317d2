// The program's start: what main() calls. Sets up the directories, runs the
// module start-up in order, constructs the game's modes through the callback
// (which returns the start mode), opens the full-screen window, starts the
// display with the start mode and then pumps forever. The program ends through
// PopMode emptying the stack or FatalStop; this function never returns.
#pragma once

#include <functional>

namespace glimmerock::engine {

class tmode;

[[noreturn]] void RunGlimmerock(int argc, char** argv, const std::function<tmode*()>& constructModes);

} // namespace glimmerock::engine
