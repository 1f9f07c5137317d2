/*
 * Finds how a word can be claimed by trying the possibilities one by one, as a reference for the
 * fast search. Words of the other side are tried first, then the claimant's own, each joined with
 * every combination of zero to four table letters. A candidate counts when its sort key equals
 * that of the claimed word and neither the histories, the invalid words nor the ending rules
 * forbid it. Only if no held word serves is the word built from table letters alone.
 */
#include "ExhaustiveClaimSearch.h"

#include <algorithm>
#include <functional>
#include <string>

namespace lexigrab::test {

namespace {

// Tells whether w is merely o with a common ending, where d is the difference in length. With d =
// 0 it refuses swaps between RE- and -ER, such as CHEATER and RECHEAT; with d = 3, SLOT to SLOTTER
// is caught by the doubled last letter plus ER.
bool Refused(const std::string& w, const std::string& o, int d)
{
    const std::string last = o.empty() ? std::string() : std::string(1, o.back());
    auto is = [&](const std::string& ending) { return w == o + ending; };
    switch (d) {
    case 0:
        return (w.starts_with("RE") && o.ends_with("ER")) || (w.ends_with("ER") && o.starts_with("RE")) ||
               (w.starts_with("RE") && o.ends_with("ERS")) || (w.ends_with("ERS") && o.starts_with("RE"));
    case 1: return is("S") || is("R") || is("D") || is("Y");
    case 2: return is("ED") || is("ER") || is("ES") || is("LY");
    case 3: return is("ING") || is("EST") || is("FUL") || is("ERS") || is(last + "ER");
    case 4: return is("NESS") || is("ENED") || is(last + "ERS");
    default: return false;
    }
}

// Matches substrings, not just equal texts: STOP is inside a history that holds STOPS.
bool Inside(const std::string& w, const std::vector<std::string>& texts)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(w) != std::string::npos; });
}

} // namespace

ClaimMatch ExhaustiveFindClaim(const ClaimView& view, std::string_view wordView)
{
    const std::string w(wordView);
    const std::string key = SortKey(w);
    const std::string table(view.table);
    const int n = static_cast<int>(table.size());
    static const std::vector<std::string> kNoHistory;
    ClaimMatch result;
    bool succeeded = false;

    // The common tests (a) to (e) for one candidate built on o.
    auto passes = [&](const std::string& candidate, const std::string& o, const std::vector<std::string>& history,
                      int d) {
        if (SortKey(candidate) != key)
            return false;
        // The loops run on after a success, so this keeps the first match in search order from
        // being overwritten.
        if (succeeded)
            return false;
        if (Inside(w, history))
            return false;
        if (view.invalidWords && Inside(w, *view.invalidWords))
            return false;
        return !Refused(w, o, d);
    };

    auto step = [&](const std::vector<std::string>* words, const std::vector<WordHistory>* histories, ClaimKind kind) {
        if (!words)
            return;
        const std::vector<std::string> copy = *words;
        for (std::size_t i = 0; i < copy.size(); ++i) {
            const std::string& o = copy[i];
            const std::vector<std::string>& history = histories && i < histories->size() ? (*histories)[i] : kNoHistory;
            const int d = static_cast<int>(w.size()) - static_cast<int>(o.size());
            if (d < 0 || d > 4)
                continue;
            // Combinations of d positions in increasing lexicographic order.
            std::vector<int> idx(d);
            for (int k = 0; k < d; ++k)
                idx[k] = k;
            // With fewer than d table letters there is no combination, and the indexes set above
            // would run past the table.
            if (d > n)
                continue;
            for (;;) {
                std::string candidate = o;
                for (int p : idx)
                    candidate += table[p];
                if (passes(candidate, o, history, d)) {
                    succeeded = true;
                    result = {kind, static_cast<int>(i), idx};
                }
                int k = d - 1;
                // Finds the rightmost index that can still move. With n = 5 and d = 2, {0,4} has
                // its last index at the limit, so the first moves and the next combination is
                // {1,2}. With d = 0, k starts at -1 and the loop ends after trying o itself.
                while (k >= 0 && idx[k] == n - d + k)
                    --k;
                if (k < 0)
                    break;
                ++idx[k];
                for (int j = k + 1; j < d; ++j)
                    idx[j] = idx[j - 1] + 1;
            }
        }
    };

    step(view.otherWords, view.otherHistories, ClaimKind::Steal);
    if (!succeeded)
        step(view.ownWords, view.ownHistories, ClaimKind::Extend);
    if (succeeded)
        return result;

    // A new word: take each letter's first occurrence from a copy of the table.
    std::vector<std::pair<char, int>> copy;
    // Each letter carries its table position, so erasing used letters does not shift the positions
    // reported: TT from TOTS gives 0 and 2.
    for (int i = 0; i < n; ++i)
        copy.emplace_back(table[i], i);
    std::vector<int> used;
    for (char c : w) {
        auto it = std::find_if(copy.begin(), copy.end(), [c](const auto& e) { return e.first == c; });
        if (it == copy.end())
            return ClaimMatch{};
        used.push_back(it->second);
        copy.erase(it);
    }
    // A new word has no parent, so only the invalid words apply here, not histories or endings.
    if (view.invalidWords && Inside(w, *view.invalidWords))
        return ClaimMatch{};
    std::sort(used.begin(), used.end());
    return ClaimMatch{ClaimKind::NewWord, -1, used};
}

} // namespace lexigrab::test
