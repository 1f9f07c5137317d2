#pragma once

#include <cstdint>
#include <random>

namespace quadrel {

// The random numbers the game draws: reals in [0, 1), seeded once per start.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform real in [0, 1).
    virtual double Rnd() = 0;
    // Restarts the sequence from a seed (the program uses the current second
    // of the minute, 0..59).
    virtual void Randomize(int seed) = 0;
};

// The runtime's generator: a Mersenne twister, deterministic for a seed.
class RuntimeRandom final : public RandomSource {
public:
    explicit RuntimeRandom(int seed = 0) : engine_(static_cast<std::uint32_t>(seed)) {}
    double Rnd() override;
    void Randomize(int seed) override { engine_.seed(static_cast<std::uint32_t>(seed)); }

private:
    std::mt19937 engine_;
};

} // namespace quadrel
