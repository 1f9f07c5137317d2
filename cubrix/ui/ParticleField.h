// The particle emitters of the board: one per cell, each with room for 100
// particles. Bursts replace what an emitter held; every frame each live
// particle falls, bounces off the board plane and fades. Motion is counted in
// frames, not scaled by the speed factor. Standard C++ only; the scene draws
// what step() leaves.
#pragma once

#include <array>
#include <cstdint>

namespace cubrix_ui {

struct Particle {
    float x = 0, y = 0, z = 0;
    float texture = 1;
    float r = 0, g = 0, b = 0;
    float alpha = 0.5f;
    float vx = 0, vy = 0, vz = 0;
    float life = 0;
    float colourType = 0;
    float halfSize = 0; // size to draw this frame; 0 when not drawn
};

struct ParticleEmitter {
    static constexpr int Capacity = 100;
    std::array<Particle, Capacity> particles{};
    int inUse = 0;
};

class ParticleField {
public:
    static constexpr int EmitterCount = 100;
    static constexpr float BoardZ = -10.f;

    explicit ParticleField(std::uint32_t seed = 1) : seed_(seed) {}

    // Starts a burst on an emitter (0..99): count is held at 100; colourType 1..6
    // picks red, green, blue, yellow, magenta, cyan; anything below 1 does nothing.
    void burst(int emitter, int count, float x, float y, float z, int colourType, int life);
    // One frame of motion for every emitter.
    void step();
    // Every emitter is emptied (a new game).
    void clear();

    const ParticleEmitter& emitter(int i) const { return emitters_[i]; }
    int liveCount() const;

private:
    int random();
    std::array<ParticleEmitter, EmitterCount> emitters_{};
    std::uint32_t seed_;
};

} // namespace cubrix_ui
