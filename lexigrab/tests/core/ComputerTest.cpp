// The computer opponent: its level table, word lengths and gate, and the
// worker thread claiming through the window thread.
#include "ComputerWorker.h"
#include "CoreFixture.h"
#include "SkillLevel.h"

#include "AvailableClaims.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace lexigrab::test {
namespace {

TEST(SkillLevelTest, NamesAndNumbers)
{
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"Master", 0},   {"Expert", 1},  {"Intermediate", 2},        {"Novice", 3},
        {"Beginner", 4}, {"None", 1000}, {"beginner", std::nullopt}, {"", std::nullopt}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(LevelNumberForName(name), number) << name;
}

TEST(SkillLevelTest, LengthTableAndDelays)
{
    const std::vector<std::pair<double, int>> lengths = {{0.0, 4},  {0.45, 4}, {0.4501, 5}, {0.70, 5}, {0.71, 6},
                                                         {0.80, 6}, {0.81, 7}, {0.85, 7},   {0.86, 8}, {0.90, 8},
                                                         {0.91, 9}, {0.95, 9}, {0.96, 10},  {1.0, 10}};
    for (const auto& [r, length] : lengths)
        EXPECT_EQ(DrawWordLength(r), length) << r;
    EXPECT_EQ(GateDelayMs(0.0, 4), 1000);
    EXPECT_EQ(GateDelayMs(1.0, 4), 4600);
    EXPECT_EQ(GateDelayMs(1.0, 0), 1000);
    EXPECT_EQ(GateDelayMs(0.5, 1), 1450);
    EXPECT_EQ(ComputerStartDelayMs(0.0), 1000);
    EXPECT_EQ(ComputerStartDelayMs(1.0), 4000);
}

TEST_F(CoreFixture, UnknownLevelNameKeepsThePreviousNumber)
{
    state.SetCpuLevel("Expert");
    state.SetCpuLevel("Grandmaster");
    EXPECT_EQ(state.computerLevel, 1);
    EXPECT_FALSE(state.ComputerLevelIsNone());
}

class ComputerGame : public CoreFixture {
protected:
    ComputerGame()
    {
        // Test processes run side by side and may well place their fixtures at
        // the same address: the process id keeps their word lists apart.
        path_ =
            std::filesystem::temp_directory_path() / ("lexigrab-computer-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt");
        std::ofstream(path_) << "STOP\nZZZZZ\n";
        state.computerAtIdlePriority = false; // the test machine may be busy
        state.computerDictionaryPath = path_.string();
        state.isHost = false;
        state.vsComputer = false;
        state.inProgress = false;
    }
    ~ComputerGame() override
    {
        state.LeaveGame();
        std::filesystem::remove(path_);
    }

