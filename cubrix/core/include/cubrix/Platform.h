#pragma once

#include <cstdint>
#include <random>

namespace cubrix {

// The millisecond tick: milliseconds since some fixed start, 32-bit unsigned,
// wrapping. Supplied by the window layer; tests supply a simulated clock.
class TickClock {
public:
    virtual ~TickClock() = default;
    // Called whenever the flow needs "now" (several times a frame, on clicks).
    virtual std::uint32_t nowMs() = 0;
};

// Fresh random numbers for queue colours and timed drops.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Called for every random queue entry and every timed-drop cell choice.
    virtual std::uint32_t next() = 0;
};

// A RandomSource on the standard library's Mersenne twister.
class StdRandom final : public RandomSource {
public:
    explicit StdRandom(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t next() override { return static_cast<std::uint32_t>(engine_()); }

private:
    std::mt19937 engine_;
};

// A clock that moves only when told to: headless runs and tests.
class ManualClock final : public TickClock {
public:
    explicit ManualClock(std::uint32_t start = 1000) : now_(start) {}
    std::uint32_t nowMs() override { return now_; }
    void advance(std::uint32_t ms) { now_ += ms; }
    void set(std::uint32_t ms) { now_ = ms; }

private:
    std::uint32_t now_;
};

} // namespace cubrix
