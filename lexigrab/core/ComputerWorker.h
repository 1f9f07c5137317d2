// ComputerWorker: the computer opponent of a single-player game. A thread at
// idle priority that loads its own word list, then forever draws a word of a
// random length, sleeps the level number in milliseconds and, while the
// computer's gate is open and its level is not "None", tries the word.
// While it may not try anything (the gate shut, the level "None") it sleeps
// on the gate (GateFlag) and costs nothing until the gate opens.
//
// Serialization: the worker only reads GameState, under GameState::Lock(),
// to see whether its word can be claimed right now (a few microseconds).
// When it can, it posts ClaimValidator::ComputerClaim(word) to the window
// thread (GamePlatform::PostToWindowThread), which applies it under the same
// rules as any other claim, and waits until that has run before trying
// again. Failed tries change nothing and post nothing.
#pragma once

#include "ComputerDictionary.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lexigrab {

class GameState;

class ComputerWorker {
public:
    explicit ComputerWorker(GameState& state);
    ~ComputerWorker(); // Stop()
    ComputerWorker(const ComputerWorker&) = delete;
    ComputerWorker& operator=(const ComputerWorker&) = delete;

    // Starts the thread. Called once, when timer 4 fires.
    void Start();
    // Ends the thread and waits for it (also ends on GameState::quitRequested).
    void Stop();
    // True until the loop has ended.
    bool Running() const { return running_; }
    // Number of tries so far (words drawn and checked); for tests.
    long Tries() const { return tries_; }
    // Number of times the worker has woken to draw a word; for tests.
    long Wakeups() const { return wakeups_; }

private:
    void Run();
    bool SleepMs(int ms); // false when told to stop
    bool ShouldStop() const;
    bool MayTry() const;
    // Sleeps on the gate until a try is allowed; false when told to stop.
    bool WaitUntilMayTry();
    // The game lock, or an unowned lock when the worker was told to stop.
    std::unique_lock<std::recursive_mutex> LockUnlessStopped();

    GameState& state_;
    ComputerDictionary dictionary_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::atomic<long> tries_{0};
    std::atomic<long> wakeups_{0};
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
