/*
 * Draws integers and reals from one Mersenne twister, under a mutex because each draw changes the
 * engine's state.
 */
#include "RandomSource.h"

#include <cassert>
#include <chrono>

namespace lexigrab {

SeededRandom::SeededRandom()
    : SeededRandom(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{}

SeededRandom::SeededRandom(std::uint32_t seed) : engine_(seed) {}

int SeededRandom::Below(int n)
{
    assert(n >= 1);
    // With asserts compiled out, n below 1 gives 0 instead of an invalid range.
    if (n <= 1)
        return 0;
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

double SeededRandom::Unit()
{
    std::lock_guard lock(mutex_);
    // Inclusive of 1, like rand() / RAND_MAX.
    return static_cast<double>(engine_() - engine_.min()) / static_cast<double>(engine_.max() - engine_.min());
}

} // namespace lexigrab
