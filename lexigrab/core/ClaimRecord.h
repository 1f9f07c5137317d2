// ClaimRecord: what one successful claim did (a new word, an extension of
// the claiming side's own word, or a steal, and from which word), as every
// machine can tell it. The authoritative machine knows it from the claim
// search; a client works it out from the two word lists before and after
// the claim (DescribeClaim), which are all the host sends it.
#pragma once

#include "ClaimSearch.h"
#include "LexigrabCore.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrab {

struct ClaimRecord {
    // Who claimed: kHostPlayer, kComputer or a client connection id, as in
    // LastClaim; and the name that id had when the claim was made (empty
    // when it was not known).
    std::int32_t claimer = kNobody;
    std::string claimerName;
    // The side credited, numbered as this machine numbers its sides.
    int side = 0;
    // None when a client could not tell what the claim did.
    ClaimKind kind = ClaimKind::None;
    std::string word;
    // The held word W was built on (Extend, Steal); empty for a new word.
    std::string base;
    // Steal: where the base stood in the other side's list; else -1.
    int fromIndex = -1;
    // Extend: where the base stood (and W now stands) in the side's list.
    int ownIndex = -1;
    // The table letters the claim used, in the order they appear in W.
    std::string added;
    // Milliseconds since the game began, and letters turned from the bag by then.
    std::int64_t atMs = 0;
    int lettersTurned = 0;

    bool operator==(const ClaimRecord&) const = default;
};

using SideWords = std::array<std::vector<std::string>, 2>;

// The letters of `word` that `base` does not supply, in W's order ("PLANET"
// on "PLANE" gives "T"; a rearrangement gives ""). All of W for no base.
std::string AddedLetters(std::string_view word, std::string_view base);

// What a claim of `word` did, judged from both sides' word lists before and
// after it: a new word appended to one side with the other unchanged; an
// extension replacing one word of a side in place; or a steal appending W to
// one side while one word left the other. Fills side, kind, word, base,
// fromIndex, ownIndex and added; kind None when the lists fit none of these
// (a client that joined late, or lists that changed in between).
ClaimRecord DescribeClaim(const SideWords& before, const SideWords& after, std::string_view word);

// The histories after the claim `record` (as DescribeClaim gives it), from
// the histories that went with `before`: an extension or a steal carries its
// base's history on with W appended, a new word starts with W alone. Where
// `before` and its histories disagree, or the claim is unknown, every word
// of `after` starts a history of its own.
std::array<std::vector<WordHistory>, 2> HistoriesAfter(const SideWords& before,
                                                       const std::array<std::vector<WordHistory>, 2>& histories,
                                                       const SideWords& after, const ClaimRecord& record);

} // namespace lexigrab
