/*
 * Lists the dictionary words each side could still claim in a finished position. Letter counts
 * taken once from the position screen out most words cheaply; a word that passes goes to FindClaim
 * once per side, through a view with the own and other lists swapped. Matches are copied into the
 * result until the limits are reached, which ends the walk over the dictionary. Nothing in the
 * position is changed.
 */
#include "AvailableClaims.h"

#include "MainDictionary.h"

#include <algorithm>

namespace lexigrab {

ClaimView FinalPosition::ViewFor(int side) const
{
    // The view borrows the position's strings and vectors, so the position must outlive it and
    // stay unmodified while it is in use. The side must be 0 or 1, because 1 - side picks the
    // opponent.
    ClaimView view;
    view.table = table;
    view.ownWords = &words[side];
    view.ownHistories = &histories[side];
    view.otherWords = &words[1 - side];
    view.otherHistories = &histories[1 - side];
    view.invalidWords = consultInvalid ? &invalidWords[side] : nullptr;
    return view;
}

LetterSupply::Counts LetterSupply::CountsOf(std::string_view word)
{
    // Characters outside A to Z are left out of the counts, though they still add to a word's
    // length in the callers' size tests.
    Counts n{};
    for (char c : word)
        if (c >= 'A' && c <= 'Z')
            ++n[static_cast<std::size_t>(c - 'A')];
    return n;
}

// The longest possible word is either the whole table or a held word plus the letters a claim may
// add. With 3 table letters and a held word of 6, added_ is 3 and longest_ becomes 9.
LetterSupply::LetterSupply(const FinalPosition& position)
    : table_(CountsOf(position.table)), tableSize_(position.table.size()),
      added_(std::min<std::size_t>(kMaxAddedLetters, position.table.size())), longest_(position.table.size())
{
    for (const auto& side : position.words) {
        for (const std::string& w : side) {
            bases_.push_back({w.size(), CountsOf(w)});
            longest_ = std::max(longest_, w.size() + added_);
        }
    }
}

bool LetterSupply::FromTable(std::string_view word) const
{
    if (word.size() > tableSize_)
        return false;
    const Counts need = CountsOf(word);
    for (std::size_t i = 0; i < 26; ++i)
        if (need[i] > table_[i])
            return false;
    return true;
}

bool LetterSupply::FromHeldWord(std::string_view word) const
{
    if (word.size() > longest_ || bases_.empty())
        return false;
    const Counts need = CountsOf(word);
    for (const Base& b : bases_) {
        // A held word must be used whole, so a shorter word cannot be built on it, and a longer
        // one may exceed it by added_ letters at most.
        if (word.size() < b.length || word.size() - b.length > added_)
            continue;
        bool fits = true;
        // Each letter must occur at least as often as in the base and at most as often as base and
        // table together. For PLANET on PLANE with one T on the table, the T test is 0 <= 1 <= 0 +
        // 1.
        for (std::size_t i = 0; i < 26 && fits; ++i)
            fits = b.counts[i] <= need[i] && need[i] <= b.counts[i] + table_[i];
        if (fits)
            return true;
    }
    return false;
}

std::array<std::vector<AvailableClaim>, 2>
FindAvailableClaims(const FinalPosition& position, const MainDictionary& dictionary, std::size_t limitPerKind)
{
    std::array<std::vector<AvailableClaim>, 2> found;
    // Without this, a zero limit would still walk the dictionary until some word passed the letter
    // test.
    if (limitPerKind == 0)
        return found;
    // Claims kept per side and kind (ClaimKind as index).
    std::array<std::array<std::size_t, 4>, 2> kept{};
    auto full = [&](int side, ClaimKind kind) { return kept[side][static_cast<std::size_t>(kind)] >= limitPerKind; };
    // ClaimKind::None is left out because its count stays at zero and would keep this from ever
    // being true.
    auto allFull = [&] {
        for (int side = 0; side < 2; ++side)
            for (ClaimKind k : {ClaimKind::Steal, ClaimKind::Extend, ClaimKind::NewWord})
                if (!full(side, k))
                    return false;
        return true;
    };

    // A word is worth a claim search only when the letters are there; once
    // both sides have their new words, only when a held word takes part.
    const LetterSupply supply(position);
    auto worthASearch = [&](std::string_view word) {
        if (!full(0, ClaimKind::NewWord) || !full(1, ClaimKind::NewWord))
            return supply.Either(word);
        return supply.FromHeldWord(word);
    };

    const std::array<ClaimView, 2> views{position.ViewFor(0), position.ViewFor(1)};
    dictionary.ForEachClaimableWord([&](std::string_view word) {
        if (!worthASearch(word))
            return true;
        for (int side = 0; side < 2; ++side) {
            ClaimMatch match = FindClaim(views[side], word);
            // FindClaim reports one kind per word, so a word whose kind is full is dropped and not
            // listed under another. Once steals are full, a word that is a steal is skipped even
            // if the table alone could make it.
            if (match.kind == ClaimKind::None || full(side, match.kind))
                continue;
            ++kept[side][static_cast<std::size_t>(match.kind)];
            AvailableClaim claim;
            claim.word = std::string(word);
            claim.kind = match.kind;
            claim.baseIndex = match.wordIndex;
            // The index refers to the opponent's list for a steal and to the side's own list for
            // an extension. A new word keeps an empty base and index -1.
            if (match.kind == ClaimKind::Steal)
                claim.base = position.words[1 - side][static_cast<std::size_t>(match.wordIndex)];
            else if (match.kind == ClaimKind::Extend)
                claim.base = position.words[side][static_cast<std::size_t>(match.wordIndex)];
            claim.tablePositions = std::move(match.tablePositions);
            found[side].push_back(std::move(claim));
        }
        return !allFull();
    });
    return found;
}

} // namespace lexigrab
