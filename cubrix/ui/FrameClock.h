// The speed factor of a frame: how many 30 ms steps the time since the
// previous frame is worth, held between 1 and 2.75 so that a stall does not
// make things jump. Standard C++ only.
#pragma once

namespace cubrix_ui {

class FrameClock {
public:
    static constexpr double StepMs = 30.0;
    static constexpr double MaxFactor = 2.75;

    // Called once per frame with the current tick in milliseconds. The first
    // frame after start() (or construction) gets 1 whatever time has passed.
    double nextFactor(double nowMs);
    // Forgets the previous frame: the next frame counts as the first.
    void start() { first_ = true; }
    double factor() const { return factor_; }

private:
    bool first_ = true;
    double previous_ = 0;
    double factor_ = 1;
};

} // namespace cubrix_ui
