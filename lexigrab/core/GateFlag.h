// GateFlag: a boolean that any thread may read and write like an atomic, and
// that a worker can sleep on until it, or anything else it cares about,
// changes. The computer opponent waits on its gate this way instead of
// waking up every few milliseconds to look at it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace lexigrab {

class GateFlag {
public:
    explicit GateFlag(bool open = false) : open_(open) {}
    GateFlag(const GateFlag&) = delete;
    GateFlag& operator=(const GateFlag&) = delete;

    // Opens or shuts the gate and wakes every waiter.
    GateFlag& operator=(bool open)
    {
        {
            std::lock_guard lock(mutex_);
            open_ = open;
        }
        wake_.notify_all();
        return *this;
    }
    operator bool() const { return open_.load(); }

    // Wakes every waiter so that it tests its condition again. Call it after
    // changing anything else a waiter's condition reads (its level, a stop
    // request): the change must be made before the call.
    void Notify()
    {
        {
            std::lock_guard lock(mutex_);
        }
        wake_.notify_all();
    }

    // Sleeps until `ready()` holds; `ready` is tested with the gate's lock
    // held, after every open, shut and Notify.
    template <typename Ready>
    void WaitUntil(Ready ready)
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, ready);
    }

    // As WaitUntil, for at most `timeout`. Returns ready().
    template <typename Ready>
    bool WaitFor(std::chrono::milliseconds timeout, Ready ready)
    {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, timeout, ready);
    }

private:
    std::atomic<bool> open_;
    std::mutex mutex_;
    std::condition_variable wake_;
};

} // namespace lexigrab
