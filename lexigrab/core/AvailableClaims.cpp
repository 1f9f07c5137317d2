#include "AvailableClaims.h"

#include "MainDictionary.h"

#include <algorithm>

namespace lexigrab {

ClaimView FinalPosition::ViewFor(int side) const
{
    ClaimView view;
    view.table = table;
    view.ownWords = &words[side];
    view.ownHistories = &histories[side];
    view.otherWords = &words[1 - side];
    view.otherHistories = &histories[1 - side];
    view.invalidWords = consultInvalid ? &invalidWords[side] : nullptr;
    return view;
}

std::array<std::vector<AvailableClaim>, 2> FindAvailableClaims(const FinalPosition& position,
                                                               const MainDictionary& dictionary,
                                                               std::size_t limitPerKind)
{
    std::array<std::vector<AvailableClaim>, 2> found;
    if (limitPerKind == 0)
        return found;
    // Claims kept per side and kind (ClaimKind as index).
    std::array<std::array<std::size_t, 4>, 2> kept{};
    auto full = [&](int side, ClaimKind kind) { return kept[side][static_cast<std::size_t>(kind)] >= limitPerKind; };
    auto allFull = [&] {
        for (int side = 0; side < 2; ++side)
            for (ClaimKind k : {ClaimKind::Steal, ClaimKind::Extend, ClaimKind::NewWord})
                if (!full(side, k))
                    return false;
        return true;
    };

    // Most words of the list cannot be made at all: a word is worth a claim
    // search only when the table alone, or one held word (of either side) plus
    // at most four table letters, has its letters. Once both sides have their
    // new words, only a held word makes a word worth a search.
    using Counts = std::array<int, 26>;
    auto countsOf = [](std::string_view w) {
        Counts n{};
        for (char c : w)
            if (c >= 'A' && c <= 'Z')
                ++n[static_cast<std::size_t>(c - 'A')];
        return n;
    };
    const Counts table = countsOf(position.table);
    struct Base {
        std::size_t length;
        Counts counts;
    };
    std::vector<Base> bases;
    std::size_t longest = position.table.size();
    const std::size_t added = std::min<std::size_t>(kMaxAddedLetters, position.table.size());
    for (const auto& side : position.words) {
        for (const std::string& w : side) {
            bases.push_back({w.size(), countsOf(w)});
            longest = std::max(longest, w.size() + added);
        }
    }
    auto worthASearch = [&](std::string_view word) {
        if (word.size() > longest)
            return false;
        const Counts need = countsOf(word);
        if (!full(0, ClaimKind::NewWord) || !full(1, ClaimKind::NewWord)) {
            bool fromTable = true;
            for (std::size_t i = 0; i < 26 && fromTable; ++i)
                fromTable = need[i] <= table[i];
            if (fromTable)
                return true;
        }
        for (const Base& b : bases) {
            if (word.size() < b.length || word.size() - b.length > added)
                continue;
            bool fits = true;
            for (std::size_t i = 0; i < 26 && fits; ++i)
                fits = b.counts[i] <= need[i] && need[i] <= b.counts[i] + table[i];
            if (fits)
                return true;
        }
        return false;
    };

    const std::array<ClaimView, 2> views{position.ViewFor(0), position.ViewFor(1)};
    dictionary.ForEachClaimableWord([&](std::string_view word) {
        if (!worthASearch(word))
            return true;
        for (int side = 0; side < 2; ++side) {
            ClaimMatch match = FindClaim(views[side], word);
            if (match.kind == ClaimKind::None || full(side, match.kind))
                continue;
            ++kept[side][static_cast<std::size_t>(match.kind)];
            AvailableClaim claim;
            claim.word = std::string(word);
            claim.kind = match.kind;
            claim.baseIndex = match.wordIndex;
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
