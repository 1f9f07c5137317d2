/*
 * Maps level names to numbers and turns uniform draws in [0, 1] into word lengths and delays,
 * keeping no state of its own.
 */
#include "SkillLevel.h"

#include <array>
#include <cmath>
#include <utility>

namespace lexigrab {

std::optional<int> LevelNumberForName(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, int>, 6> kLevels{{
        {"Master", 0},
        {"Expert", 1},
        {"Intermediate", 2},
        {"Novice", 3},
        {"Beginner", 4},
        {"None", kLevelNone},
    }};
    for (const auto& [levelName, number] : kLevels)
        if (levelName == name)
            return number;
    return std::nullopt;
}

namespace {

// r scaled to 0..20 picks the first row whose bound it does not exceed.
constexpr std::array<std::pair<double, int>, 7> kLengthRows{{
    {9, 4},
    {14, 5},
    {16, 6},
    {17, 7},
    {18, 8},
    {19, 9},
    {20, 10},
}};

} // namespace

double WordLengthShare(int length)
{
    double below = 0;
    for (const auto& [bound, rowLength] : kLengthRows) {
        // Length 5 covers the scaled values from 9 to 14, so its share is (14 - 9) / 20 = 0.25.
        if (rowLength == length)
            return (bound - below) / 20.0;
        below = bound;
    }
    return 0;
}

int DrawWordLength(double r)
{
    static constexpr auto& kRows = kLengthRows;
    const double scaled = r * 20.0;
    // r = 0.5 scales to 10, which is above 9 but not above 14, so the length is 5.
    for (const auto& [bound, length] : kRows)
        if (scaled <= bound)
            return length;
    return 10;
}

int GateDelayMs(double r, int level)
{
    // Level 4 with r = 0.5 waits 1000 + 1800 = 2800 ms; level 0 waits 1000 ms for any r.
    return 1000 + static_cast<int>(std::floor(r * level * 900.0));
}

int ComputerStartDelayMs(double r)
{
    return 1000 + static_cast<int>(std::floor(r * 3000.0));
}

} // namespace lexigrab
