/*
 * Checks the table of ten names and scores on its own, without a window or stored settings. Places
 * run from 1, the best, to 10, and a rank of 0 means that a score earns no place. Names are
 * brought to twelve characters as they are entered, and texts that are not proper numbers turn
 * into 0. Such zeros can stand anywhere in a table, so it has to be sorted before a new score is
 * ranked against it.
 */
#include <gtest/gtest.h>

#include "quadrel/HighScoreTable.h"

namespace quadrel {
namespace {

TEST(HighScoreTable, RankBeatsStrictlyAgainstTheDefaults)
{
    const HighScoreTable table;
    // The default scores fall from 10000 to 1000 in steps of 1000. 10000 only ties with the first
    // entry and so ranks 2, 5500 passes the 5000 at place 6, and 1000 ties with the last entry and
    // gets no place.
    const std::pair<std::int32_t, int> cases[] = {
        {10001, 1}, {10000, 2}, {9999, 2}, {5500, 6}, {1001, 10}, {1000, 0}, {0, 0}, {-5, 0},
    };
    for (const auto& [score, rank] : cases)
        EXPECT_EQ(table.Rank(score), rank) << score;
}

TEST(HighScoreTable, InsertMovesTheEntriesBelowDown)
{
    HighScoreTable table;
    table.Insert(3, "Zoe", 8500);
    EXPECT_EQ(table.At(2).score, 9000);
    EXPECT_EQ(table.At(3).name, "Zoe         ");
    EXPECT_EQ(table.At(3).score, 8500);
    EXPECT_EQ(table.At(4).score, 8000);
    EXPECT_EQ(table.At(4).name, HighScoreTable::FixedName(HighScoreTable::DefaultName(3)));
    EXPECT_EQ(table.At(10).score, 2000); // the old last entry dropped out

    // Nothing lies below place 10, so the new entry simply replaces the 2000.
    table.Insert(10, "Last", 2500);
    EXPECT_EQ(table.At(9).score, 3000);
    EXPECT_EQ(table.At(10).name, "Last        ");
}

TEST(HighScoreTable, NamesArePaddedOrCutToTwelveCharacters)
{
    // The explicit length 3 keeps the zero byte and the b after it in the string; a plain literal
    // would end at the a.
    const std::pair<std::string, std::string> cases[] = {
        {"", "            "},
        {"Somebody", "Somebody    "},
        {"Twelve chars", "Twelve chars"},
        {"Thirteen char", "Thirteen cha"},
        {"Zoë Ångström-Ødegård", "Zoë Ångström"}, // cut by characters, not bytes
        {"\xff\xfe"
         "ab",
         "\xff\xfe"
         "ab        "}, // stray bytes count one each
        {std::string("a\0b", 3), std::string("a\0b", 3) + "         "},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(HighScoreTable::FixedName(in), out) << in;
}

TEST(HighScoreTable, StoredScoresThatAreNotNumbersCountAsZero)
{
    // Blanks are accepted around a number but not inside it, and one more than the largest 32-bit
    // value gives 0 instead of wrapping round.
    const std::pair<std::string, std::int32_t> cases[] = {
        {"10000", 10000},
        {" 42 ", 42},
        {"+7", 7},
        {"-3", -3},
        {"2147483647", 2147483647},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1 2", 0},
        {"1e5", 0},
        {"0x10", 0},
        {"+-3", 0},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"+", 0},
        {"-", 0},
        {"1.5", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(HighScoreTable::ParseScore(text), value) << '"' << text << '"';
}

// Unreadable scores come back as 0 wherever they stood; sorted, the table ranks
// a new score as if they were at the bottom.
TEST(HighScoreTable, SortPutsTheBestFirstAndKeepsTiesInOrder)
{
    HighScoreTable table;
    table.Set(1, "Broken", HighScoreTable::ParseScore("lots"));
    table.Set(4, "Zero", 0);
    table.Set(6, "Big", 50000);
    table.SortByScore();
    // Broken stood at place 1 and Zero at place 4, so their tie at 0 keeps that order at places 9
    // and 10.
    const std::pair<const char*, std::int32_t> expected[] = {
        {"Big", 50000}, {"Bruno", 9000}, {"Cleo", 8000},  {"Elena", 6000}, {"Greta", 4000},
        {"Hiro", 3000}, {"Ines", 2000},  {"Jonas", 1000}, {"Broken", 0},   {"Zero", 0},
    };
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        EXPECT_EQ(table.At(rank).name, HighScoreTable::FixedName(expected[rank - 1].first)) << rank;
        EXPECT_EQ(table.At(rank).score, expected[rank - 1].second) << rank;
    }
    // A score of 1 beats the first of the two zeros, which stands at place 9.
    EXPECT_EQ(table.Rank(1), 9);
}

TEST(HighScoreTable, RankTexts)
{
    const std::pair<int, const char*> cases[] = {
        {1, "You ranked 1st!"}, {2, "You ranked 2nd!"},   {3, "You ranked 3rd!"},
        {4, "You ranked 4th!"}, {10, "You ranked 10th!"},
    };
    for (const auto& [rank, text] : cases)
        EXPECT_EQ(HighScoreTable::RankText(rank), text);
}

} // namespace
} // namespace quadrel
