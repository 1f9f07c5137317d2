// lexigrab core: the rules and play state of the word game.
//
// Dependency rule: everything under lexigrab/core uses the C++20 standard
// library only (plus POSIX thread priority calls inside ComputerWorker.cpp on
// Linux), and the header of the wire protocols (lexigrab/protocol/Protocol.h),
// which is standard C++ too. No Qt, no sockets, no windows: what the rules need from the platform
// (timers, messages to peers, message boxes, questions, redraws, chat lines,
// the player list) comes in through GamePlatform, and randomness through
// RandomSource, both passed to GameState's constructor.
//
// Error levels: failures the player must see are reported through
// GamePlatform::ShowMessage with fixed texts and play carries on; broken
// internal invariants are asserts. Parsers of outside input (word-list files,
// claimed words) never fail hard: they return what they could use.
#pragma once

#include "Protocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lexigrab {

// Shortest word that can be claimed.
inline constexpr int kMinWordLength = 4;
// Letters in a full bag.
inline constexpr int kPoolSize = 90;
// Word slots (and history slots) per side. Every word holds at least four of
// the ninety letters, so both sides together never hold more than 22 words.
inline constexpr int kWordSlots = 25;
// Letters a claim may add to a held word.
inline constexpr int kMaxAddedLetters = 4;

// Timer ids driven by the window layer; GameState::OnTimer(id) handles each.
enum TimerId : int {
    kTurnTimer = 1,          // turnSpeedMs: turn a letter (turn method 0)
    kClockTimer = 2,         // 1000 ms: count the clock down
    kPenaltyTimer = 3,       // penalty seconds: lift the penalty lock
    kComputerStartTimer = 4, // once per single-player game: start the computer
    kClaimerTimer = 5,       // 3000 ms one-shot: clear the last claimer
    kGateTimer = 6,          // one-shot: open the computer's gate
    kClaimWordTimer = 7,     // 3000 ms one-shot: clear the last claimed word
};

// Who typed a claimed word: kLocalPlayer (the player at the authoritative
// machine), kComputer, a client's connection id (0..999 other than those), or
// a computer player seated in a network game (IsComputerSeat).
using ClaimSource = std::int32_t;
inline constexpr ClaimSource kComputer = 997;
inline constexpr ClaimSource kLocalPlayer = 998;
// Computer players seated in a network game claim under ids of their own,
// kFirstComputerSeat and below (-2, -3, ...): ids of player-list rows that
// belong to no connection (the host's own row is -1).
inline constexpr ClaimSource kFirstComputerSeat = -2;
constexpr bool IsComputerSeat(ClaimSource id)
{
    return id <= kFirstComputerSeat;
}

// Values of LastClaim::claimer.
inline constexpr std::int32_t kNobody = 998;
inline constexpr std::int32_t kHostPlayer = -1;

// Turn methods (setting "Turn Method"). 1 is never selectable and behaves
// like 2 wherever a rule tests for 0.
enum TurnMethodValue : int { kTurnAtInterval = 0, kTurnRandomly = 1, kTurnManually = 2 };

// Every form a held word has had, oldest first, the current form last.
using WordHistory = std::vector<std::string>;
// Words refused for one side's players.
using InvalidWordRecord = std::vector<std::string>;

// The name under which the computer opponent's words are listed.
inline constexpr const char* kComputerName = "Computer";

// Team names as the player list writes them.
using protocol::kSpectator;

} // namespace lexigrab
