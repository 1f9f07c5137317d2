// Whole games without a window: ninety letters turned, a scripted human
// typing words (new words, extensions, steals, refused endings), the
// computer opponent claiming on its own thread at the pace of its level,
// a pause, and the end of the game one interval after the last letter.
#include "CoreFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace lexigrab::test {
namespace {

std::string StagedList(const char* name)
{
    const char* stage = std::getenv("STUDIO_STAGE");
    return std::string(stage ? stage : LEXIGRAB_TEST_STAGE) + "/share/lexigrab/" + name;
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class HeadlessGame : public CoreFixture {
protected:
    HeadlessGame()
    {
        EXPECT_TRUE(dictionary.LoadNow(StagedList("dictionary.txt")));
        state.computerAtIdlePriority = false; // the test machine may be busy
        state.computerDictionaryPath = StagedList("computerdictionary.txt");
        for (const std::string& w : ReadLines(state.computerDictionaryPath))
            if (w.size() <= 7)
                humanWords_.push_back(w);
        EXPECT_GT(humanWords_.size(), 1000u);
        std::shuffle(humanWords_.begin(), humanWords_.end(), std::mt19937(11));
        humanWords_.resize(std::min<std::size_t>(humanWords_.size(), 6000));
        state.isHost = false;
        state.vsComputer = false;
        state.inProgress = false;
        state.ComputerGate = false;
    }

    // The human's move: the first of its words that can be claimed now.
    // Returns the kind of claim it made.
    ClaimKind HumanMove()
    {
        auto lock = state.Lock();
        for (const std::string& w : humanWords_) {
            const ClaimMatch m = state.Claims().Find(true, w);
            if (m.kind == ClaimKind::None)
                continue;
            state.Claims().EnterLocalWord(w);
            EXPECT_TRUE(platform.messages.empty()) << w;
            return m.kind;
        }
        return ClaimKind::None;
    }

    // A held word plus "S" that is in the dictionary: refused with a penalty.
    bool HumanTriesAPlural()
    {
        auto lock = state.Lock();
        if (state.TableLetters.find('S') == std::string::npos)
            return false;
        for (const auto& side : state.sides) {
            for (const std::string& w : side.words) {
                if (!dictionary.IsWord(w + "S"))
                    continue;
                const auto before = state.sides;
                state.Claims().EnterLocalWord(w + "S");
                EXPECT_EQ(platform.messages, std::vector<std::string>{kWordNotValid});
                EXPECT_EQ(state.sides[0].words, before[0].words);
                EXPECT_EQ(state.sides[1].words, before[1].words);
                EXPECT_TRUE(state.PenaltyLock);
                platform.messages.clear();
                return true;
            }
        }
        return false;
    }

    // Plays the window thread for up to `ms` of real time, or until the
    // computer has claimed something.
    void PumpComputer(int ms)
    {
        const auto words = state.sides[1].count;
        for (int i = 0; i < ms && state.sides[1].count == words; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            platform.RunPosted();
        }
    }

    std::vector<std::string> humanWords_;
};

TEST_F(HeadlessGame, WholeGameAgainstTheComputer)
{
    const auto fullBag = LettersEverywhere(state);
    state.SetCpuLevel("Master");
    state.StartSinglePlayerGame();

    int kinds[4] = {};
    int plurals = 0;
    int computerClaims = 0;
    GameResult resultAtEnd{};
    std::array<int, 2> countsAtEnd{};
    long long lastLetterAt = 0;
    platform.onQuestion = [&] {
        resultAtEnd = state.Result();
        countsAtEnd = {state.OwnCount(), state.OtherCount()};
        EXPECT_EQ(state.pool.remaining, 0);
        // One full interval after the last letter.
        EXPECT_EQ(platform.nowMs - lastLetterAt, 10000);
    };
    platform.answers = {false}; // no second game: disconnect

    // Moves simulated time on until the next letter is turned.
    auto nextLetter = [&] {
        const int remaining = state.pool.remaining;
        for (int i = 0; i < 80 && state.pool.remaining == remaining; ++i)
            platform.Advance(250);
        lastLetterAt = platform.startedAt[kGateTimer];
    };

    for (int letter = 1; letter <= 90; ++letter) {
        nextLetter();
        ASSERT_EQ(state.pool.remaining, 90 - letter);
        EXPECT_EQ(platform.Interval(kGateTimer), 1000); // Master waits one second

        // The human is quicker than the computer on every other letter.
        if (letter % 2 == 0 && !state.PenaltyLock) {
            if (plurals < 3 && HumanTriesAPlural())
                ++plurals;
            else
                ++kinds[static_cast<int>(HumanMove())];
        }
        // The gate stays closed for a second after the letter.
        const int before = state.sides[1].count;
        PumpComputer(3);
        EXPECT_EQ(state.sides[1].count, before) << "computer claimed before its gate opened";
        platform.Advance(1000);
        EXPECT_TRUE(state.ComputerGate);
        PumpComputer(60); // generous: a loaded machine gives the worker little time
        if (state.sides[1].count != before) {
            ++computerClaims;
            EXPECT_EQ(state.LastClaim.claimer, kComputer);
        }
        EXPECT_EQ(LettersEverywhere(state), fullBag);

        if (letter == 45) {
            // A long pause turns nothing; unpausing restarts a full interval.
            state.Pause();
            platform.Advance(120000);
            EXPECT_EQ(state.pool.remaining, 45);
            state.Unpause();
            const long long unpausedAt = platform.nowMs;
            nextLetter();
            EXPECT_EQ(lastLetterAt - unpausedAt, 10000);
            ++letter;
        }
    }
    for (int i = 0; i < 80 && platform.questions.empty(); ++i)
        platform.Advance(250);

    ASSERT_EQ(platform.questions, std::vector<std::string>{"Play Again?: Do You Want to Play Again?"});
    EXPECT_EQ(platform.disconnects, 1);
    EXPECT_FALSE(state.inProgress);
    EXPECT_FALSE(state.ComputerRunning());
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::NewWord)], 0);
    EXPECT_GT(kinds[static_cast<int>(ClaimKind::Extend)] + kinds[static_cast<int>(ClaimKind::Steal)], 0);
    EXPECT_GT(computerClaims, 0);
    EXPECT_GT(plurals, 0);
    const GameResult expected = countsAtEnd[0] > countsAtEnd[1]   ? GameResult::Won
                                : countsAtEnd[0] < countsAtEnd[1] ? GameResult::Lost
                                                                  : GameResult::Tied;
    EXPECT_EQ(resultAtEnd, expected);
    std::printf("human: %d new, %d extensions, %d steals, %d plurals; computer: %d claims; words %d:%d\n", kinds[3],
                kinds[2], kinds[1], plurals, computerClaims, countsAtEnd[0], countsAtEnd[1]);
}

} // namespace
} // namespace lexigrab::test
