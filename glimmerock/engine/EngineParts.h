// Where the free functions of the layers find the state of the Engine that
// is alive. The Engine owns every part and registers them here while it
// lives; a layer reaches only its own part and those below it.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(1, "runtime");

namespace glimmerock::engine {

struct DisplayState;
struct ModeState;
struct TransitionState;
struct PumpState;

struct EngineParts {
    DisplayState* display = nullptr;
    ModeState* modes = nullptr;
    TransitionState* transitions = nullptr;
    PumpState* pump = nullptr;
};

// The parts of the Engine that is alive; all null while none is. Using a
// layer's state with no Engine alive ends the program with a message.
const EngineParts& Parts();
// Called by the Engine only: registers its parts (ending the program when
// another Engine's are registered), or clears them.
void SetParts(const EngineParts& parts);
// Ends the program: the state of `part` was used with no Engine alive.
[[noreturn]] void NoEngine(const char* part);

} // namespace glimmerock::engine
