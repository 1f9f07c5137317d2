#pragma once
// The ten-entry high-score table and its 400-byte file image.
//
// File layout: 10 records of 40 bytes, best first. Record: byte 0 the name
// length, bytes 1..35 the name (8-bit characters; bytes past the length are
// not significant), bytes 36..39 the score as a signed 32-bit little-endian
// number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace glimmerock {

struct ScoreEntry {
    std::string name; // at most kMaxStoredName characters
    std::int32_t score = 0;
};

class ScoreTable {
public:
    static constexpr int kEntries = 10;
    static constexpr std::size_t kRecordSize = 40;
    static constexpr std::size_t kFileSize = kEntries * kRecordSize;
    static constexpr std::size_t kMaxStoredName = 32;
    using FileImage = std::array<std::uint8_t, kFileSize>;

    // Starts with the default table.
    ScoreTable();

    static ScoreTable defaults();
    void resetToDefaults();

    // Entry of rank 1..10.
    const ScoreEntry& entry(int rank) const;

    // True when a score enters the table: it must beat the tenth entry.
    bool qualifies(std::int32_t score) const;

    // The rank a qualifying score takes: 1 when it beats entry 1, otherwise
    // k + 1 for the k with entry k >= score > entry k + 1.
    int rankFor(std::int32_t score) const;

    // Entries rank..9 move down one place (the tenth is lost); the new entry
    // gets the first kMaxStoredName characters of the name. rank is 1..10.
    void insert(int rank, const std::string& name, std::int32_t score);

    FileImage toBytes() const;

    // Reads a file's bytes over the current table, as a block read of up to
    // 400 bytes would: a shorter file replaces only the bytes it holds.
    void readBytes(const std::uint8_t* data, std::size_t size);

private:
    std::array<ScoreEntry, kEntries> entries_;
};

} // namespace glimmerock
