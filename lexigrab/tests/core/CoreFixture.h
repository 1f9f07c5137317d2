// A GameState on a recorder platform with a small dictionary, set up as the
// host of a running single-player game unless a test says otherwise.
#pragma once

#include "GameState.h"
#include "MainDictionary.h"
#include "RandomSource.h"
#include "RecorderPlatform.h"

#include <gtest/gtest.h>

namespace lexigrab::test {

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture()
    {
        platform.state = &state;
        dictionary.SetEntries({"STOP",    "STOPS", "POSTS",   "TEAS",  "EATS",     "SEAT",     "CHEATER",
                               "RECHEAT", "SLOT",  "SLOTTER", "DARK",  "DARKNESS", "DARKENED", "TRAP",
                               "PRATE",   "RATE",  "TEAR",    "TEARS", "STARE",    "ASTER",    "TOPS",
                               "SPOT",    "SPOTS", "ABCD",    "CLIENT"});
        state.isHost = true;
        state.vsComputer = true;
        state.inProgress = true;
        state.ownName = "ANNA";
        state.ComputerGate = true;
    }

    // Puts words on a side with fresh histories.
    void Hold(int side, std::vector<std::string> words)
    {
        for (auto& w : words) {
            state.sides[side].histories.push_back({w});
            state.sides[side].words.push_back(std::move(w));
            ++state.sides[side].count;
        }
    }
    void Table(std::string letters)
    {
        state.TableLetters = std::move(letters);
        state.tableCount = static_cast<std::int32_t>(state.TableLetters.size());
    }
    std::vector<std::string> Words(int side) const { return state.sides[side].words; }

    RecorderPlatform platform;
    SeededRandom random{7};
    MainDictionary dictionary;
    GameState state{platform, random, dictionary};
};

} // namespace lexigrab::test
