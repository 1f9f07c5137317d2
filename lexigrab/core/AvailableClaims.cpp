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
                                                               std::size_t limit)
{
    std::array<std::vector<AvailableClaim>, 2> found;
    if (limit == 0)
        return found;

    // Letters any claim could draw on: the table's, and at most those of one
    // held word. A word needing more of some letter is never claimable.
    std::array<int, 26> reach{};
    for (char c : position.table)
        if (c >= 'A' && c <= 'Z')
            ++reach[static_cast<std::size_t>(c - 'A')];
    std::array<int, 26> mostInOneWord{};
    for (const auto& side : position.words) {
        for (const std::string& w : side) {
            std::array<int, 26> n{};
            for (char c : w)
                if (c >= 'A' && c <= 'Z')
                    ++n[static_cast<std::size_t>(c - 'A')];
            for (std::size_t i = 0; i < 26; ++i)
                mostInOneWord[i] = std::max(mostInOneWord[i], n[i]);
        }
    }
    for (std::size_t i = 0; i < 26; ++i)
        reach[i] += mostInOneWord[i];

    const std::array<ClaimView, 2> views{position.ViewFor(0), position.ViewFor(1)};
    dictionary.ForEachClaimableWord([&](std::string_view word) {
        std::array<int, 26> need = reach;
        for (char c : word)
            if (--need[static_cast<std::size_t>(c - 'A')] < 0)
                return true;
        for (int side = 0; side < 2; ++side) {
            if (found[side].size() >= limit)
                continue;
            ClaimMatch match = FindClaim(views[side], word);
            if (match.kind == ClaimKind::None)
                continue;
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
        return found[0].size() < limit || found[1].size() < limit;
    });
    return found;
}

} // namespace lexigrab