    // Plays the window thread for a while: runs what the worker posted.
    void Pump(int ms)
    {
        for (int i = 0; i < ms; ++i) {
            platform.RunPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        platform.RunPosted();
    }

    std::filesystem::path path_;
};

TEST_F(ComputerGame, ClaimsOnlyOnceItsGateOpensAfterALetter)
{
    state.SetCpuLevel("Master");
    state.StartSinglePlayerGame();
    const int startDelay = platform.Interval(kComputerStartTimer);
    EXPECT_GE(startDelay, 1000);
    EXPECT_LE(startDelay, 4000);
    platform.Advance(startDelay);
    EXPECT_FALSE(platform.TimerRunning(kComputerStartTimer));
    ASSERT_TRUE(state.ComputerRunning());

    // STOP on the table, but the gate closed with the last letter.
    {
        auto lock = state.Lock();
        state.ComputerGate = false;
        state.TableLetters = "STOP";
        state.tableCount = 4;
    }
    Pump(100);
    EXPECT_TRUE(state.sides[1].words.empty());

    // Master waits exactly one second after a letter.
    state.TurnLetter();
    EXPECT_EQ(platform.Interval(kGateTimer), 1000);
    platform.Advance(1000);
    EXPECT_TRUE(state.ComputerGate);
    for (int i = 0; i < 200 && state.sides[1].words.empty(); ++i)
        Pump(10);
    EXPECT_EQ(state.sides[1].words, std::vector<std::string>{"STOP"});
    EXPECT_EQ(state.LastClaim.claimer, kComputer);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ComputerGame, SleepsUntilItMayClaim)
{
    state.ComputerGate = false;
    state.SetCpuLevel("Beginner");
    state.StartSinglePlayerGame();
    platform.Advance(4000);
    ASSERT_TRUE(state.ComputerRunning());
    const ComputerWorker& worker = *state.Computer();
    auto wakeupsOver = [&](int ms) {
        const long before = worker.Wakeups();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return worker.Wakeups() - before;
    };
    // A shut gate costs nothing: not one pass (a Beginner used to make 250 a second).
    EXPECT_EQ(wakeupsOver(300), 0);

    // An open gate with nothing to claim: one look, then sleep.
    state.ComputerGate = true;
    for (int i = 0; i < 200 && worker.Wakeups() == 0; ++i)
        Pump(10);
    EXPECT_EQ(worker.Wakeups(), 1);
    EXPECT_EQ(wakeupsOver(300), 0);

    // A letter shuts the gate; a refused word changes what can be claimed
    // and wakes it for one more look; so does a level.
    state.TurnLetter();
    EXPECT_EQ(wakeupsOver(300), 0);
    state.ComputerGate = true;
    for (int i = 0; i < 200 && worker.Wakeups() == 1; ++i)
        Pump(10);
    state.RecordInvalidWord(0, "ZZZZ", false);
    for (int i = 0; i < 200 && worker.Wakeups() == 2; ++i)
        Pump(10);
    EXPECT_EQ(worker.Wakeups(), 3);
    state.SetCpuLevel("None");
    EXPECT_EQ(wakeupsOver(300), 0);

    EXPECT_EQ(worker.Claims(), 0);

    // Leaving the game wakes the sleeper and ends it.
    state.LeaveGame();
    EXPECT_FALSE(state.ComputerRunning());
}

// The claims of word-by-word tries, without the tries: on a position where
// one of its two words can be claimed, a Beginner (4 ms a try, lengths 4 and
// 5 drawn 45 : 25, so 9 tries in 14 hit the four-letter word) claims after
// about 14 / 9 tries, a few milliseconds; every time the same word.
TEST_F(ComputerGame, ItsOddsAreThoseOfTryingWordByWord)
{
    ComputerDictionary list;
    list.SetEntries({"STOP", "PLANE"});
    FinalPosition position;
    position.table = "XSTOPQ";
    const ClaimOdds odds = list.OddsOn(position);
    EXPECT_NEAR(odds.chance, 0.45 / 0.70, 1e-9);
    EXPECT_EQ(odds.claimable[4].size(), 1u);
    EXPECT_TRUE(odds.claimable[5].empty());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.DrawClaim(odds, random), "STOP");

    position.table = "XSTOPQLANE";
    const ClaimOdds both = list.OddsOn(position);
    EXPECT_NEAR(both.chance, 1.0, 1e-9);
    int planes = 0;
    for (int i = 0; i < 7000; ++i)
        planes += list.DrawClaim(both, random) == "PLANE";
    EXPECT_NEAR(planes / 7000.0, 25.0 / 70.0, 0.03);
}

TEST_F(ComputerGame, NoneNeverClaims)
{
    state.SetCpuLevel("None");
    state.StartSinglePlayerGame();
    platform.Advance(4000);
    ASSERT_TRUE(state.ComputerRunning());
    {
        auto lock = state.Lock();
        state.ComputerGate = true;
        state.TableLetters = "STOP";
    }
    Pump(300);
    EXPECT_TRUE(state.sides[1].words.empty());
}

TEST_F(ComputerGame, MissingWordListEndsTheWorkerWithItsMessage)
{
    state.computerDictionaryPath = "/nonexistent/computerdictionary.txt";
    state.StartSinglePlayerGame();
    platform.Advance(4000);
    for (int i = 0; i < 500 && state.ComputerRunning(); ++i)
        Pump(2);
    EXPECT_FALSE(state.ComputerRunning());
    Pump(1);
    EXPECT_EQ(platform.messages, std::vector<std::string>{kComputerDictionaryLoadFailed});
}

