/*
 * Simulates short-lived coloured particles in fixed arrays, without allocating. burst() fills one
 * emitter with randomly scattered particles; step() then moves them, bounces them and turns the
 * life they have left into a size to draw. That size marks a visible particle: a fresh burst has
 * size 0, so liveCount() sees it only after the next step().
 */
#include "ParticleField.h"

#include <algorithm>
#include <cmath>

namespace cubrix_ui {

namespace {

struct Rgb {
    float r, g, b;
};

Rgb colourOf(int type)
{
    switch (type) {
    case 1: return {1, 0, 0};
    case 2: return {0, 1, 0};
    case 3: return {0, 0, 1};
    case 4: return {1, 1, 0};
    case 5: return {1, 0, 1};
    default: return {0, 1, 1};
    }
}

} // namespace

int ParticleField::random()
{
    // 15-bit linear congruential numbers, like the C library's rand().
    seed_ = seed_ * 1103515245u + 12345u;
    // Bits 16 to 30 give 0..32767; the low bits of such a generator repeat too soon to be useful.
    return static_cast<int>((seed_ >> 16) & 0x7fff);
}

void ParticleField::burst(int index, int count, float x, float y, float z, int colourType, int life)
{
    if (colourType < 1 || index < 0 || index >= EmitterCount)
        return;
    ParticleEmitter& e = emitters_[index];
    e.inUse = std::clamp(count, 0, ParticleEmitter::Capacity);
    const Rgb c = colourOf(colourType);
    for (int i = 0; i < e.inUse; ++i) {
        Particle& p = e.particles[i];
        p.texture = 1;
        p.alpha = 0.5f;
        p.r = c.r;
        p.g = c.g;
        p.b = c.b;
        p.colourType = static_cast<float>(colourType);
        // The mask 0x32 gives values from 0 to 50, so life varies by up to 50 either way. A
        // particle that starts at 0 or less is never drawn.
        p.life = static_cast<float>(life + (random() & 0x32) - (random() & 0x32));
        p.x = x + static_cast<float>((random() & 0x15) - (random() & 0x15)) / 41.f;
        p.y = y + static_cast<float>((random() & 0x16) - (random() & 0x16)) / 42.f;
        p.z = z + static_cast<float>((random() & 0x17) - (random() & 0x17)) / 43.f;
        // Small masked differences drift the particle; the sine and cosine of
        // wide differences throw it in a random direction.
        auto small = [this] { return static_cast<float>((random() & 0x17) - (random() & 0x17)); };
        auto wide = [this] { return static_cast<float>(random() - random()); };
        float vx = small() / 71.f + 0.6f * std::sin(wide() / 41.f);
        float vz = 1.f + small() / 72.f + 0.6f * std::cos(wide() / 42.f);
        float vy = small() / 73.f + 0.6f * std::sin(wide() / 43.f);
        p.vx = vx * 0.55f;
        p.vy = vy * 0.55f;
        p.vz = vz * 0.55f;
        p.halfSize = 0;
    }
}

void ParticleField::step()
{
    for (ParticleEmitter& e : emitters_) {
        for (int i = 0; i < e.inUse; ++i) {
            Particle& p = e.particles[i];
            if (p.life <= 0) {
                p.halfSize = 0;
                continue;
            }
            p.vz -= 0.11f;
            p.x += p.vx;
            p.y += p.vy;
            p.z += p.vz;
            // Each contact with the plane turns the motion round and halves the life, so bouncing
            // particles shrink faster.
            if (p.z <= BoardZ) {
                p.vz = -p.vz;
                p.life /= 2;
            }
            // A life of 50 gives a half size of 0.5.
            p.halfSize = 0.01f * p.life;
            p.life -= 1;
        }
    }
}

void ParticleField::clear()
{
    for (ParticleEmitter& e : emitters_)
        e.inUse = 0;
}

int ParticleField::liveCount() const
{
    int n = 0;
    for (const ParticleEmitter& e : emitters_)
        for (int i = 0; i < e.inUse; ++i)
            n += e.particles[i].halfSize > 0 ? 1 : 0;
    return n;
}

} // namespace cubrix_ui
