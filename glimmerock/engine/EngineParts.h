// Where the free functions of the layers find the state of the Engine that
// is alive. The Engine owns every part: the lower layers' through its Content
// (or a Content a tool makes alone), which registers them here while it
// lives, the upper layers' itself. A layer reaches only its own part and
// those below it.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(1, "runtime");

namespace glimmerock::engine {

struct DisplayState;
struct ModeState;
struct TransitionState;
struct PumpState;
struct RuntimeState;
struct RecordWriterState;
struct PixelState;
struct PackageState;
struct FontState;
struct PictureState;
struct LayerScriptState;

// The parts of the lower layers: the runtime (directories, handlers, clock),
// the write-fault hook of tests, the colours and the pen, the package reader,
// the fonts, the picture cache and the layer-script limits. A Content object
// owns them (the Engine's own, or one a tool makes for itself).
struct ContentParts {
    RuntimeState* runtime = nullptr;
    RecordWriterState* records = nullptr;
    PixelState* pixels = nullptr;
    PackageState* package = nullptr;
    FontState* fonts = nullptr;
    PictureState* pictures = nullptr;
    LayerScriptState* layerScripts = nullptr;
};

struct EngineParts {
    DisplayState* display = nullptr;
    ModeState* modes = nullptr;
    TransitionState* transitions = nullptr;
    PumpState* pump = nullptr;
    ContentParts content;
};

// The parts of the Engine that is alive; all null while none is. Using a
// layer's state with no Engine alive ends the program with a message.
const EngineParts& Parts();
// Called by the Engine only: registers the parts of the upper layers (ending
// the program when another Engine's are registered), or clears them. The
// content parts stay as they are.
void SetParts(const EngineParts& parts);
// Called by Content only: registers the parts of the lower layers (ending the
// program when another Content's are registered), or clears them.
void SetContentParts(const ContentParts& parts);
// Ends the program: the state of `part` was used with no Engine alive.
[[noreturn]] void NoEngine(const char* part);

} // namespace glimmerock::engine
