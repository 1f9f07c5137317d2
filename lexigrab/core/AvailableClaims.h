// What could still have been claimed when a game ended: for each side, the
// longest words of the main word list that the claim search would have
// accepted for that side on the final table and held words, so many of each
// kind (steals from the other side, extensions of its own words, new words
// from the table), as the post-game review lists them.
#pragma once

#include "ClaimSearch.h"
#include "LexigrabCore.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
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

// What the letters of a position could make at all: a word from the table
// alone, or from one held word (of either side) plus at most four table
// letters. A quick test ahead of a claim search: it never turns down a word
// the search would accept, and turns down most of a word list.
class LetterSupply {
public:
    explicit LetterSupply(const FinalPosition& position);
    bool FromTable(std::string_view word) const;
    bool FromHeldWord(std::string_view word) const;
    bool Either(std::string_view word) const { return FromTable(word) || FromHeldWord(word); }

private:
    using Counts = std::array<int, 26>;
    static Counts CountsOf(std::string_view word);
    struct Base {
        std::size_t length;
        Counts counts;
    };
    Counts table_{};
    std::size_t tableSize_ = 0;
    std::size_t added_ = 0;   // letters a claim may add to a held word here
    std::size_t longest_ = 0; // the longest word anything here could make
    std::vector<Base> bases_;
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

// For each side, the words of the main list that FindClaim accepts for it in
// `position`, in the list's order (longest first, then alphabetical; see
// MainDictionary::ForEachClaimableWord), keeping the first `limitPerKind` of
// each kind. Both sides come from one pass over the word list; words that
// neither the table nor a held word can supply letters for, and words that
// could only be new words once the new words are complete, are passed over
// without a search.
std::array<std::vector<AvailableClaim>, 2>
FindAvailableClaims(const FinalPosition& position, const MainDictionary& dictionary, std::size_t limitPerKind);

} // namespace lexigrab
