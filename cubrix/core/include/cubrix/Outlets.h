#pragma once

#include "cubrix/BoxColour.h"
#include "cubrix/SoundCue.h"

namespace cubrix {

// Where the core's sounds go. Supplied by the window layer (or a test).
class SoundOutlet {
public:
    virtual ~SoundOutlet() = default;
    // Called when a cue should start (or restart from its beginning).
    virtual void play(SoundCue cue) = 0;
    // Called when a music cue should stop (no effect if it is not playing).
    virtual void stop(SoundCue cue) = 0;
};

// Where particle bursts go. Supplied by the scene (or a test).
class ParticleOutlet {
public:
    virtual ~ParticleOutlet() = default;
    // Called from stepCells when a box is destroyed, fires or dissolves.
    // cellX, cellY: the cell whose emitter takes the burst; count: particles asked
    // for (may exceed an emitter's capacity); sceneX, sceneY: the burst position in
    // scene coordinates, (0.325 - posX, 0.3 - posY) of the cell, at the board plane;
    // colour: the box colour (1..6); life: frames.
    virtual void burst(int cellX, int cellY, int count, float sceneX, float sceneY, BoxColour colour, int life) = 0;
};

// Outlets that do nothing (headless runs).
class SilentSound final : public SoundOutlet {
public:
    void play(SoundCue) override {}
    void stop(SoundCue) override {}
};
class NoParticles final : public ParticleOutlet {
public:
    void burst(int, int, int, float, float, BoxColour, int) override {}
};

} // namespace cubrix
