#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quadrel {

// The ten-entry high-score table, best first. Names are UTF-8 text of exactly
// kNameLength characters (shorter names are padded with spaces, longer ones
// cut). Ranks are 1..10; 0 means "not in the table".
class HighScoreTable {
public:
    static constexpr int kEntries = 10;
    static constexpr int kNameLength = 12;

    struct Entry {
        std::string name;
        std::int32_t score = 0;
    };

    // The default table: scores 10000 down to 1000.
    HighScoreTable();

    const Entry& At(int rank) const { return entries_[rank - 1]; }
    void Set(int rank, std::string_view name, std::int32_t score);

    // The place a score earns: the best entry it beats strictly (a tie ranks
    // below the entry it ties), or 0.
    int Rank(std::int32_t score) const;
    // Moves the entries from rank on one place down (the last drops out) and
    // puts the new entry at rank 1..10.
    void Insert(int rank, std::string_view name, std::int32_t score);
    // Puts the entries in order of score, best first; entries with equal
    // scores keep their order. A table read back from a damaged store may be
    // out of order, and ranking needs it in order.
    void SortByScore();

    static std::string DefaultName(int rank);
    static std::int32_t DefaultScore(int rank) { return (kEntries + 1 - rank) * 1000; }

    // A name as stored and shown: padded with spaces or cut to kNameLength
    // characters. Invalid UTF-8 bytes count as one character each.
    static std::string FixedName(std::string_view name);
    // A stored score: decimal digits with an optional sign and surrounding
    // blanks, within 32 bits. Anything else counts as 0.
    static std::int32_t ParseScore(std::string_view text);
    // "You ranked 1st!", "... 2nd!", "... 3rd!", "You ranked 4th!" ...
    static std::string RankText(int rank);

private:
    std::array<Entry, kEntries> entries_;
};

} // namespace quadrel
