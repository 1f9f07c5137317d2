// The computer opponent's skill levels and its word-length table.
#pragma once

#include <optional>
#include <string_view>

namespace lexigrab {

// Level number of the "None" level: the computer never claims.
inline constexpr int kLevelNone = 1000;

// Level number for a "Cpu Level" name: "Master" 0, "Expert" 1,
// "Intermediate" 2, "Novice" 3, "Beginner" 4, "None" 1000; nothing for any
// other name (the caller then keeps the previous number).
std::optional<int> LevelNumberForName(std::string_view name);

// Length of the computer's next try for r uniform in [0, 1]: 4 letters for
// 45 % of draws, 5 for 25 %, 6 for 10 %, 7, 8, 9 and 10 for 5 % each.
int DrawWordLength(double r);
// The share of DrawWordLength's draws that give `length` (0 outside 4..10).
double WordLengthShare(int length);

// Wait after each turned letter before the computer may claim (timer 6), in
// ms, for r uniform in [0, 1]: 1000 + floor(r * level * 900).
int GateDelayMs(double r, int level);

// Delay before the computer opponent starts (timer 4): 1000 + floor(r * 3000).
int ComputerStartDelayMs(double r);

} // namespace lexigrab
