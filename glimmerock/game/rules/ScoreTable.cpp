/*
 * Keeps a table of ten scores and converts it to and from a fixed 400-byte image. A new score goes
 * through qualifies, then rankFor, then insert, since the last two do not check that it belongs in
 * the table. Ranks count from 1, array slots from 0.
 */
#include "ScoreTable.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace glimmerock {

namespace {

struct DefaultEntry {
    const char* name;
    std::int32_t score;
};

constexpr DefaultEntry kDefaults[ScoreTable::kEntries] = {
    {"Opaline Quarry", 50000}, {"Garnet Hollow", 25000}, {"Amber Fennick", 10000}, {"Jasper Millward", 5000},
    {"Topaz Rendell", 2500},   {"Beryl Ashcombe", 1500}, {"Onyx Pellow", 1000},    {"Agate Brimley", 750},
    {"Coral Winstead", 500},   {"Flint Marrow", 250},
};

// Bytes 1 to 35 of a record, which puts the score at byte 36. A name read from a file may fill
// them all, while insert stops at 32.
constexpr std::size_t kNameField = 35;

} // namespace

ScoreTable::ScoreTable()
{
    resetToDefaults();
}

ScoreTable ScoreTable::defaults()
{
    return ScoreTable();
}

void ScoreTable::resetToDefaults()
{
    for (int i = 0; i < kEntries; ++i)
        entries_[i] = ScoreEntry{kDefaults[i].name, kDefaults[i].score};
}

const ScoreEntry& ScoreTable::entry(int rank) const
{
    assert(rank >= 1 && rank <= kEntries);
    return entries_[rank - 1];
}

bool ScoreTable::qualifies(std::int32_t score) const
{
    return score > entries_[kEntries - 1].score;
}

int ScoreTable::rankFor(std::int32_t score) const
{
    // Stays 1 when no pair brackets the score. A tie goes below: with the default table, 1000
    // falls between entry 7 (1000) and entry 8 (750) and takes rank 8.
    int rank = 1;
    for (int k = 1; k <= kEntries - 1; ++k)
        if (entry(k).score >= score && entry(k + 1).score < score)
            rank = k + 1;
    return rank;
}

void ScoreTable::insert(int rank, const std::string& name, std::int32_t score)
{
    assert(rank >= 1 && rank <= kEntries);
    // Runs from the bottom up so that each entry is copied before it is overwritten.
    for (int k = kEntries - 1; k >= rank; --k)
        entries_[k] = entries_[k - 1];
    entries_[rank - 1] = ScoreEntry{name.substr(0, kMaxStoredName), score};
}

ScoreTable::FileImage ScoreTable::toBytes() const
{
    FileImage image{};
    for (int i = 0; i < kEntries; ++i) {
        std::uint8_t* rec = image.data() + i * kRecordSize;
        const std::string& name = entries_[i].name;
        const std::size_t len = std::min(name.size(), kNameField);
        rec[0] = static_cast<std::uint8_t>(len);
        std::memcpy(rec + 1, name.data(), len);
        const auto s = static_cast<std::uint32_t>(entries_[i].score);
        for (int b = 0; b < 4; ++b)
            rec[36 + b] = static_cast<std::uint8_t>(s >> (8 * b));
    }
    return image;
}

void ScoreTable::readBytes(const std::uint8_t* data, std::size_t size)
{
    // Starting from the current table keeps what a short file lacks: 60 bytes replace entry 1 and
    // the length and first 19 name bytes of entry 2, whose score stays.
    FileImage image = toBytes();
    if (data != nullptr && size > 0)
        std::memcpy(image.data(), data, std::min(size, kFileSize));
    for (int i = 0; i < kEntries; ++i) {
        const std::uint8_t* rec = image.data() + i * kRecordSize;
        // A damaged length byte cannot reach past the name field.
        const std::size_t len = std::min<std::size_t>(rec[0], kNameField);
        std::uint32_t s = 0;
        for (int b = 0; b < 4; ++b)
            s |= static_cast<std::uint32_t>(rec[36 + b]) << (8 * b);
        entries_[i].name.assign(reinterpret_cast<const char*>(rec + 1), len);
        entries_[i].score = static_cast<std::int32_t>(s);
    }
}

} // namespace glimmerock
