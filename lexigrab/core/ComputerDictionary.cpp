/*
 * Holds the computer's word list and draws words from it, either one blind try at a time or
 * straight from the entries that can be claimed on a position. Loading or replacing the list
 * rebuilds the index by length that the draws and the odds read. OddsOn measures how likely one
 * try is to succeed, and DrawClaim then picks the word using those same odds. Odds hold indices
 * into the list, so they are valid only until the list changes.
 */
#include "ComputerDictionary.h"

#include "AvailableClaims.h"

#include "RandomSource.h"
#include "SkillLevel.h"
#include "WordList.h"

#include <cassert>

namespace lexigrab {

bool ComputerDictionary::LoadComputerDictionary(const std::string& path)
{
    std::string contents;
    if (!ReadWholeFile(path, contents))
        return false;
    std::vector<std::string> lines = ParseWordList(contents);
    // Moves the strings out of the parsed lines; Index must follow because the new entries are in
    // no bucket yet.
    entries_.insert(entries_.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    Index();
    return true;
}

void ComputerDictionary::SetEntries(std::vector<std::string> entries)
{
    entries_ = std::move(entries);
    Index();
}

void ComputerDictionary::Index()
{
    // Buckets are emptied first because a second load appends to the list and indexes it again
    // from the start.
    for (auto& bucket : byLength_)
        bucket.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::size_t length = entries_[i].size();
        if (length >= kComputerMinLength && length <= kComputerMaxLength)
            byLength_[length].push_back(i);
    }
}

bool ComputerDictionary::HasTriableWords() const
{
    for (int length = kComputerMinLength; length <= kComputerMaxLength; ++length)
        if (!byLength_[length].empty())
            return true;
    return false;
}

const std::string& ComputerDictionary::DrawWord(RandomSource& random) const
{
    assert(HasTriableWords());
    // A length without entries is drawn again, which spreads its share over
    // the lengths that exist in proportion to their own shares.
    int length = DrawWordLength(random.Unit());
    // After 66 redraws that all hit empty lengths, the shortest length with entries is taken
    // instead.
    for (int tries = 0; byLength_[length].empty(); ++tries) {
        length = DrawWordLength(random.Unit());
        // A generator stuck on one value must not hang the worker.
        if (tries > 64)
            for (length = kComputerMinLength; byLength_[length].empty(); ++length) {}
    }
    const auto& bucket = byLength_[length];
    return entries_[bucket[random.Below(static_cast<int>(bucket.size()))]];
}

ClaimOdds ComputerDictionary::OddsOn(const FinalPosition& position, int side) const
{
    ClaimOdds odds;
    // A length without entries is drawn again: the shares of the lengths
    // that have entries, in proportion.
    double shares = 0;
    for (int length = kComputerMinLength; length <= kComputerMaxLength; ++length)
        if (!byLength_[length].empty())
            shares += WordLengthShare(length);
    if (shares <= 0)
        return odds;
    const LetterSupply supply(position);
    const ClaimView view = position.ViewFor(side);
    for (int length = kComputerMinLength; length <= kComputerMaxLength; ++length) {
        const auto& bucket = byLength_[length];
        auto& claimable = odds.claimable[length];
        for (std::size_t index : bucket) {
            const std::string& word = entries_[index];
            if (supply.Either(word) && FindClaim(view, word).kind != ClaimKind::None)
                claimable.push_back(index);
        }
        if (!claimable.empty()) {
            // With shares 0.2 and 0.3 on the only two lengths that have entries, the first weighs
            // 0.4; if 1 of its 4 words is claimable, it adds 0.1 to the chance.
            odds.byLength[length] = WordLengthShare(length) / shares * double(claimable.size()) / double(bucket.size());
            odds.chance += odds.byLength[length];
        }
    }
    return odds;
}

const std::string& ComputerDictionary::DrawClaim(const ClaimOdds& odds, RandomSource& random) const
{
    assert(odds.chance > 0);
    // With odds of 0.1 at length 4 and 0.2 at length 6, a draw of 0.5 gives r = 0.15; length 4
    // takes off 0.1, and the remaining 0.05 falls in length 6.
    double r = random.Unit() * odds.chance;
    int length = kComputerMinLength;
    for (; length < kComputerMaxLength; ++length) {
        if (!odds.claimable[length].empty() && r <= odds.byLength[length])
            break;
        r -= odds.byLength[length];
    }
    while (odds.claimable[length].empty())
        --length; // rounding left r past the last length with entries
    const auto& bucket = odds.claimable[length];
    return entries_[bucket[random.Below(static_cast<int>(bucket.size()))]];
}

} // namespace lexigrab
