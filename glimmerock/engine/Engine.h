// The screen engine as one object. Constructing it starts every subsystem,
// lowest layer first, in the one order the program, the headless game and
// the tests share; Start puts the start mode on the screen; destroying it
// releases the surfaces, the loaded fonts and pictures and every handler
// installed from outside, so the next Engine starts from nothing.
//
// One Engine exists at a time. The free functions of the layers (LoadImage,
// PushMode, PumpMessages, ...) act on it.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(7, "engine");

#include "engine/Content.h"
#include "engine/Pump.h"
#include "engine/Transitions.h"

namespace glimmerock::engine {

class Engine {
public:
    // The module start, from the runtime's start values in `setup`: the font engine, the package reader, the pump, the
    // colours ("inf\gamma.inf"), the log, the mode
    // stack and the display's start values, in that order. Long loads keep
    // the program answering by running the pump.
    explicit Engine(const RuntimeSetup& setup = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads ahead what the start mode will show: the display's fonts and
    // cursor pictures and the mode's own pictures. Made to run on a thread of
    // its own while the main thread makes the window: it touches nothing the
    // window or the pump use (the display's surfaces wait aside until Start
    // puts them in place). A load there that would stop the
    // program gives up instead and this returns false; Start then loads
    // again on the main thread, where the stop is made and shown.
    bool LoadAhead(tmode* startMode);

    // Starts the display (fonts and cursor pictures unless loaded ahead, the
    // surfaces), enters the start mode, enables input and builds the
    // transition maps. The window, if any, is registered first.
    void Start(tmode* startMode);

    // Only the display's surfaces, for work without a start mode (tests,
    // benchmarks): the 800 x 600 surfaces and the cursor surfaces.
    void CreateSurfaces();

private:
    Content content_; // first made, last gone: every layer above draws on it
    DisplayState display_;
    ModeState modes_;
    TransitionState transitions_;
    PumpState pump_;
};

} // namespace glimmerock::engine
