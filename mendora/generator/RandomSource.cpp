/*
 * Forwards to srand and rand, whose sequence all instances share.
 */
#include "RandomSource.h"

#include <cstdlib>

namespace mendora {

void CLibcRandom::Seed(uint32_t seed)
{
    std::srand(seed);
}

int CLibcRandom::Draw()
{
    return std::rand();
}

} // namespace mendora
