// The computer opponent: its level table, word lengths and gate, and the
// worker thread claiming through the window thread.
#include "ComputerWorker.h"
#include "CoreFixture.h"
#include "SkillLevel.h"

#include "AvailableClaims.h"

#include <filesystem>
#include <fstream>

namespace lexigrab::test {
namespace {

TEST(SkillLevelTest, NamesAndNumbers)
{
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"Master", 0}, {"Expert", 1}, {"Intermediate", 2}, {"Novice", 3},
        {"Beginner", 4}, {"None", 1000}, {"beginner", std::nullopt}, {"", std::nullopt}};
    for (const auto& [name, number] : cases)
        EXPECT_EQ(LevelNumberForName(name), number) << name;
}

TEST(SkillLevelTest, LengthTableAndDelays)
{
    const std::vector<std::pair<double, int>> lengths = {
        {0.0, 4}, {0.45, 4}, {0.4501, 5}, {0.70, 5}, {0.71, 6}, {0.80, 6}, {0.81, 7},
        {0.85, 7}, {0.86, 8}, {0.90, 8}, {0.91, 9}, {0.95, 9}, {0.96, 10}, {1.0, 10}};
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
        path_ = std::filesystem::temp_directory_path()
            / ("lexigrab-computer-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt");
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

} // namespace
} // namespace lexigrab::test
