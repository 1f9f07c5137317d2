// Stored high-score values come from the player's settings file, which anyone
// can edit: names and scores must load into a sound table whatever they hold.
// The input is split at newlines into "Name1", "Score1", "Name2", ... values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "quadrel/HighScoreTable.h"

using quadrel::HighScoreTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> values;
    std::size_t start = 0;
    while (start <= input.size() && values.size() < 2 * HighScoreTable::kEntries) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        values.push_back(input.substr(start, end - start));
        start = end + 1;
    }

    HighScoreTable table;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        const int rank = static_cast<int>(i / 2) + 1;
        const std::int32_t score = HighScoreTable::ParseScore(values[i + 1]);
        if (score != 0 && HighScoreTable::ParseScore(std::to_string(score)) != score)
            std::abort();
        table.Set(rank, values[i], score);
        const std::string& name = table.At(rank).name;
        if (name.size() < static_cast<std::size_t>(HighScoreTable::kNameLength) ||
            HighScoreTable::FixedName(name) != name)
            std::abort();
    }
    const std::int32_t probe = values.empty() ? 0 : HighScoreTable::ParseScore(values.back());
    const int rank = table.Rank(probe);
    if (rank < 0 || rank > HighScoreTable::kEntries)
        std::abort();
    if (rank > 0) {
        table.Insert(rank, "Somebody", probe);
        if (table.At(rank).score != probe)
            std::abort();
    }
    return 0;
}
