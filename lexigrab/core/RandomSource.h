// The one random generator of the program. Every draw of the game (the
// turned letter, the placement values, the computer's delays and its word
// choice) comes from the RandomSource given to GameState.
#pragma once

#include <cstdint>
#include <mutex>
#include <random>

namespace lexigrab {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in [0, n - 1]; n >= 1. Safe to call from any thread.
    virtual int Below(int n) = 0;
    // Uniform real in [0, 1], both ends included. Safe from any thread.
    virtual double Unit() = 0;
};

// A Mersenne twister behind a mutex (the computer's worker draws too).
// The default constructor seeds it once from the time of day; tests pass a
// fixed seed.
class SeededRandom final : public RandomSource {
public:
    SeededRandom();
    explicit SeededRandom(std::uint32_t seed);

    int Below(int n) override;
    double Unit() override;

private:
    std::mutex mutex_;
    std::mt19937 engine_;
};

} // namespace lexigrab
