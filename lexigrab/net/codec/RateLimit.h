#pragma once
// Per-client rate limits for the servers of the game and the lobby: token buckets
// that let a player's ordinary bursts through and drop a flood, and a counter that
// reports dropped messages at most once per interval instead of once per message.
// Depends on the C++ standard library only. Times are milliseconds of a steady clock.
#include <cstdint>

namespace lexigrab::net {

struct RateRule {
    double perSecond; // tokens added per second
    double burst;     // most tokens held at once (and the first burst allowed)
};

class TokenBucket {
public:
    TokenBucket() = default;
    TokenBucket(RateRule rule, int64_t nowMs) : rule_(rule), tokens_(rule.burst), lastMs_(nowMs) {}

    // Spends `cost` tokens when there are enough; false (nothing spent) when not.
    bool take(int64_t nowMs, double cost = 1.0);
    // The tokens there are now.
    double available(int64_t nowMs);
    void setRule(RateRule rule) { rule_ = rule; }

private:
    RateRule rule_{1.0, 1.0};
    double tokens_ = 1.0;
    int64_t lastMs_ = 0;
};

// Dropped messages of one client. drop() counts `n` and says whether a log line
// is due: for the first drop, and then for the first drop at least intervalMs after
// the last line; take() gives the count since the last line and starts again.
class DropCounter {
public:
    bool drop(int64_t nowMs, int64_t intervalMs, uint64_t n = 1);
    uint64_t take();
    uint64_t pending() const { return count_; }

private:
    uint64_t count_ = 0;
    int64_t lastLineMs_ = 0;
    bool logged_ = false;
};

} // namespace lexigrab::net
