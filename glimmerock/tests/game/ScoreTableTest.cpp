/*
 * Checks the score table's ranking rules and its file image. The ranking tests start from the ten
 * default scores and insert by rank. The format tests turn a table into bytes and read them into a
 * fresh one, which starts with the defaults, so whatever a short file does not cover can be
 * checked against them.
 */
#include "ScoreTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace glimmerock {
namespace {

TEST(ScoreTable, DefaultsAndRankRules)
{
    const ScoreTable t;
    const int defaults[10] = {50000, 25000, 10000, 5000, 2500, 1500, 1000, 750, 500, 250};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(t.entry(k).score, defaults[k - 1]);
        EXPECT_FALSE(t.entry(k).name.empty());
    }
    struct Case {
        int score;
        bool qualifies;
        int rank;
    };
    // A score enters below every entry that is at least as high: 999 lies between 1000 at rank 7
    // and 750 at rank 8, so it takes rank 8.
    const Case cases[] = {
        {250, false, 0},                                      // equal to the tenth does not enter
        {251, true, 10},  {50001, true, 1}, {50000, true, 2}, // ties go below the older entry
        {10001, true, 3}, {1000, true, 8},  {999, true, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.qualifies(c.score), c.qualifies) << c.score;
        if (c.qualifies) {
            EXPECT_EQ(t.rankFor(c.score), c.rank) << c.score;
        }
    }
}

TEST(ScoreTable, InsertMovesLowerRanksDown)
{
    ScoreTable t;
    t.insert(3, "A name that is far longer than thirty-two characters", 12000);
    EXPECT_EQ(t.entry(3).score, 12000);
    EXPECT_EQ(t.entry(3).name, std::string("A name that is far longer than thirty-two characters").substr(0, 32));
    EXPECT_EQ(t.entry(2).score, 25000);
    // The old ranks 3 to 9 each move down by one, and the old tenth, 250, drops off.
    const int moved[] = {10000, 5000, 2500, 1500, 1000, 750, 500};
    for (int k = 4; k <= 10; ++k)
        EXPECT_EQ(t.entry(k).score, moved[k - 4]) << "rank " << k;

    // At the last rank nothing is left to move: 300 replaces 500, and 750 stays ninth.
    t.insert(10, "Last", 300);
    EXPECT_EQ(t.entry(10).name, "Last");
    EXPECT_EQ(t.entry(9).score, 750);
}

TEST(ScoreFileFormat, RecordsOfFortyBytes)
{
    ScoreTable t;
    // The rank is taken as given, so even a negative score can be put first.
    t.insert(1, "Ab", -2);
    const auto img = t.toBytes();
    ASSERT_EQ(img.size(), 400u);
    EXPECT_EQ(img[0], 2);
    EXPECT_EQ(img[1], 'A');
    EXPECT_EQ(img[2], 'b');
    // The score fills bytes 36 to 39, lowest byte first: -2 is 0xFFFFFFFE, stored as FE FF FF FF.
    EXPECT_EQ((std::vector<int>{img[36], img[37], img[38], img[39]}), (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF}));
    // Record 2 holds the old first entry: 50000 = 0x0000C350.
    EXPECT_EQ((std::vector<int>{img[76], img[77], img[78], img[79]}), (std::vector<int>{0x50, 0xC3, 0, 0}));

    ScoreTable back;
    back.readBytes(img.data(), img.size());
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(back.entry(k).name, t.entry(k).name);
        EXPECT_EQ(back.entry(k).score, t.entry(k).score);
    }
}

TEST(ScoreFileFormat, ShortAndDamagedFiles)
{
    ScoreTable source;
    source.insert(1, "Zed", 77777);
    const auto img = source.toBytes();

    // Only the first record is present: the rest of the table is unchanged.
    ScoreTable t;
    t.readBytes(img.data(), 40);
    EXPECT_EQ(t.entry(1).name, "Zed");
    EXPECT_EQ(t.entry(1).score, 77777);
    EXPECT_EQ(t.entry(2).score, 25000);

    // A length byte past the name field reads the 35 name bytes and no more.
    auto bad = img;
    bad[0] = 200;
    std::memset(bad.data() + 1, 'x', 35);
    ScoreTable d;
    d.readBytes(bad.data(), bad.size());
    EXPECT_EQ(d.entry(1).name, std::string(35, 'x'));
    EXPECT_EQ(d.entry(1).score, 77777);

    ScoreTable empty;
    // A null pointer with size 0 is accepted and leaves the defaults in place.
    empty.readBytes(nullptr, 0);
    EXPECT_EQ(empty.entry(1).score, 50000);
}

} // namespace
} // namespace glimmerock
