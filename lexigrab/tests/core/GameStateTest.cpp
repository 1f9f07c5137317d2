// The bag, the turn clock, pause, the end of a game and the result.
#include "CoreFixture.h"

#include <numeric>

namespace lexigrab::test {
namespace {

// Starts a timed single-player game and then drops the records of the start, so that each test
// sees only the messages and draws it causes itself. The first letter is due 10 seconds after this
// point.
class HostGame : public CoreFixture {
protected:
    HostGame()
    {
        state.SetCpuLevel("None"); // no worker thread needed here
        state.StartSinglePlayerGame();
        platform.ClearRecords();
    }
};

TEST_F(CoreFixture, FreshBagHoldsTheDistributionInOrder)
{
    EXPECT_EQ(state.pool.remaining, 90);
    EXPECT_EQ(state.pool.letters.size(), 90u);
    // Seven A, two B, three C and four D make up these 16 letters: the bag is stored in
    // alphabetical order, so the randomness has to come from the draw.
    EXPECT_EQ(state.pool.letters.substr(0, 16), "AAAAAAABBCCCDDDD");
    EXPECT_EQ(state.pool.letters.back(), 'Z');
    EXPECT_EQ(std::accumulate(state.pool.counts.begin(), state.pool.counts.end(), 0u), 90u);
    EXPECT_EQ(state.pool.counts[4], 10u); // E
}

TEST_F(HostGame, TurningDrawsFromThePoolAndAnnouncesIt)
{
    EXPECT_EQ(platform.turnButton, TurnButton::Pause);
    platform.Advance(10000);
    ASSERT_EQ(state.TableLetters.size(), 1u);
    EXPECT_EQ(state.tableCount, 1);
    EXPECT_EQ(state.pool.remaining, 89);
    EXPECT_EQ(state.pool.letters.size(), 89u);
    EXPECT_EQ(state.RandomPlacement.size(), 1u);
    EXPECT_LT(state.RandomPlacement[0], 26u);
    // Counts the drawn letter wherever it lies, in the bag, on the table or in words. The total
    // must still equal the distribution, which fails if the letter is copied to the table without
    // leaving the bag.
    EXPECT_EQ(LettersEverywhere(state)[state.TableLetters[0] - 'A'],
              static_cast<int>(kLetterDistribution[state.TableLetters[0] - 'A']));
    // The order matters as well as the set: the restarted clock is sent first, then the table
    // letters, and the payload checks below rely on these positions.
    EXPECT_EQ(platform.Tags(), (std::vector<std::string>{"<T0", "<00", "<02", "<03", "<04", "<01"}));
    EXPECT_EQ(platform.sent[0].payload, "10");
    EXPECT_EQ(platform.sent[1].payload, state.TableLetters);
    // The computer's gate closed with the letter and opens after timer 6.
    EXPECT_FALSE(state.ComputerGate);
    EXPECT_TRUE(platform.TimerRunning(kGateTimer));
}

TEST_F(HostGame, ClockCountsDownFromTheTurnInterval)
{
    platform.Advance(9000);
    EXPECT_EQ(platform.clockDraws, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    platform.Advance(1000); // the letter turns as the clock reaches 0
    // The turn sets the countdown back to the full interval at once, so 10 is seen here and not 0.
    EXPECT_EQ(state.countdown, 10);
    EXPECT_EQ(state.TableLetters.size(), 1u);

    state.showClock = false;
    platform.clockDraws.clear();
    platform.Advance(3000);
    EXPECT_TRUE(platform.clockDraws.empty());
}

TEST_F(CoreFixture, ShortTurnIntervalShowsZero)
{
    // The clock counts whole seconds, so 800 ms becomes 0. The game still starts and announces
    // that 0 to the clients.
    state.turnSpeedMs = 800;
    state.SetCpuLevel("None");
    state.StartSinglePlayerGame();
    EXPECT_EQ(state.countdown, 0);
    EXPECT_EQ(platform.Last("<T0")->payload, "0");
    EXPECT_EQ(platform.Last("<T1")->payload, "0");
}

TEST_F(HostGame, PauseStopsTurningAndUnpauseRestartsAFullInterval)
{
    // Pausing 4 seconds into the interval shows that the 6 seconds left are not resumed: after
    // Unpause no letter comes for 9999 ms, and the next one turns on the millisecond after that.
    platform.Advance(4000);
    state.Pause();
    EXPECT_TRUE(state.paused);
    EXPECT_EQ(platform.turnButton, TurnButton::Unpause);
    EXPECT_EQ(platform.Last("<71")->tag, "<71");
    platform.Advance(60000);
    EXPECT_TRUE(state.TableLetters.empty());

    // Claims stay open during a pause.
    state.TableLetters = "STOP";
    // The count is set along with the letters because it is a separate field. These letters did
    // not come out of the bag, so the pool still holds 90 when turning resumes.
    state.tableCount = 4;
    state.Claims().EnterLocalWord("STOP");
    EXPECT_EQ(state.sides[0].words, std::vector<std::string>{"STOP"});

    state.Unpause();
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(platform.turnButton, TurnButton::Pause);
    EXPECT_EQ(state.countdown, 10);
    EXPECT_EQ(platform.Tags().back(), "<72");
    platform.Advance(9999);
    EXPECT_EQ(state.pool.remaining, 90);
    platform.Advance(1);
    EXPECT_EQ(state.pool.remaining, 89);
}

TEST_F(HostGame, TurnSettingsTakeEffectAtOnce)
{
    platform.Advance(3000);
    // Three seconds of the old interval have passed. The new one starts from zero, so the letter
    // comes 5 seconds from now and not after the 7 that were left.
    state.ApplyTurnSettings(kTurnAtInterval, 5000);
    EXPECT_EQ(state.countdown, 5);
    EXPECT_EQ(platform.Last("<T0")->payload, "5");
    platform.Advance(5000);
    EXPECT_EQ(state.pool.remaining, 89);

    // To manual turning: the clock stops and the clients hear of it.
    state.ApplyTurnSettings(kTurnManually, 5000);
    EXPECT_FALSE(platform.TimerRunning(kTurnTimer));
    EXPECT_FALSE(platform.TimerRunning(kClockTimer));
    EXPECT_EQ(platform.Last("<T1")->payload, "2");
    EXPECT_EQ(platform.turnButton, TurnButton::NextLetter);

    // And back, from a paused game: turning resumes.
    state.ApplyTurnSettings(kTurnAtInterval, 10000);
    EXPECT_EQ(platform.turnButton, TurnButton::Pause);
    state.Pause();
    // The values are the same as before, yet applying them ends the pause and restarts the turn
    // timer.
    state.ApplyTurnSettings(kTurnAtInterval, 10000);
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(platform.turnButton, TurnButton::Pause);
    EXPECT_TRUE(platform.TimerRunning(kTurnTimer));
}

TEST_F(CoreFixture, ManualTurningUsesNextLetterWithoutAClock)
{
    state.TurnMethod = kTurnManually;
    state.SetCpuLevel("None");
    state.StartSinglePlayerGame();
    EXPECT_EQ(platform.turnButton, TurnButton::NextLetter);
    EXPECT_FALSE(platform.TimerRunning(kTurnTimer));
    // No clock value is announced at the start of a manual game, and the check at the end shows
    // that turning letters does not send one either.
    EXPECT_EQ(platform.Last("<T0"), nullptr);
    state.Pause(); // no pause with manual turning
    EXPECT_FALSE(state.paused);
    state.NextLetter();
    state.NextLetter();
    EXPECT_EQ(state.pool.remaining, 88);
    EXPECT_EQ(platform.Last("<T0"), nullptr);
}

TEST_F(HostGame, GameEndsOneIntervalAfterTheLastLetter)
{
    // The answer has to be queued before time advances, because the question is asked from inside
    // the timer call.
    platform.answers = {true};
    // One letter per 10 seconds empties the bag of 90 at exactly this moment. The game ends only
    // when the next turn finds the bag empty, one interval later, which leaves time to claim with
    // the last letter.
    platform.Advance(90 * 10000LL);
    EXPECT_EQ(state.pool.remaining, 0);
    EXPECT_EQ(state.TableLetters.size(), 90u);
    EXPECT_TRUE(platform.questions.empty()); // the 90th letter does not end the game

    platform.Advance(9999);
    EXPECT_TRUE(platform.questions.empty());
    platform.Advance(1);
    ASSERT_EQ(platform.questions, std::vector<std::string>{"Play Again?: Do You Want to Play Again?"});
    EXPECT_NE(platform.Last("<40"), nullptr);
    // Yes: a fresh game with the clock running again.
    EXPECT_EQ(state.pool.remaining, 90);
    EXPECT_TRUE(state.TableLetters.empty());
    EXPECT_TRUE(state.inProgress);
    EXPECT_TRUE(platform.TimerRunning(kTurnTimer));
}

TEST_F(HostGame, NoToPlayAgainDisconnectsOrResetsWhenDeclined)
{
    // Emptying both the letters and their count makes the next TurnLetter end the game, without
    // playing through 90 turns.
    state.pool.letters.clear();
    state.pool.remaining = 0;
    platform.answers = {false};
    state.TurnLetter();
    EXPECT_EQ(platform.disconnects, 1);
    EXPECT_FALSE(state.inProgress);
    EXPECT_FALSE(state.vsComputer);
    EXPECT_FALSE(platform.TimerRunning(kTurnTimer));

    // A declined disconnect (network game) resets instead.
    state.isHost = true;
    state.connected = true;
    state.pool.letters.clear();
    state.pool.remaining = 0;
    platform.answers = {false};
    // The platform still counts the request but the connection stays. The game then starts afresh
    // with a full bag, and inProgress, false since the first ending, is true again.
    platform.disconnectGoesThrough = false;
    state.TurnLetter();
    EXPECT_EQ(platform.disconnects, 2);
    EXPECT_EQ(state.pool.remaining, 90);
    EXPECT_TRUE(state.inProgress);
}

TEST_F(CoreFixture, ResultCountsWordsNotLetters)
{
    struct Case {
        std::vector<std::string> own, other;
        GameResult result;
    };
    // Two words of 8 letters in all beat one of 10, the mirrored case loses, and one word each
    // ties although the letters are 8 against 4. Two empty sides tie as well.
    for (const Case& c : {Case{{"ABCD", "EFGH"}, {"LONGERWORD"}, GameResult::Won},
                          Case{{"ABCDEFGHIJ"}, {"ABCD", "EFGH"}, GameResult::Lost},
                          Case{{"ABCDEFGH"}, {"ABCD"}, GameResult::Tied}, Case{{}, {}, GameResult::Tied}}) {
        // Hold only appends, so the words of the previous case must be cleared first.
        state.ResetGame();
        Hold(0, c.own);
        Hold(1, c.other);
        EXPECT_EQ(state.Result(), c.result);
    }
}

TEST_F(CoreFixture, ClientFollowsTheHostsClockAndAsksForPauses)
{
    state.isHost = false;
    state.vsComputer = false;
    state.connected = true;
    state.ApplyClock(10); // before the turn method arrives: not shown
    EXPECT_TRUE(platform.clockDraws.empty());
    state.ApplyHostTurnMethod(kTurnAtInterval);
    EXPECT_EQ(platform.turnButton, TurnButton::Pause);
    // The client counts down by itself from the 10 received earlier: two seconds give 9 and 8
    // without further messages from the host.
    platform.Advance(2000);
    EXPECT_EQ(platform.clockDraws, (std::vector<int>{9, 8}));
    state.Pause();
    state.Unpause();
    // A client sends requests, with tags other than the <71 and <72 that a host uses to announce a
    // pause and its end.
    EXPECT_EQ(platform.Tags(), (std::vector<std::string>{"<73", "<74"}));

    // With a manually turning host, Pause sends nothing.
    platform.ClearRecords();
    state.ApplyHostTurnMethod(kTurnManually);
    state.Pause();
    EXPECT_TRUE(platform.sent.empty());

    // A client never turns letters or ends the game on its own.
    state.ResetGame();
    EXPECT_FALSE(platform.TimerRunning(kTurnTimer));
    // On a host, turning with an empty pool would end the game and ask about another. Here no
    // question may appear.
    state.pool.remaining = 0;
    state.TurnLetter();
    EXPECT_TRUE(platform.questions.empty());

    // Leaving forgets the host's turn method: a host that turns by hand
    // never announces it, so the next game must not inherit a clock.
    state.ApplyHostTurnMethod(kTurnAtInterval);
    state.LeaveGame();
    EXPECT_EQ(state.hostTurnMethod, kTurnRandomly);
    // Connects again, so that the silence below comes from the forgotten turn method and not from
    // a missing connection.
    state.connected = true;
    platform.ClearRecords();
    state.Pause();
    state.ClockTick();
    EXPECT_TRUE(platform.sent.empty());
    EXPECT_TRUE(platform.clockDraws.empty());
}

TEST_F(CoreFixture, ClientReplicaTakesTheHostsLists)
{
    state.isHost = false;
    state.connected = true;
    // The host is on this client's team: the host's side 1 is our side 1.
    state.ApplyWordList(protocol::game::kHostSide1Words, true, {"THEIRS"});
    state.ApplyWordList(protocol::game::kHostSide0Words, true, {"OURS"});
    EXPECT_EQ(state.sides[1].words, std::vector<std::string>{"THEIRS"});
    EXPECT_EQ(state.sides[0].words, std::vector<std::string>{"OURS"});
    // The host is on the other team: its side 1 is our own team.
    state.ApplyWordList(protocol::game::kHostSide1Words, false, {"MINE"});
    // The word count comes as a message of its own, so it needs the same swap as the list.
    state.ApplyWordCount(protocol::game::kHostSide1Count, false, 1);
    EXPECT_EQ(state.sides[0].words, std::vector<std::string>{"MINE"});
    EXPECT_EQ(state.sides[0].count, 1);

    state.ApplyTableCount(3);
    // One count message adds one placement, whatever number it carries: 3 letters reported, 1
    // placement added.
    EXPECT_EQ(state.RandomPlacement.size(), 1u);
    state.ApplyLastClaimer(4);
    state.ApplyLastWord("MINE");
    EXPECT_TRUE(platform.TimerRunning(kClaimerTimer));
    EXPECT_TRUE(platform.TimerRunning(kClaimWordTimer));

    platform.answers = {true};
    state.inProgress = true;
    // On a client the end of the game comes from the host's message, not from its own pool. The
    // question is asked here too, and a yes clears the words.
    state.ApplyPoolExhausted();
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_TRUE(state.sides[0].words.empty());
}

} // namespace
} // namespace lexigrab::test

namespace lexigrab::test {
namespace {

// The wait lies between 1000 ms and 1000 plus 900 per level: always 1000 for Master, up to 4600
// for Beginner. The interval is read from the gate timer after each turn.
TEST_F(CoreFixture, ComputerGateWaitDependsOnTheLevel)
{
    state.TurnMethod = kTurnManually; // no turn timer to close the gate again
    for (const auto& [name, level] : std::vector<std::pair<std::string, int>>{
             {"Master", 0}, {"Expert", 1}, {"Intermediate", 2}, {"Novice", 3}, {"Beginner", 4}}) {
        state.SetCpuLevel(name);
        state.ResetGame();
        int longest = 0;
        // Forty turns fit in the bag of 90, which ResetGame refills for each level. They give the
        // random wait enough tries to pass the middle of its range, 2800 ms for Beginner.
        for (int i = 0; i < 40; ++i) {
            state.TurnLetter();
            EXPECT_FALSE(state.ComputerGate);
            const int wait = platform.Interval(kGateTimer);
            EXPECT_GE(wait, 1000) << name;
            EXPECT_LE(wait, 1000 + level * 900) << name;
            longest = std::max(longest, wait);
        }
        if (level > 0) {
            EXPECT_GT(longest, 1000 + level * 450) << name; // the range is used, not just its start
        }
        // Advancing by exactly the last wait fires the timer once, which must open the gate and
        // stop the timer.
        platform.Advance(platform.Interval(kGateTimer));
        EXPECT_TRUE(state.ComputerGate);
        EXPECT_FALSE(platform.TimerRunning(kGateTimer));
    }
}

TEST_F(CoreFixture, WithoutADictionaryEveryClaimIsRefusedAndPlayGoesOn)
{
    dictionary.SetEntries({});
    state.penaltyTime = 0;
    Table("STOP");
    state.Claims().EnterLocalWord("STOP");
    EXPECT_EQ(platform.messages, std::vector<std::string>{kWordNotInDictionary});
    EXPECT_TRUE(state.sides[0].words.empty());
    state.TurnLetter();
    // The four letters placed by hand are still there, as the refused claim used none, and the
    // turned letter makes five.
    EXPECT_EQ(state.TableLetters.size(), 5u);
}

} // namespace
} // namespace lexigrab::test

namespace lexigrab::test {
namespace {

// Spoils the state piece by piece before the reset, so that a field ResetGame forgets shows up as
// a leftover. A new per-game field should be spoiled and checked here as well.
TEST_F(CoreFixture, ResetClearsTheGameButKeepsThePlayers)
{
    Hold(0, {"STOP"});
    Hold(1, {"SPOT"});
    Table("XYZ");
    state.pool.letters = "AB";
    state.pool.remaining = 2;
    state.sides[0].invalidWords = {"QQQQ"};
    state.sides[1].invalidWords = {"RRRR"};
    state.RandomPlacement = {1, 2, 3};
    state.LastClaim = {kComputer, "SPOT"};
    state.lastTypedWord = "QQQQ";
    state.paused = true;
    state.PenaltyLock = true;
    // The lock and the entry box are separate, one in the state and one on the platform, and the
    // reset has to release both.
    platform.enterWordEnabled = false;
    state.ownName = "ANNA";

    state.ResetGame();
    EXPECT_EQ(state.pool.remaining, 90);
    EXPECT_EQ(state.pool.counts, kLetterDistribution);
    EXPECT_TRUE(state.TableLetters.empty());
    EXPECT_EQ(state.tableCount, 0);
    for (const auto& side : state.sides) {
        EXPECT_TRUE(side.words.empty());
        EXPECT_EQ(side.count, 0);
        EXPECT_TRUE(side.histories.empty());
        EXPECT_TRUE(side.invalidWords.empty());
    }
    EXPECT_TRUE(state.RandomPlacement.empty());
    EXPECT_EQ(state.LastClaim.word, "");
    EXPECT_EQ(state.lastTypedWord, "");
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(platform.turnButton, TurnButton::Pause); // running again, so no Unpause
    EXPECT_TRUE(state.inProgress);
    EXPECT_FALSE(state.PenaltyLock);
    EXPECT_TRUE(platform.enterWordEnabled);
    EXPECT_EQ(platform.chatClears, 1);
    EXPECT_EQ(state.ownName, "ANNA");
    // The host's clock restarts with a full interval.
    EXPECT_TRUE(platform.TimerRunning(kTurnTimer));
    EXPECT_EQ(state.countdown, 10);
}

TEST_F(CoreFixture, NetworkGameStartAnnouncesPenaltiesThenTheClock)
{
    state.vsComputer = false;
    // Starts out as a non-host on purpose: the penalties below are sent only by a host, so the
    // argument of StartNetworkGame must have set the role.
    state.isHost = false;
    state.penaltyTime = 0;
    state.penaltyTimeSeconds = 9;
    state.StartNetworkGame(true);
    // Penalties go out before the clock and the turn method. The payloads 0 and 9 differ so that
    // swapped fields would be noticed.
    EXPECT_EQ(platform.Tags(), (std::vector<std::string>{"<P1", "<P2", "<T0", "<T1"}));
    EXPECT_EQ(platform.sent[0].payload, "0");
    EXPECT_EQ(platform.sent[1].payload, "9");
    EXPECT_EQ(platform.turnButton, TurnButton::Pause);
    ASSERT_EQ(platform.chat.size(), 2u);
    EXPECT_EQ(platform.chat[0].second, "To Chat with all Players, press F2");
    EXPECT_EQ(platform.chat[1].second, "To Chat with only your team, press F3");

    // Options changed during the game: the clients hear the new penalties.
    platform.ClearRecords();
    state.penaltyTime = 1;
    state.AnnouncePenalties();
    // Both penalty messages are sent again, though only one value has changed.
    EXPECT_EQ(platform.Tags(), (std::vector<std::string>{"<P1", "<P2"}));
    EXPECT_EQ(platform.sent[0].payload, "1");
    // A client's penalties are the host's business.
    platform.ClearRecords();
    state.isHost = false;
    state.AnnouncePenalties();
    EXPECT_TRUE(platform.sent.empty());
}

} // namespace
} // namespace lexigrab::test
