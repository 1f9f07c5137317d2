// Screen transitions: the new screen (NextScreenSurface) dissolves onto the
// visible one through a precomputed threshold map, or slides in as bands.
// Kinds: 1 noise dissolve, 7 band slide, 8 cross dissolve, 9 sweep dissolve.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(5, "modes");

#include <cstdint>
#include <vector>

namespace glimmerock::engine {

constexpr int MapSize = 800 * 600;

// The threshold maps and the work map, owned by the Engine (see TheTransitions).
struct TransitionState {
    std::vector<uint8_t> noise, angle, cross, map8, map9, work;
};

// The transition maps of the Engine that is alive.
TransitionState& TheTransitions();

// Builds the noise, angle, cross maps and maps 8 and 9 (once at start-up).
void InitTransitions();

enum class TransitionMap { Noise, Angle, Cross, Map8, Map9 };
const uint8_t* TransitionMapData(TransitionMap which);

// Normalises a map in place: lo = min(smallest, 200), hi = max(largest, 0),
// v := (v - lo) * 200 / hi.
void NormaliseMap(uint8_t* map, int size);

// Runs a transition from NextScreenSurface onto PrimarySurface.
void RunTransition(int kind, int durationMs);

// One dissolve pass: copies every pixel whose work-map value is not above p
// from NextScreenSurface to PrimarySurface and marks it done (255). Returns
// the number of pixels copied.
int DissolvePass(uint8_t* workMap, int p);
// Dissolve progress for the elapsed time: elapsed * 200 / duration, at most 254.
int DissolveProgress(uint32_t elapsedMs, int durationMs);
// Band slide position f for the elapsed time (0..799).
int BandSlideOffset(uint32_t elapsedMs, int durationMs);
// Draws the band slide at offset f onto PrimarySurface.
void BandSlideStep(int f);

} // namespace glimmerock::engine
