// The post-game list of claims that were still there to make, against the
// literal exhaustive claim search over the whole word list.
#include "AvailableClaims.h"
#include "ExhaustiveClaimSearch.h"
#include "MainDictionary.h"
#include "RandomClaimStates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lexigrab::test {
namespace {

// The reference: every distinct claimable word, longest first then
// alphabetical, tried with the exhaustive search; the first `limit` of each
// kind kept.
std::array<std::vector<AvailableClaim>, 2> Reference(const FinalPosition& p, const std::vector<std::string>& list,
                                                     std::size_t limit)
{
    std::set<std::string> distinct;
    for (const std::string& w : list)
        if (w.size() >= 4 && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            distinct.insert(w);
    std::vector<std::string> order(distinct.begin(), distinct.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::array<std::vector<AvailableClaim>, 2> out;
    for (int side = 0; side < 2; ++side) {
        std::map<ClaimKind, std::size_t> kept;
        for (const std::string& w : order) {
            const ClaimMatch m = ExhaustiveFindClaim(p.ViewFor(side), w);
            if (m.kind == ClaimKind::None || kept[m.kind] >= limit)
                continue;
            ++kept[m.kind];
            AvailableClaim c{w, m.kind, "", m.wordIndex, m.tablePositions};
            if (m.kind == ClaimKind::Steal)
                c.base = p.words[1 - side][m.wordIndex];
            if (m.kind == ClaimKind::Extend)
                c.base = p.words[side][m.wordIndex];
            out[side].push_back(c);
        }
    }
    return out;
}

TEST(AvailableClaimsTest, MatchesTheExhaustiveSearchOnRandomFinalStates)
{
    Generator gen(1717);
    int kinds[4] = {};
    int truncated = 0;
    for (int round = 0; round < 100; ++round) {
        RandomState s = gen.State();
        // A larger table than in play tests: the end of a game.
        for (int i = gen.Below(7); i > 0; --i)
            s.table += gen.Letter();
        FinalPosition p;
        p.table = s.table;
        p.words = {s.own, s.other};
        p.histories = {s.ownHistory, s.otherHistory};
        p.invalidWords = {s.invalid, {}};
        if (gen.Chance(30))
            p.invalidWords[1].push_back(gen.Word(4, 7));
        p.consultInvalid = s.consultInvalid;

        // A word list holding the claims likely to matter, words of the
        // table, random words, and entries no player could type.
        std::vector<std::string> list;
        for (int i = 0; i < 25; ++i) {
            RandomState copy = s;
            list.push_back(gen.Claim(copy));
            list.push_back(gen.Word(4, 9));
        }
        list.push_back(list.front());
        list.push_back("abcd");
        list.push_back("ST-P");
        list.push_back("TOE");
        MainDictionary dictionary;
        dictionary.SetEntries(list);

        const std::size_t limit = gen.Chance(50) ? 3 : 1000;
        const auto fast = FindAvailableClaims(p, dictionary, limit);
        const auto slow = Reference(p, list, limit);
        for (int side = 0; side < 2; ++side) {
            ASSERT_EQ(fast[side], slow[side]) << "round " << round << " side " << side << " table " << s.table;
            std::map<ClaimKind, std::size_t> perKind;
            for (const AvailableClaim& c : fast[side]) {
                ++kinds[static_cast<int>(c.kind)];
                truncated += ++perKind[c.kind] == limit;
            }
        }
    }
    // The states exercised every kind of claim and the cut at the limit.
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::Steal)], 200);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::Extend)], 200);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::NewWord)], 300);
    EXPECT_GT(truncated, 40);
}

TEST(AvailableClaimsTest, LongestFirstForEachSide)
{
    MainDictionary dictionary;
    dictionary.SetEntries(
        {"PLANE", "PLANET", "PLANETS", "LANE", "TEAS", "EATS", "SEAT", "STOP", "PANEL", "PLANES", "PLANED"});
    FinalPosition p;
    p.table = "TSXE";
    p.words[0] = {"PLANE"};
    p.words[1] = {"TEAS"};
    p.histories[0] = {{"PLANE"}};
    p.histories[1] = {{"TEAS"}};
    const auto found = FindAvailableClaims(p, dictionary, 10);
    auto words = [](const std::vector<AvailableClaim>& list) {
        std::vector<std::string> out;
        for (const auto& c : list)
            out.push_back(c.word +
                          (c.kind == ClaimKind::Steal    ? "<"
                           : c.kind == ClaimKind::Extend ? "+"
                                                         : "") +
                          c.base);
        return out;
    };
    // PLANES is PLANE + S, a refused ending; PLANED lacks a D; PANEL
    // rearranges PLANE (or, for the other side, steals it).
    EXPECT_EQ(words(found[0]),
              (std::vector<std::string>{"PLANETS+PLANE", "PLANET+PLANE", "PANEL+PLANE", "EATS<TEAS", "SEAT<TEAS"}));
    EXPECT_EQ(words(found[1]),
              (std::vector<std::string>{"PLANETS<PLANE", "PLANET<PLANE", "PANEL<PLANE", "EATS+TEAS", "SEAT+TEAS"}));
    EXPECT_EQ(found[0][1].tablePositions, std::vector<int>{0});
    // Two of each kind at most: PANEL is a third extension.
    EXPECT_EQ(words(FindAvailableClaims(p, dictionary, 2)[0]),
              (std::vector<std::string>{"PLANETS+PLANE", "PLANET+PLANE", "EATS<TEAS", "SEAT<TEAS"}));
}

} // namespace
} // namespace lexigrab::test
