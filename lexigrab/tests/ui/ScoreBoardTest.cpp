/*
 * Runs TallyScoreBoard on made-up games and checks the figures it returns, the running records it
 * updates and what the settings store holds afterwards. Each test builds a game, tallies it once
 * or twice, then compares the board's texts and counts. Where storage matters, the test reads the
 * records back or looks for their key. The store is a real file in a temporary folder, so no test
 * sees another's statistics.
 */
#include "QtSettingsStore.h"
#include "ScoreBoard.h"
#include "ScriptedInteraction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ScoreBoardTest : public ::testing::Test {
protected:
    // `result` is seen from the player's side: 1 won, 2 lost, 3 tied, and 0 while undecided. The
    // longest words differ in length, PLANETS with seven letters and STONE with five, so a mix-up
    // of the sides shows.
    ScoreBoardGame finishedGame(int result) const
    {
        ScoreBoardGame g;
        g.exists = true;
        g.vsComputer = true;
        g.result = result;
        g.ownWords = 5;
        g.opponentWords = 3;
        g.ownName = QStringLiteral("Ada");
        g.opponentName = QStringLiteral("COMPUTER");
        g.ownLongest = QStringLiteral("PLANETS");
        g.opponentLongest = QStringLiteral("STONE");
        return g;
    }

    // Must stay declared before `store`, whose initializer takes its path from it; members are
    // also destroyed in reverse, so the folder outlives the store.
    QTemporaryDir dir;
    QtSettingsStore store{dir.filePath(QStringLiteral("s.conf"))};
    ScriptedInteraction ui;
    SideRecord own;
    SideRecord computer;
};

