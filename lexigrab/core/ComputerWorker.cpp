#include "ComputerWorker.h"

#include "GameState.h"
#include "RandomSource.h"

#include <chrono>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace lexigrab {

namespace {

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
    : state_(state)
    , pending_(std::make_shared<PendingClaim>())
{
}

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
    state_.ComputerGate.Notify();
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

bool ComputerWorker::MayTry() const
{
    return state_.ComputerGate && !state_.ComputerLevelIsNone();
}

bool ComputerWorker::WaitUntilMayTry()
{
    // Whoever sets quitRequested stops the worker too (Stop), which wakes it.
    state_.ComputerGate.WaitUntil([this] { return ShouldStop() || MayTry(); });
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
        const std::string& word = dictionary_.DrawWord(state_.Random());
        if (!SleepMs(state_.computerLevel))
            break;
        // The gate may have shut (a letter was turned) while it slept.
        if (!MayTry())
            continue;
        ++tries_;
        bool claimable = false;
        {
            const auto lock = LockUnlessStopped();
            if (!lock.owns_lock())
                return;
            claimable = state_.isHost && state_.vsComputer
                && state_.Claims().Find(false, word).kind != ClaimKind::None;
        }
        if (!claimable)
            continue;
        // The claim is applied on the window thread; wait for it so the same
        // letters are not offered twice.
        {
            std::lock_guard lock(pending_->mutex);
            pending_->pending = true;
        }
        platform.PostToWindowThread([state = &state_, pending = pending_, w = word] {
            state->Claims().ComputerClaim(w);
            {
                std::lock_guard lock(pending->mutex);
                pending->pending = false;
            }
            pending->done.notify_all();
        });
        std::unique_lock lock(pending_->mutex);
        pending_->done.wait(lock, [this] { return !pending_->pending || ShouldStop(); });
        if (ShouldStop())
            return;
    }
}

} // namespace lexigrab
