/*
 * Decides how a word can be claimed by comparing character counts instead of trying combinations
 * of table letters. FindClaim first checks the refused words, then has one Search object try the
 * opponent's words, the side's own words and finally the table alone, stopping at the first
 * success. Those tries share the counts in need_, so each must put them back before the next
 * begins. A base whose letters fit can still be refused for its history or by the ending rule.
 */
#include "ClaimSearch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cstddef>

namespace lexigrab {

namespace {

using ByteCounts = std::array<int, 256>;

// Plain char may be signed, and a negative value would index outside the 256 counters.
unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

bool OneOf(std::string_view tail, std::initializer_list<std::string_view> endings)
{
    for (std::string_view e : endings)
        if (tail == e)
            return true;
    return false;
}

// tail == L + rest, where L is the last letter of base.
bool IsLastLetterPlus(std::string_view tail, std::string_view base, std::string_view rest)
{
    // The size and empty tests come first so that front() and back() have a character to read. For
    // base RUN, the tail NER is its last letter N plus ER.
    return !base.empty() && tail.size() == rest.size() + 1 && tail.front() == base.back() && tail.substr(1) == rest;
}

// The word must lie inside a text, not the other way round: PLANET blocks PLAN, but PLAN does not
// block PLANET.
bool OccursInAny(std::string_view word, const std::vector<std::string>& texts)
{
    for (const std::string& t : texts)
        if (t.find(word) != std::string::npos)
            return true;
    return false;
}

// The state of one search: W's letter counts and the table's.
class Search {
public:
    // The view is kept by reference and the word as a string_view, so both must outlive the
    // search. distinct_ holds each different character once, which lets later checks skip the
    // other counters.
    Search(const ClaimView& view, std::string_view word) : view_(view), word_(word)
    {
        for (char c : word) {
            if (need_[Byte(c)]++ == 0)
                distinct_.push_back(Byte(c));
        }
        for (char c : view.table)
            ++onTable_[Byte(c)];
    }

    // The table letters that, added to `base`, rearrange into W; false when
    // there are none (or more than four are needed).
    bool TableLettersFor(std::string_view base, std::vector<int>& positions, std::size_t maxAdded = kMaxAddedLetters)
    {
        if (base.size() > word_.size() || word_.size() - base.size() > maxAdded)
            return false;
        bool fits = true;
        std::size_t taken = 0;
        for (; taken < base.size(); ++taken) {
            // Subtracting the base leaves in need_ what the table must supply: for PLANET on
            // PLANE, one T. A count below zero means the base has a letter the word cannot use.
            if (--need_[Byte(base[taken])] < 0) {
                fits = false;
                // The failing letter has already been subtracted, so it must be counted as taken
                // for the restore below to include it.
                ++taken;
                break;
            }
        }
        if (fits)
            fits = TakeFromTable(positions);
        // The restore runs on success and failure alike; otherwise the next base would be tested
        // against wrong counts.
        for (std::size_t i = 0; i < taken; ++i)
            ++need_[Byte(base[i])];
        return fits;
    }

    // Positions of the earliest-turned table letters covering need_, which
    // is the lexicographically first combination of positions that does.
    bool TakeFromTable(std::vector<int>& positions)
    {
        int missing = 0;
        for (unsigned char c : distinct_) {
            // All letters are checked before `positions` is touched, so a failure here leaves its
            // earlier contents in place.
            if (need_[c] > onTable_[c])
                return false;
            missing += need_[c];
        }
        positions.clear();
        // A pure rearrangement of the base needs no table letters and succeeds with an empty list.
        if (missing == 0)
            return true;
        // The picks are counted down in a copy, because need_ must stay intact for the caller's
        // restore. Scanning from the front gives ascending positions: needing one T from ATT picks
        // position 1.
        ByteCounts left = need_;
        for (std::size_t i = 0; i < view_.table.size() && missing > 0; ++i) {
            int& l = left[Byte(view_.table[i])];
            if (l > 0) {
                --l;
                --missing;
                positions.push_back(static_cast<int>(i));
            }
        }
        return true;
    }

    // Steps 1 and 2 for one list: the first word W may be built on.
    int FirstBase(const std::vector<std::string>* words, const std::vector<WordHistory>* histories,
                  std::vector<int>& positions)
    {
        if (!words)
            return -1;
        for (std::size_t i = 0; i < words->size(); ++i) {
            const std::string& base = (*words)[i];
            if (!TableLettersFor(base, positions))
                continue;
            // When the history includes the current form, this also refuses claiming a held word
            // as itself. A word without a history entry skips the check.
            if (histories && i < histories->size() && OccursInAny(word_, (*histories)[i]))
                continue;
            if (EndingRuleRefuses(word_, base))
                continue;
            return static_cast<int>(i);
        }
        return -1;
    }

private:
    const ClaimView& view_;
    std::string_view word_;
    ByteCounts need_{};
    ByteCounts onTable_{};
    std::vector<unsigned char> distinct_;
};

} // namespace

std::string SortKey(std::string_view s)
{
    std::string key(s);
    std::sort(key.begin(), key.end(), std::greater<>());
    return key;
}

bool EndingRuleRefuses(std::string_view word, std::string_view base)
{
    // The caller must already know that the letters fit, as only lengths, beginnings and endings
    // are looked at here. RELAYS on LAYERS is refused, since one begins with RE and the other ends
    // with ERS.
    if (word.size() == base.size()) {
        const bool wordRe = word.starts_with("RE");
        const bool baseRe = base.starts_with("RE");
        return (wordRe && (base.ends_with("ER") || base.ends_with("ERS"))) ||
               (baseRe && (word.ends_with("ER") || word.ends_with("ERS")));
    }
    // Only a word that begins with the entire base can be refused here: STOPS on STOP is, POSTS on
    // STOP is not.
    if (word.size() < base.size() || !word.starts_with(base))
        return false;
    const std::string_view tail = word.substr(base.size());
    switch (tail.size()) {
    case 1: return OneOf(tail, {"S", "R", "D", "Y"});
    case 2: return OneOf(tail, {"ED", "ER", "ES", "LY"});
    case 3: return OneOf(tail, {"ING", "EST", "FUL", "ERS"}) || IsLastLetterPlus(tail, base, "ER");
    case 4: return OneOf(tail, {"NESS", "ENED"}) || IsLastLetterPlus(tail, base, "ERS");
    default: return false;
    }
}

ClaimMatch FindClaim(const ClaimView& view, std::string_view word)
{
    ClaimMatch match;
    // A word inside one the team was refused blocks every step alike.
    if (view.invalidWords && OccursInAny(word, *view.invalidWords))
        return match;
    Search search(view, word);
    int index = search.FirstBase(view.otherWords, view.otherHistories, match.tablePositions);
    if (index >= 0) {
        match.kind = ClaimKind::Steal;
        match.wordIndex = index;
        return match;
    }
    index = search.FirstBase(view.ownWords, view.ownHistories, match.tablePositions);
    if (index >= 0) {
        match.kind = ClaimKind::Extend;
        match.wordIndex = index;
        return match;
    }
    // An empty base leaves the whole word to the table, and passing the word's own length lifts
    // the limit of four added letters. No minimum length is applied here.
    if (search.TableLettersFor({}, match.tablePositions, word.size())) {
        match.kind = ClaimKind::NewWord;
        return match;
    }
    // A base whose letters fitted but which was then refused may have left its positions behind.
    match.tablePositions.clear();
    return match;
}

} // namespace lexigrab
