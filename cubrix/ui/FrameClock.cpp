/*
 * Turns the gap between two ticks into a speed factor: 45 ms gives 1.5, 300 ms gives 2.75.
 */
#include "FrameClock.h"

#include <algorithm>

namespace cubrix_ui {

double FrameClock::nextFactor(double nowMs)
{
    if (first_) {
        first_ = false;
        factor_ = 1;
    } else {
        factor_ = std::clamp((nowMs - previous_) / StepMs, 1.0, MaxFactor);
    }
    previous_ = nowMs;
    return factor_;
}

} // namespace cubrix_ui
