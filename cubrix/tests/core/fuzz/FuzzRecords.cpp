// Record files: the high-score table and the single-integer records, read from
// arbitrary bytes and written back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cubrix/RecordFiles.h"

// Whatever the bytes held, the table read from them must keep its name limit and survive being
// written and read again. A trap ends the process, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cubrix::HighScoreTable table;
    std::istringstream in(bytes);
    cubrix::records::readHighScores(in, table);
    for (const auto& e : table.entries)
        if (e.name.size() > cubrix::HighScoreTable::MaxNameBytes)
            __builtin_trap();
    const std::string written = cubrix::records::highScoreBytes(table);
    cubrix::HighScoreTable again;
    std::istringstream back(written);
    cubrix::records::readHighScores(back, again);
    if (!(again == table))
        __builtin_trap();
    // The size test guards data[0], as an empty input has no first byte. Scores run from 0 to
    // 255000, and a negative rank skips the insert.
    const int rank = table.rankFor(size > 4 ? static_cast<int>(data[0]) * 1000 : 0);
    if (rank >= 0)
        table.insert(rank, bytes.substr(0, 64), 1);

    std::istringstream one(bytes);
    std::int32_t value = 0;
    cubrix::records::readInt32(one, value);
    return 0;
}
