// The search at the heart of a claim: which held word a claimed word W is
// built on (a steal from the other side first, then an extension of one of
// the claiming side's own words, oldest word first), or whether it is a new
// word from the table, and which table letters it uses.
//
// Rules, for a held word O and d = length(W) - length(O):
//  - W must be a rearrangement of O plus d (0 to 4) table letters; of all
//    the ways to pick them, the earliest-turned copies of each letter are used;
//  - W must not occur inside any form O has had (its WordHistory);
//  - with the "Team Cannot Enter Word Again" setting, W must not occur
//    inside any word of the consulted InvalidWordRecord (this also blocks a
//    new word from the table);
//  - W must not be O plus a refused ending (EndingRuleRefuses).
// The cost is linear in the held words' and the table's lengths.
#pragma once

#include "LexigrabCore.h"

#include <string>
#include <string_view>
#include <vector>

namespace lexigrab {

enum class ClaimKind { None, Steal, Extend, NewWord };

struct ClaimMatch {
    ClaimKind kind = ClaimKind::None;
    // Index of O in the other side's list (Steal) or the own list (Extend).
    int wordIndex = -1;
    // Table positions of the letters used, ascending.
    std::vector<int> tablePositions;

    bool operator==(const ClaimMatch&) const = default;
};

// Read-only view of the state a claim is checked against. The pointers stay
// owned by the caller; `invalidWords` is null when the setting is off.
struct ClaimView {
    std::string_view table;
    const std::vector<std::string>* ownWords = nullptr;
    const std::vector<WordHistory>* ownHistories = nullptr;
    const std::vector<std::string>* otherWords = nullptr;
    const std::vector<WordHistory>* otherHistories = nullptr;
    const InvalidWordRecord* invalidWords = nullptr;
};

// The characters of s sorted in descending order ("STOP" and "POTS" give
// "TSPO"): two strings are rearrangements of each other exactly when their
// sort keys are equal.
std::string SortKey(std::string_view s);

// True when W, built on O, is refused by the ending rules: O + "S", "R",
// "D", "Y" (one letter added); O + "ED", "ER", "ES", "LY" (two); O + "ING",
// "EST", "FUL", "ERS", or O + its last letter + "ER" (three); O + "NESS",
// "ENED", or O + its last letter + "ERS" (four); and for a pure rearrangement
// W beginning with "RE" while O ends with "ER" or "ERS", or W ending with
// "ER" or "ERS" while O begins with "RE".
bool EndingRuleRefuses(std::string_view word, std::string_view base);

// Finds how `word` can be claimed in `view`, or ClaimKind::None.
ClaimMatch FindClaim(const ClaimView& view, std::string_view word);

} // namespace lexigrab
