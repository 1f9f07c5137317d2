/*
 * Draws uniform reals from the engine, advancing it each time.
 */
#include "quadrel/RandomSource.h"

namespace quadrel {

double RuntimeRandom::Rnd()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

} // namespace quadrel
