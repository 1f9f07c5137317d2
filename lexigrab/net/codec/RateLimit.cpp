/*
 * Token buckets that refill from the caller's clock on demand, without timers, and a counter that
 * spaces out log lines about drops.
 */
#include "RateLimit.h"

#include <algorithm>

namespace lexigrab::net {

double TokenBucket::available(int64_t nowMs)
{
    // A clock that stands still or steps back adds nothing. At 5 per second, 200 ms add one token.
    if (nowMs > lastMs_) {
        tokens_ = std::min(rule_.burst, tokens_ + double(nowMs - lastMs_) * rule_.perSecond / 1000.0);
        lastMs_ = nowMs;
    }
    return tokens_;
}

bool TokenBucket::take(int64_t nowMs, double cost)
{
    if (available(nowMs) < cost)
        return false;
    tokens_ -= cost;
    return true;
}

bool DropCounter::drop(int64_t nowMs, int64_t intervalMs, uint64_t n)
{
    count_ += n;
    if (logged_ && nowMs - lastLineMs_ < intervalMs)
        return false;
    logged_ = true;
    lastLineMs_ = nowMs;
    return true;
}

uint64_t DropCounter::take()
{
    const uint64_t n = count_;
    count_ = 0;
    return n;
}

} // namespace lexigrab::net
