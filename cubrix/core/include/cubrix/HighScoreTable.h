#pragma once

#include <array>
#include <string>

namespace cubrix {

struct HighScoreEntry {
    std::string name;
    int score = 0;
    friend bool operator==(const HighScoreEntry&, const HighScoreEntry&) = default;
};

// Ten entries, best first. Names fit a 50-byte slot: at most MaxNameBytes bytes.
class HighScoreTable {
public:
    static constexpr int Size = 10;
    static constexpr std::size_t MaxNameBytes = 49;
    static constexpr std::size_t MaxEnteredName = 30;

    HighScoreTable(); // the default table

    // Scores 11000 down to 2000 in steps of 1000, every name "Vemokrat!".
    static HighScoreTable defaults();

    // Index (0 = best) of the first entry whose score is lower than score, or -1.
    // Equal scores do not displace.
    int rankFor(int score) const;
    // Moves entries rank..8 one place down (the last drops out) and stores the new
    // entry at rank. An empty name becomes "NoNameEntered"; a long name is cut to
    // fit the slot (never inside a UTF-8 sequence). 0 <= rank < Size.
    void insert(int rank, const std::string& name, int score);

    // Cuts a name to at most maxBytes bytes without splitting a UTF-8 sequence.
    static std::string fitName(const std::string& name, std::size_t maxBytes = MaxNameBytes);

    std::array<HighScoreEntry, Size> entries;
    friend bool operator==(const HighScoreTable&, const HighScoreTable&) = default;
};

} // namespace cubrix
