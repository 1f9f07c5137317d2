#include "ComputerWorker.h"

#include "GameState.h"
#include "RandomSource.h"
#include "SkillLevel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace lexigrab {

namespace {

constexpr double kLongestSleepMs = 3600e3;

// The computer must never make the window sluggish: run at the lowest
// priority the system offers (SCHED_IDLE on Linux, else the weakest nice).
void LowerThreadPriority()
{
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

} // namespace

ComputerWorker::ComputerWorker(GameState& state)
    : ComputerWorker(state, Player{kComputer, &state.ComputerGate, &state.computerLevel})
{}

ComputerWorker::ComputerWorker(GameState& state, Player player)
    : state_(state), player_(player), pending_(std::make_shared<PendingClaim>())
{}

ComputerWorker::~ComputerWorker()
{
    Stop();
}

void ComputerWorker::Start()
{
    if (thread_.joinable())
        return;
    running_ = true;
    thread_ = std::thread([this] {
        Run();
        running_ = false;
    });
}

void ComputerWorker::Stop()
{
    {
        std::lock_guard lock(sleepMutex_);
        stop_ = true;
    }
    wake_.notify_all();
    player_.gate->Notify();
    {
        std::lock_guard lock(pending_->mutex);
    }
    pending_->done.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool ComputerWorker::ShouldStop() const
{
    return stop_ || state_.quitRequested;
}

bool ComputerWorker::SleepMs(int ms)
{
    if (ms > 0) {
        std::unique_lock lock(sleepMutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ShouldStop(); });
    }
    return !ShouldStop();
}

bool ComputerWorker::LevelIsNone() const
{
    // The opponent's "Cpu Level" may name no level at all; its number then
    // stays as it was, so the name decides.
    return player_.id == kComputer ? state_.ComputerLevelIsNone() : Level() == kLevelNone;
}

bool ComputerWorker::MayTry() const
{
    return *player_.gate && !LevelIsNone();
}

bool ComputerWorker::WaitUntilMayTry()
{
    // Whoever sets quitRequested stops the worker too (Stop), which wakes it.
    player_.gate->WaitUntil([this] { return ShouldStop() || MayTry(); });
    return !ShouldStop();
}

std::unique_lock<std::recursive_mutex> ComputerWorker::LockUnlessStopped()
{
    // Poll: whoever stops this worker may be holding the lock while it waits.
    std::unique_lock<std::recursive_mutex> lock = state_.TryLock();
    while (!lock.owns_lock()) {
        if (!SleepMs(1))
            return lock;
        lock = state_.TryLock();
    }
    return lock;
}

void ComputerWorker::Run()
{
    std::string path;
    {
        const auto lock = LockUnlessStopped();
        if (!lock.owns_lock())
            return;
        path = state_.computerDictionaryPath;
        if (state_.computerAtIdlePriority)
            LowerThreadPriority();
    }
    GamePlatform& platform = state_.Platform();
    if (!dictionary_.LoadComputerDictionary(path)) {
        platform.PostToWindowThread([&platform] { platform.ShowMessage(kComputerDictionaryLoadFailed); });
        return;
    }
    if (!dictionary_.HasTriableWords())
        return;

    while (WaitUntilMayTry()) {
        ++wakeups_;
        const std::uint64_t changes = state_.claimableChanges;
        const int level = Level();
        FinalPosition position;
        std::optional<int> side;
        {
            const auto lock = LockUnlessStopped();
            if (!lock.owns_lock())
                return;
            side = state_.ComputerSide(player_.id);
            if (side)
                position = state_.Position();
        }
        const ClaimOdds odds = side ? dictionary_.OddsOn(position, *side) : ClaimOdds{};
        if (odds.chance <= 0) {
            // Nothing to claim until something changes.
            SleepUnlessChanged(-1, changes, level);
            continue;
        }
        // Tries until the first success, each one a draw and a level's sleep.
        const double tries =
            odds.chance >= 1
                ? 1.0
                : std::floor(std::log(std::max(state_.Random().Unit(), 1e-12)) / std::log1p(-odds.chance)) + 1;
        const double ms = tries * level;
        // A success more than an hour away is drawn again then: each try is
        // as likely to succeed as the last, so nothing is lost.
        if (SleepUnlessChanged(std::min(ms, kLongestSleepMs), changes, level) || ms > kLongestSleepMs)
            continue;
        if (!Claim(dictionary_.DrawClaim(odds, state_.Random())))
            return;
    }
}

bool ComputerWorker::SleepUnlessChanged(double ms, std::uint64_t changes, int level)
{
    const auto changed = [&] {
        return ShouldStop() || !MayTry() || state_.claimableChanges != changes || Level() != level;
    };
    if (ms < 0) {
        player_.gate->WaitUntil(changed);
        return true;
    }
    const auto timeout = std::chrono::milliseconds(static_cast<long long>(ms));
    return timeout.count() > 0 && player_.gate->WaitFor(timeout, changed);
}

bool ComputerWorker::Claim(const std::string& word)
{
    // The claim is applied on the window thread; wait for it so the same
    // letters are not offered twice.
    {
        std::lock_guard lock(pending_->mutex);
        pending_->pending = true;
    }
    ++claims_;
    state_.Platform().PostToWindowThread([state = &state_, pending = pending_, w = word, id = player_.id] {
        state->Claims().ComputerClaim(w, id);
        {
            std::lock_guard lock(pending->mutex);
            pending->pending = false;
        }
        pending->done.notify_all();
    });
    std::unique_lock lock(pending_->mutex);
    pending_->done.wait(lock, [this] { return !pending_->pending || ShouldStop(); });
    return !ShouldStop();
}

} // namespace lexigrab
