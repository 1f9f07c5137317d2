/*
 * Works out what a claim did by comparing both sides' word lists before and after it, and carries
 * the word histories across the same change. DescribeClaim tries each side as the claimer and
 * records the kind, the base and its index. HistoriesAfter then uses those indices to extend, move
 * or start a history, so it must be given the same pair of lists the record was made from.
 */
#include "ClaimRecord.h"

#include <algorithm>

namespace lexigrab {

namespace {

// `shorter` is `longer` with exactly one entry taken out; returns its index.
// Of equal neighbours the first is taken, as a steal takes the older word.
int RemovedIndex(const std::vector<std::string>& longer, const std::vector<std::string>& shorter)
{
    // This also keeps longer[i] in range below, since i never exceeds the size of the shorter
    // list.
    if (longer.size() != shorter.size() + 1)
        return -1;
    std::size_t i = 0;
    // If every entry of the shorter list matches, i ends at the last entry of the longer one and
    // the tail comparison below has nothing to compare.
    while (i < shorter.size() && longer[i] == shorter[i])
        ++i;
    if (!std::equal(shorter.begin() + static_cast<std::ptrdiff_t>(i), shorter.end(),
                    longer.begin() + static_cast<std::ptrdiff_t>(i) + 1))
        return -1;
    // Among equal neighbours the scan stops too late. For CAT, CAT, DOG against CAT, DOG it stops
    // at 1, and stepping back gives 0.
    while (i > 0 && longer[i - 1] == longer[i])
        --i;
    return static_cast<int>(i);
}

// `after` is `before` with `word` appended.
bool Appended(const std::vector<std::string>& before, const std::vector<std::string>& after, std::string_view word)
{
    // The size test comes first: it guarantees that back() has an entry to read and that the
    // comparison stays within `after`.
    return after.size() == before.size() + 1 && after.back() == word &&
           std::equal(before.begin(), before.end(), after.begin());
}

} // namespace

std::string AddedLetters(std::string_view word, std::string_view base)
{
    std::array<int, 256> supply{};
    for (char c : base)
        ++supply[static_cast<unsigned char>(c)];
    std::string added;
    for (char c : word) {
        // Each base letter can cover one letter of the word, so repeats beyond the base count as
        // added: LETTER on LET gives TER.
        int& s = supply[static_cast<unsigned char>(c)];
        if (s > 0)
            --s;
        else
            added += c;
    }
    return added;
}

ClaimRecord DescribeClaim(const SideWords& before, const SideWords& after, std::string_view word)
{
    ClaimRecord r;
    r.word = std::string(word);
    for (int x = 0; x < 2; ++x) {
        const int y = 1 - x;
        const auto& was = before[x];
        const auto& now = after[x];
        // An extension leaves both list lengths and the whole other side unchanged, so exactly one
        // differing entry identifies it.
        if (now.size() == was.size() && after[y] == before[y]) {
            int changed = -1;
            int differences = 0;
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (now[i] != was[i]) {
                    ++differences;
                    changed = static_cast<int>(i);
                }
            }
            // With no difference `changed` is still -1, so the count must be tested before it is
            // used as an index.
            if (differences == 1 && now[static_cast<std::size_t>(changed)] == word) {
                r.side = x;
                r.kind = ClaimKind::Extend;
                r.base = was[static_cast<std::size_t>(changed)];
                r.ownIndex = changed;
                r.added = AddedLetters(word, r.base);
                return r;
            }
        }
        // New words and steals both append to the claimer's list; whether the other side's list
        // changed tells them apart.
        if (!Appended(was, now, word))
            continue;
        if (after[y] == before[y]) {
            r.side = x;
            r.kind = ClaimKind::NewWord;
            r.added = r.word;
            return r;
        }
        const int from = RemovedIndex(before[y], after[y]);
        if (from >= 0) {
            r.side = x;
            r.kind = ClaimKind::Steal;
            // The base has to be read from `before`, as the stolen word is no longer in the other
            // side's new list.
            r.base = before[y][static_cast<std::size_t>(from)];
            r.fromIndex = from;
            r.added = AddedLetters(word, r.base);
            return r;
        }
    }
    return r;
}

std::array<std::vector<WordHistory>, 2> HistoriesAfter(const SideWords& before,
                                                       const std::array<std::vector<WordHistory>, 2>& histories,
                                                       const SideWords& after, const ClaimRecord& record)
{
    std::array<std::vector<WordHistory>, 2> out;
    auto fresh = [&] {
        for (int x = 0; x < 2; ++x) {
            out[x].clear();
            for (const std::string& w : after[x])
                out[x].push_back(WordHistory{w});
        }
        return out;
    };
    // Histories match when there is one per held word and its last form is that word. Once
    // `aligned` is false the inner loop does not run, so a history list of the wrong length is not
    // indexed.
    bool aligned = true;
    for (int x = 0; x < 2; ++x) {
        aligned = aligned && histories[x].size() == before[x].size();
        for (std::size_t i = 0; aligned && i < before[x].size(); ++i)
            aligned = !histories[x][i].empty() && histories[x][i].back() == before[x][i];
    }
    // The record's side and indices mean nothing when the kind is None, so this return must come
    // before they are used.
    if (!aligned || record.kind == ClaimKind::None)
        return fresh();
    const int x = record.side;
    const int y = 1 - x;
    out = histories;
    switch (record.kind) {
    case ClaimKind::NewWord: out[x].push_back(WordHistory{record.word}); break;
    case ClaimKind::Extend: out[x][static_cast<std::size_t>(record.ownIndex)].push_back(record.word); break;
    case ClaimKind::Steal: {
        // The history is moved out before its slot is erased, and the erase keeps the remaining
        // histories in step with that side's words. Stealing PLANE for PLANET turns the history
        // PLANE into PLANE, PLANET on the claimer's side.
        WordHistory moved = std::move(out[y][static_cast<std::size_t>(record.fromIndex)]);
        out[y].erase(out[y].begin() + record.fromIndex);
        moved.push_back(record.word);
        out[x].push_back(std::move(moved));
        break;
    }
    case ClaimKind::None: break;
    }
    return out;
}

} // namespace lexigrab
