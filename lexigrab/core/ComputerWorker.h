// ComputerWorker: a computer player's thread: the computer opponent of a
// single-player game, or a computer player seated in a network game (one
// worker each). A thread at idle priority that loads its own word list and
// then, while its player's gate is open and its level is not "None", keeps
// trying words: each try draws a word of a random length from the list and
// sleeps the level number in milliseconds; a try whose word can be claimed
// claims it.
//
// The tries are not made one by one. On an unchanged position every try has
// the same chance of drawing a claimable word, so the worker works out that
// chance once per position (ComputerDictionary::OddsOn), draws how many tries
// the first success takes (a geometric draw), sleeps for that many tries'
// time and then claims a word drawn as the successful try would have drawn
// it. Anything that changes the position (a letter, a claim, a refused word),
// the gate or the level wakes it to look again. The claims come as often
// and in the same proportions as from word-by-word tries, and a worker with
// nothing to claim, or its gate shut, costs no processor time at all.
//
// Serialization: the worker copies the position (GameState::Position) under
// GameState::Lock() and works on the copy. To claim, it posts
// ClaimValidator::ComputerClaim(word, id) to the window thread
// (GamePlatform::PostToWindowThread), which applies it under the same rules
// as any other claim, and waits until that has run.
#pragma once

#include "ComputerDictionary.h"
#include "GateFlag.h"
#include "LexigrabCore.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lexigrab {

class GameState;

class ComputerWorker {
public:
    // Whom a worker plays for: who claims, the gate it waits for, its level.
    struct Player {
        ClaimSource id = kComputer;
        GateFlag* gate = nullptr;
        const std::atomic<int>* level = nullptr;
    };

    // The single-player computer opponent (kComputer, GameState::ComputerGate,
    // GameState::computerLevel).
    explicit ComputerWorker(GameState& state);
    // Another computer player; `player`'s gate and level outlive the worker.
    ComputerWorker(GameState& state, Player player);
    ~ComputerWorker(); // Stop()
    ComputerWorker(const ComputerWorker&) = delete;
    ComputerWorker& operator=(const ComputerWorker&) = delete;

    // Starts the thread. Called once, when timer 4 fires.
    void Start();
    // Ends the thread and waits for it (also ends on GameState::quitRequested).
    void Stop();
    // True until the loop has ended.
    bool Running() const { return running_; }
    // Number of times the worker has woken and looked at the position; for tests.
    long Wakeups() const { return wakeups_; }
    // Number of claims it has posted; for tests.
    long Claims() const { return claims_; }

private:
    void Run();
    bool SleepMs(int ms); // false when told to stop
    bool ShouldStop() const;
    bool MayTry() const;
    // Sleeps on the gate until a try is allowed; false when told to stop.
    bool WaitUntilMayTry();
    // Sleeps for at most `ms` (forever when negative); true when the
    // position, the gate or the level changed (or a stop came) meanwhile.
    bool SleepUnlessChanged(double ms, std::uint64_t changes, int level);
    // Posts the claim of `word` and waits until the window thread ran it;
    // false when told to stop.
    bool Claim(const std::string& word);
    // The game lock, or an unowned lock when the worker was told to stop.
    std::unique_lock<std::recursive_mutex> LockUnlessStopped();

    int Level() const { return player_.level->load(); }
    bool LevelIsNone() const;

    GameState& state_;
    const Player player_;
    ComputerDictionary dictionary_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::atomic<long> wakeups_{0};
    std::atomic<long> claims_{0};
    std::mutex sleepMutex_;
    std::condition_variable wake_;
    // A claim posted to the window thread that has not run yet; shared with
    // the posted task, which may outlive the worker.
    struct PendingClaim {
        std::mutex mutex;
        std::condition_variable done;
        bool pending = false;
    };
    std::shared_ptr<PendingClaim> pending_;
};

} // namespace lexigrab
