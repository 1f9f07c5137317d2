#pragma once
// Where the generator's random draws come from. A draw is a non-negative
// integer from 0 to at least 32767; one seed always gives one sequence.

#include <cstdint>

namespace mendora {

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // Restarts the sequence; called once per Generate.
    virtual void Seed(uint32_t seed) = 0;
    // The next draw, >= 0.
    virtual int Draw() = 0;
};

// The C library's own generator (srand/rand). A seed shown to the player
// reproduces its puzzle only with this recurrence, so the real functions are
// used rather than a copy of them.
class CLibcRandom final : public IRandomSource {
public:
    void Seed(uint32_t seed) override;
    int Draw() override;
};

} // namespace mendora