TEST_F(ScoreBoardTest, AFinishedGameIsCountedOnEverySideOfTheBoard)
{
    const struct {
        int result;
        const char* you;
        const char* them;
        SideRecord ownAfter;
        SideRecord themAfter;
    } rows[] = {
        {1, "WON", "LOST", {1, 0, 0, {}}, {0, 1, 0, {}}},
        {2, "LOST", "WON", {0, 1, 0, {}}, {1, 0, 0, {}}},
        {3, "TIE", "TIE", {0, 0, 1, {}}, {0, 0, 1, {}}},
    };
    // Each row needs its own store and zeroed records. With shared ones the loss in row two would
    // come out as 1 won, 1 lost instead of 0 and 1.
    for (const auto& r : rows) {
        QTemporaryDir fresh;
        QtSettingsStore s(fresh.filePath(QStringLiteral("s.conf")));
        SideRecord mine;
        SideRecord cpu;
        const ScoreBoardFigures f = TallyScoreBoard(s, ui, finishedGame(r.result), mine, cpu);
        EXPECT_EQ(f.winnerYou, QLatin1String(r.you));
        EXPECT_EQ(f.winnerThem, QLatin1String(r.them));
        EXPECT_TRUE(f.counted);
        // Leaves out the longest word, which the rows keep empty although the tallied records
        // carry one.
        auto expectCounts = [&](const SideRecord& got, const SideRecord& want) {
            EXPECT_EQ(got.won, want.won) << r.result;
            EXPECT_EQ(got.lost, want.lost) << r.result;
            EXPECT_EQ(got.tied, want.tied) << r.result;
        };
        expectCounts(f.overallYou, r.ownAfter);
        expectCounts(f.against.own, r.ownAfter);
        expectCounts(f.against.opponent, r.themAfter);
        expectCounts(f.overallThem, r.themAfter);
        expectCounts(mine, r.ownAfter);
        expectCounts(cpu, r.themAfter);

        // What was written is what the next board reads.
        SideRecord stored;
        ASSERT_TRUE(ReadOverall(s, QStringLiteral("Ada"), stored));
        expectCounts(stored, r.ownAfter);
        EXPECT_EQ(stored.longest, QStringLiteral("PLANETS"));
        OpponentRecord against;
        ASSERT_TRUE(ReadAgainst(s, QStringLiteral("Ada"), QStringLiteral("COMPUTER"), against));
        expectCounts(against.opponent, r.themAfter);
        EXPECT_EQ(against.opponent.longest, QStringLiteral("STONE"));
    }
    // One `ui` serves all three rows, so a complaint from any of them shows up here.
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(ScoreBoardTest, AGameAlreadyCountedIsShownButNotAddedAgain)
{
    ScoreBoardGame g = finishedGame(1);
    TallyScoreBoard(store, ui, g, own, computer);
    // The caller sets this flag between the calls; a repeated tally must leave 1 win at 1, not
    // make it 2.
    g.alreadyCounted = true;
    const ScoreBoardFigures again = TallyScoreBoard(store, ui, g, own, computer);
    EXPECT_FALSE(again.counted);
    EXPECT_EQ(again.winnerYou, QStringLiteral("WON"));
    EXPECT_EQ(again.overallYou.won, 1u);
    EXPECT_EQ(again.against.own.won, 1u);
    EXPECT_EQ(computer.lost, 1u);
}

TEST_F(ScoreBoardTest, DuringAGameNothingStoredChanges)
{
    ASSERT_TRUE(WriteOverall(store, QStringLiteral("Ada"), SideRecord{2, 2, 2, QStringLiteral("AXE")}));
    ScoreBoardGame g = finishedGame(0);
    g.inProgress = true;
    const ScoreBoardFigures f = TallyScoreBoard(store, ui, g, own, computer);
    EXPECT_EQ(f.status, QStringLiteral("Game In Progress..."));
    EXPECT_EQ(f.winnerYou, QStringLiteral("---"));
    EXPECT_EQ(f.winnerThem, QStringLiteral("---"));
    EXPECT_EQ(f.overallYou.longest, QStringLiteral("PLANETS")); // shown with this game's word
    SideRecord stored;
    ReadOverall(store, QStringLiteral("Ada"), stored);
    EXPECT_EQ(stored, (SideRecord{2, 2, 2, QStringLiteral("AXE")}));
    // A tally during play must not even create the record for this pair of players.
    EXPECT_FALSE(store.keyExists(QStringLiteral("Software\\Lexigrab\\Ada\\COMPUTER")));
}

TEST_F(ScoreBoardTest, ALongestWordIsReplacedOnlyByALongerOne)
{
    // ABSTRACT has eight letters and beats PLANETS with seven overall, but the record against
    // COMPUTER is still empty, so PLANETS enters there.
    ASSERT_TRUE(WriteOverall(store, QStringLiteral("Ada"), SideRecord{0, 0, 0, QStringLiteral("ABSTRACT")}));
    const ScoreBoardFigures f = TallyScoreBoard(store, ui, finishedGame(3), own, computer);
    EXPECT_EQ(f.overallYou.longest, QStringLiteral("ABSTRACT"));
    EXPECT_EQ(f.against.own.longest, QStringLiteral("PLANETS"));
    EXPECT_EQ(f.longestYou, QStringLiteral("PLANETS"));
}

TEST_F(ScoreBoardTest, WithoutAGameOnlyTheOwnOverallFiguresAreFilled)
{
    ASSERT_TRUE(WriteOverall(store, QStringLiteral("Ada"), SideRecord{4, 1, 0, QStringLiteral("ZEBRA")}));
    ScoreBoardGame g;
    g.ownName = QStringLiteral("Ada");
    const ScoreBoardFigures f = TallyScoreBoard(store, ui, g, own, computer);
    EXPECT_FALSE(f.hasGame);
    EXPECT_EQ(f.overallYou, (SideRecord{4, 1, 0, QStringLiteral("ZEBRA")}));
    EXPECT_TRUE(f.winnerYou.isEmpty());
    EXPECT_TRUE(f.themName.isEmpty());
    // `own` started out empty, so equality shows that the tally loaded the stored record into it.
    EXPECT_EQ(own, f.overallYou);
}

} // namespace
