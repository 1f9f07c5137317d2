#pragma once

namespace quadrel {

enum class TimerId {
    Game,     // the countdown, 1000 ms
    Bonus,    // the all-clear blink, 250 ms
    Scramble, // the mix-up steps, 60 ms
};

// The three repeating timers, supplied by the window. Each tick of a running
// timer must come back as the matching Game::...TimerTick call, on the same
// thread as every other call into Game. Starting a running timer restarts it.
class Timers {
public:
    virtual ~Timers() = default;
    virtual void StartTimer(TimerId id) = 0;
    virtual void StopTimer(TimerId id) = 0;
};

} // namespace quadrel