TEST_F(ComputerGame, LeavingTheGameStopsTheWorker)
{
    state.SetCpuLevel("Beginner");
    state.StartSinglePlayerGame();
    platform.Advance(4000);
    ASSERT_TRUE(state.ComputerRunning());
    state.LeaveGame();
    EXPECT_FALSE(state.ComputerRunning());
    EXPECT_FALSE(state.vsComputer);
    EXPECT_FALSE(state.inProgress);
    EXPECT_EQ(platform.turnButton, TurnButton::None);
}

// Computer players seated by the host of a network game: the host plays
// Team 1, so a seat on Team 1 claims for side 0 and one on Team 2 for side 1.
class SeatedComputers : public ComputerGame {
protected:
    SeatedComputers()
    {
        std::ofstream(path_) << "STOP\nLAMB\n";
        state.isHost = true;
        state.ownTeam = "Team 1";
    }

    // Seats Robo (Team 1) and Tin (Team 2) without starting their workers.
    void SeatWithoutWorkers(const std::string& roboSkill, const std::string& tinSkill)
    {
        state.SeatComputerPlayers({{-2, "Robo", "Team 1", roboSkill}, {-3, "Tin", "Team 2", tinSkill}});
        state.connected = true;
        state.inProgress = true;
    }
    ComputerSeat& Seat(int index) { return *state.ComputerSeats()[static_cast<std::size_t>(index)]; }
};

TEST_F(SeatedComputers, ClaimForTheirTeamsSideAsAClientWouldAndFailQuietly)
{
    SeatWithoutWorkers("Master", "Expert");
    ASSERT_EQ(state.ComputerSeats().size(), 2u);
    EXPECT_EQ(Seat(0).level, 0);
    EXPECT_EQ(Seat(1).level, 1);
    Table("XSTOPQ");

    // A shut gate, an unknown seat, a client's id: nothing happens.
    state.Claims().ComputerClaim("STOP", -3);
    Seat(1).gate = true;
    state.Claims().ComputerClaim("STOP", -9);
    state.Claims().ComputerClaim("STOP", 3);
    state.Claims().ComputerClaim("STOP", kComputer);
    EXPECT_TRUE(Words(0).empty());
    EXPECT_TRUE(Words(1).empty());

    // Tin (Team 2) claims for side 1, and it goes out as a client's claim does.
    state.Claims().ComputerClaim("STOP", -3);
    EXPECT_EQ(Words(1), std::vector<std::string>{"STOP"});
    EXPECT_EQ(platform.Tags(),
              (std::vector<std::string>{"<00", "<02", "<03", "<04", "<01", "<90", "<92", "<91", "<93", "<05", "<06"}));
    EXPECT_EQ(platform.Last("<05")->payload, "-3");
    EXPECT_EQ(state.LastClaim.claimer, -3);
    EXPECT_EQ(state.moveLog.back().claimerName, "Tin");

    // Robo (Team 1) steals it for side 0; the move log names him.
    Seat(0).gate = true;
    state.Claims().ComputerClaim("POTS", -2);
    EXPECT_EQ(Words(0), std::vector<std::string>{"POTS"});
    EXPECT_TRUE(Words(1).empty());
    EXPECT_EQ(state.moveLog.back().kind, ClaimKind::Steal);
    EXPECT_EQ(state.moveLog.back().claimerName, "Robo");
    EXPECT_EQ(state.moveLog.back().side, 0);

    // A try that fails costs nothing and tells nobody.
    platform.ClearRecords();
    state.penaltyWord = 1;
    state.Claims().ComputerClaim("ZZZZ", -2);
    state.Claims().ComputerClaim("ZZZZ", -3);
    EXPECT_TRUE(platform.sent.empty());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(platform.chat.empty());
    EXPECT_TRUE(state.sides[0].invalidWords.empty());
    EXPECT_TRUE(state.sides[1].invalidWords.empty());

    // Only the host claims for them.
    state.isHost = false;
    Table("LAMB");
    state.Claims().ComputerClaim("LAMB", -3);
    EXPECT_TRUE(Words(1).empty());
}

