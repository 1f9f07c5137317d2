#pragma once
// The two record files a player keeps: the puzzle in progress and the best
// times. Both are short text files, one record per line, fields separated by
// single spaces, every line ending in a line feed:
//
//   mendora-progress 1            mendora-best-times 1
//   shape heart                   heart 9 93120 24
//   pieces 9                      wheel 12 201000 40
//   seed 1765000000               ...one line per shape and piece count
//   elapsed 93120
//   moves 24
//   piece 105 -107 22             (dx, dy, triangle count; one line per piece)
//   ...
//   order 3 0 1 2 4 5 6 7 8
//
// The files come from the player's disk and may be damaged in any way: the
// parsers accept exactly this form with every number in range and refuse
// anything else with a readable reason, never reading past the text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MeshRecords.h"

namespace mendora {

constexpr int64_t kMaxRecordedMs = 1000LL * 60 * 60 * 24 * 1000; // a thousand days
constexpr int32_t kMaxRecordedMoves = 1000000000;
constexpr int kMaxRecordedOffset = 100000;

struct SPuzzleProgress {
    struct SPiece {
        int32_t dx = 0;
        int32_t dy = 0;
        int32_t triangles = 0; // lets a reader check that the seed made the same pieces
    };
    std::string shape;  // a shape name of the library
    int32_t pieces = 0; // 1..kMaxPieces
    int32_t seed = 0;
    int64_t elapsedMs = 0;
    int32_t moves = 0;
    SPiece piece[kMaxPieces];
    int32_t order[kMaxPieces] = {}; // front first, each piece once
};

std::string FormatProgress(const SPuzzleProgress& progress);
// False with a reason in problem when text is not a whole, valid record.
bool ParseProgress(std::string_view text, SPuzzleProgress& out, std::string& problem);

struct SBestTime {
    std::string shape;
    int32_t pieces = 0;
    int64_t ms = 0;
    int32_t moves = 0;
};

class CBestTimes {
public:
    // The best for a shape and piece count, or nullptr.
    const SBestTime* Find(std::string_view shape, int pieces) const;
    // Keeps the time when it beats the best so far (or is the first); true then.
    bool Offer(const SBestTime& result);
    const std::vector<SBestTime>& Entries() const { return m_entries; }

private:
    std::vector<SBestTime> m_entries;
};

std::string FormatBestTimes(const CBestTimes& times);
bool ParseBestTimes(std::string_view text, CBestTimes& out, std::string& problem);

} // namespace mendora
