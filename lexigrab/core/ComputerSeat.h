// ComputerSeat: a computer player seated by the host of a network game. It
// has a row in the player list like any player (its id belongs to no
// connection), claims through the claim procedure under that id for its
// team's side, and is paced by its skill level exactly as the single-player
// computer opponent is: a gate that shuts at every turned letter and opens
// 1000 + floor(r * level * 900) ms later, and the level in milliseconds
// between two tries. GameState owns the seats; each one has a ComputerWorker.
#pragma once

#include "GateFlag.h"
#include "LexigrabCore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace lexigrab {

class ComputerWorker;

// What the host's player list says of a computer player.
struct ComputerSeatInfo {
    // kFirstComputerSeat or below; unique among the seats of one game.
    ClaimSource id = kFirstComputerSeat;
    std::string name;
    // "Team 1" or "Team 2".
    std::string team;
    // A name of the computer's skill table ("Master" .. "Beginner"); any
    // other name plays as "Beginner".
    std::string skill;
};

struct ComputerSeat {
    explicit ComputerSeat(ComputerSeatInfo seat);
    ~ComputerSeat(); // the worker must have been stopped
    ComputerSeat(const ComputerSeat&) = delete;
    ComputerSeat& operator=(const ComputerSeat&) = delete;

    const ComputerSeatInfo info;
    // Its level number (from info.skill); never "None".
    const std::atomic<int> level;
    // Open while it may claim; its worker sleeps on it.
    GateFlag gate{false};
    // Window thread: when the gate timer is due to open the gate (GamePlatform
    // clock), or -1 when no opening is pending.
    std::int64_t gateOpensAtMs = -1;
    std::unique_ptr<ComputerWorker> worker;
};

} // namespace lexigrab
