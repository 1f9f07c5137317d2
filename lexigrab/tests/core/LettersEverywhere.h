// Letters held anywhere in a game (pool, table, words), per letter: a whole
// game keeps exactly the bag's distribution.
#pragma once

#include "GameState.h"

#include <array>
#include <string_view>

namespace lexigrab::test {

inline std::array<int, 26> LettersEverywhere(const GameState& s)
{
    std::array<int, 26> n{};
    auto add = [&n](std::string_view text) {
        for (char c : text)
            if (c >= 'A' && c <= 'Z')
                ++n[c - 'A'];
    };
    add(s.pool.letters);
    add(s.TableLetters);
    for (const auto& side : s.sides)
        for (const auto& w : side.words)
            add(w);
    return n;
}

} // namespace lexigrab::test
