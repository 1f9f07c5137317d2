// The engine's layers, lowest first; a layer uses only those below it:
//   1 runtime    clock, log, fatal stop, files, record writing
//   2 pixels     surfaces, pixel formats, colours and the pen
//   3 resources  packages, resource names, pictures, layer scripts, fonts
//   4 display    the screen surfaces, the cursor, presenting frames
//   5 modes      the mode stack, buttons, input fields, transitions
//   6 pump       the message pump and the idle wait
//   7 engine     the Engine object that builds and owns them all
// What a lower layer needs from a higher one is handed down as a callback or
// a value. Each layer is its own library, built with GLIMMEROCK_ENGINE_LAYER
// set to its number, so including a higher layer's header fails to compile.
#pragma once

#ifndef GLIMMEROCK_ENGINE_LAYER
#define GLIMMEROCK_ENGINE_LAYER 100 // code outside the engine may use every layer
#endif

#define GLIMMEROCK_ENGINE_LAYER_HEADER(level, name)                                                                    \
    static_assert(GLIMMEROCK_ENGINE_LAYER >= (level),                                                                  \
                  "the " name " layer is above the code including it: hand down a callback or a value instead")
