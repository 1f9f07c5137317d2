#pragma once
// The whole bag of ninety letters in a fixed jumble, so that a table made
// from it holds a real mix of letters (tests and benchmarks).
#include <string>
#include <utility>

inline std::string JumbledBag()
{
    std::string bag;
    const int counts[26] = {7, 2, 3, 4, 10, 2, 3, 3, 4, 2, 2, 4, 4, 5, 5, 2, 2, 5, 4, 4, 5, 2, 2, 1, 2, 1};
    for (int i = 0; i < 26; ++i)
        bag.append(size_t(counts[i]), char('A' + i));
    for (size_t i = 0; i < bag.size(); ++i)
        std::swap(bag[i], bag[(i * 37 + 11) % bag.size()]);
    return bag;
}
