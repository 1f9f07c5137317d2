// The fast claim search against the literal exhaustive one on many random
// states built to hit every rule: steals, extensions and rearrangements,
// every refused ending and RE/ER rule, repeated letters, histories and
// refused-word records.
#include "ClaimSearch.h"
#include "ExhaustiveClaimSearch.h"
#include "RandomClaimStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace lexigrab {
namespace {

using test::Generator;
using test::RandomState;

// True when w is a rearrangement of o plus at most four table letters.
bool LettersSuffice(const std::string& w, const std::string& o, const std::string& table)
{
    if (w.size() < o.size() || w.size() - o.size() > 4)
        return false;
    int need[256] = {};
    for (char c : w)
        ++need[static_cast<unsigned char>(c)];
    for (char c : o)
        --need[static_cast<unsigned char>(c)];
    for (char c : table)
        --need[static_cast<unsigned char>(c)];
    for (char c : w)
        if (need[static_cast<unsigned char>(c)] > 0)
            return false;
    for (char c : o)
        if (need[static_cast<unsigned char>(c)] > 0)
            return false;
    return std::all_of(o.begin(), o.end(),
                       [&](char c) { return std::count(w.begin(), w.end(), c) >= std::count(o.begin(), o.end(), c); });
}

TEST(ClaimSearchDifferential, FastSearchMatchesExhaustiveSearch)
{
    Generator gen(20261217);
    int kinds[4] = {};
    int endingRefusals = 0;
    int historyRefusals = 0;
    int rearrangements = 0;
    int repeatedLetterPicks = 0;
    for (int round = 0; round < 2000; ++round) {
        RandomState s = gen.State();
        // Several claims against each state, plus the consulted record
        // sometimes holding a piece of the claim.
        for (int k = 0; k < 3; ++k) {
            const std::string w = gen.Claim(s);
            if (s.consultInvalid && gen.Chance(10))
                s.invalid.push_back("X" + w);
            const ClaimMatch fast = FindClaim(s.View(), w);
            const ClaimMatch slow = test::ExhaustiveFindClaim(s.View(), w);
            ASSERT_EQ(fast, slow) << "round " << round << " table " << s.table << " word " << w;
            ++kinds[static_cast<int>(fast.kind)];
            if (fast.kind != ClaimKind::NewWord && fast.kind != ClaimKind::None && fast.tablePositions.empty())
                ++rearrangements;
            for (std::size_t i = 0; i < fast.tablePositions.size(); ++i)
                for (std::size_t j = 0; j < static_cast<std::size_t>(fast.tablePositions[i]); ++j)
                    if (s.table[j] == s.table[fast.tablePositions[i]])
                        ++repeatedLetterPicks;
            // Was a letter-feasible held word turned down by a rule?
            for (const auto* words : {&s.other, &s.own})
                for (const std::string& o : *words)
                    if (EndingRuleRefuses(w, o) && LettersSuffice(w, o, s.table))
                        ++endingRefusals;
            for (const auto& h : s.ownHistory)
                for (const auto& f : h)
                    if (f.find(w) != std::string::npos)
                        ++historyRefusals;
        }
    }
    // The random states really did exercise every outcome and rule.
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::Steal)], 500);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::Extend)], 500);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::NewWord)], 500);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::None)], 500);
    EXPECT_GT(rearrangements, 100);
    EXPECT_GT(endingRefusals, 200);
    EXPECT_GT(historyRefusals, 100);
    EXPECT_GT(repeatedLetterPicks, 100);
}

TEST(ClaimSearchDifferential, SortKeyIsDescending)
{
    EXPECT_EQ(SortKey("STOP"), "TSPO");
    EXPECT_EQ(SortKey("POTS"), "TSPO");
    EXPECT_EQ(SortKey(""), "");
}

// Each ending rule on its own, against the exhaustive search's own copy of
// the rules: a word built with the ending is refused, one letter off is not.
TEST(ClaimSearchDifferential, EveryEndingRuleAgrees)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"STOP", "STOPS"},    {"STOP", "STOPR"},      {"STOP", "STOPD"},   {"STOP", "STOPY"},    {"STOP", "STOPED"},
        {"STOP", "STOPER"},   {"STOP", "STOPES"},     {"STOP", "STOPLY"},  {"STOP", "STOPING"},  {"STOP", "STOPEST"},
        {"STOP", "STOPFUL"},  {"STOP", "STOPERS"},    {"SLOT", "SLOTTER"}, {"STOP", "STOPNESS"}, {"STOP", "STOPENED"},
        {"SLOT", "SLOTTERS"}, {"CHEATER", "RECHEAT"}, {"REDO", "DOER"},    {"TEARS", "RESAT"},   {"RESTS", "TRESS"},
        {"STOP", "STOPT"},    {"STOP", "STOPEE"},     {"STOP", "STOPINS"}, {"STOP", "STOPNEST"}, {"SLOT", "SLOTPER"},
        {"TEAS", "EATS"},     {"STOP", "POSTS"},
    };
    for (const auto& [base, word] : cases) {
        std::string table = word.substr(base.size() <= word.size() ? base.size() : word.size());
        std::vector<std::string> own, other{base};
        std::vector<WordHistory> ownH, otherH{{base}};
        ClaimView v;
        v.table = table;
        v.ownWords = &own;
        v.ownHistories = &ownH;
        v.otherWords = &other;
        v.otherHistories = &otherH;
        EXPECT_EQ(FindClaim(v, word), test::ExhaustiveFindClaim(v, word)) << base << " -> " << word;
    }
}

} // namespace
} // namespace lexigrab