TEST_F(SeatedComputers, EachGateWaitsAfterALetterForItsOwnSkill)
{
    state.TurnMethod = kTurnManually;
    SeatWithoutWorkers("Master", "Beginner");
    long long longestBeginner = 0;
    for (int letter = 0; letter < 30; ++letter) {
        state.TurnLetter();
        EXPECT_FALSE(Seat(0).gate);
        EXPECT_FALSE(Seat(1).gate);
        // Master: exactly one second; Beginner: 1000 to 4600 ms.
        platform.Advance(999);
        EXPECT_FALSE(Seat(0).gate);
        platform.Advance(1);
        EXPECT_TRUE(Seat(0).gate);
        long long waited = 1000;
        while (!Seat(1).gate && waited < 5000) {
            platform.Advance(50);
            waited += 50;
        }
        EXPECT_TRUE(Seat(1).gate);
        EXPECT_LE(waited, 4600 + 50);
        longestBeginner = std::max(longestBeginner, waited);
        EXPECT_FALSE(platform.TimerRunning(kGateTimer));
    }
    EXPECT_GT(longestBeginner, 1000 + 4 * 450); // the range is used, not just its start

    // The end of the pool shuts every gate while the host is asked, and a
    // gate about to open stays shut.
    state.TurnLetter();
    platform.Advance(1000);
    ASSERT_TRUE(Seat(0).gate);
    state.pool.remaining = 0;
    bool asked = false;
    platform.onQuestion = [&] {
        asked = true;
        EXPECT_FALSE(Seat(0).gate);
        EXPECT_FALSE(Seat(1).gate);
        EXPECT_FALSE(platform.TimerRunning(kGateTimer));
    };
    platform.answers = {true};
    state.NextLetter();
    EXPECT_TRUE(asked);
    platform.Advance(5000);
    EXPECT_FALSE(Seat(1).gate);
}

TEST_F(SeatedComputers, PlayAtTheLaunchOnWorkersOfTheirOwnUntilTheGameIsLeft)
{
    state.TurnMethod = kTurnManually; // the test opens the gates itself
    state.SeatComputerPlayers({{-2, "Robo", "Team 1", "Master"}, {-3, "Tin", "Team 2", "Master"}});
    EXPECT_FALSE(Seat(0).worker);
    state.StartNetworkGame(true);
    ASSERT_TRUE(Seat(0).worker && Seat(1).worker);
    const auto claimsReach = [&](std::size_t n) {
        for (int i = 0; i < 1000 && state.moveLog.size() < n; ++i)
            Pump(5);
        return state.moveLog.size() == n;
    };
    const auto putOnTable = [&](const std::string& letters) {
        auto lock = state.Lock();
        Table(state.TableLetters + letters);
        state.NoteClaimableChange();
    };

    // Tin's gate opens: he takes STOP for side 1.
    putOnTable("STOP");
    Seat(1).gate = true;
    ASSERT_TRUE(claimsReach(1));
    EXPECT_EQ(Words(1), std::vector<std::string>{"STOP"});
    // Only Robo's gate is open now: LAMB goes to side 0.
    Seat(1).gate = false;
    putOnTable("LAMB");
    Seat(0).gate = true;
    ASSERT_TRUE(claimsReach(2));
    EXPECT_EQ(Words(0), std::vector<std::string>{"LAMB"});
    EXPECT_EQ(state.moveLog[1].claimerName, "Robo");

    // Leaving the game ends the workers and empties the seats.
    EXPECT_TRUE(Seat(0).worker->Running());
    state.LeaveGame();
    EXPECT_TRUE(state.ComputerSeats().empty());
}

TEST_F(SeatedComputers, PlayOnInTheNextGameAfterPlayAgain)
{
    state.TurnMethod = kTurnManually;
    state.SeatComputerPlayers({{-2, "Robo", "Team 1", "Master"}});
    state.StartNetworkGame(true);
    {
        auto lock = state.Lock();
        state.pool.remaining = 0;
    }
    platform.answers = {true}; // "Do You Want to Play Again?"
    state.NextLetter();
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(state.pool.remaining, 90);
    ASSERT_EQ(state.ComputerSeats().size(), 1u);
    EXPECT_TRUE(Seat(0).worker->Running());
    EXPECT_FALSE(Seat(0).gate);

    // The first letter of the new game opens its gate a second later.
    state.TurnLetter();
    {
        auto lock = state.Lock();
        Table("STOP");
        state.NoteClaimableChange();
    }
    platform.Advance(1000);
    for (int i = 0; i < 1000 && Words(0).empty(); ++i)
        Pump(5);
    EXPECT_EQ(Words(0), std::vector<std::string>{"STOP"});
}

} // namespace
} // namespace lexigrab::test
