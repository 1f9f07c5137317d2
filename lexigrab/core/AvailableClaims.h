// What could still have been claimed when a game ended: for each side, the
// longest words of the main word list that the claim search would have
// accepted for that side on the final table and held words (new words from
// the table, extensions of its own words, steals from the other side), as
// the post-game review lists them.
#pragma once

#include "ClaimSearch.h"
#include "LexigrabCore.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace lexigrab {

class MainDictionary;

// A finished game's last position, as the claim search sees it.
struct FinalPosition {
    std::string table;
    std::array<std::vector<std::string>, 2> words;
    std::array<std::vector<WordHistory>, 2> histories;
    std::array<InvalidWordRecord, 2> invalidWords;
    // "Team Cannot Enter Word Again": each side's refused words block its claims.
    bool consultInvalid = false;

    // The claim search's view for a claim credited to `side`.
    ClaimView ViewFor(int side) const;
};

// One word a side could have claimed, and how.
struct AvailableClaim {
    std::string word;
    // Steal (base from the other side), Extend (base of its own) or NewWord.
    ClaimKind kind = ClaimKind::None;
    std::string base;
    // Index of the base in the other side's list (Steal) or its own (Extend).
    int baseIndex = -1;
    // The table positions the claim would use, ascending.
    std::vector<int> tablePositions;

    bool operator==(const AvailableClaim&) const = default;
};

// For `side`, the first `limit` words of the main list (longest first, then
// alphabetical; see MainDictionary::ForEachClaimableWord) that FindClaim
// accepts in `position`. Both sides' lists come from one pass over the word
// list. Words the table and the held words cannot supply letters for are
// passed over without a search.
std::array<std::vector<AvailableClaim>, 2> FindAvailableClaims(const FinalPosition& position,
                                                               const MainDictionary& dictionary,
                                                               std::size_t limit);

} // namespace lexigrab
