#include "cubrix/HighScoreTable.h"

namespace cubrix {

HighScoreTable::HighScoreTable()
{
    int score = 11000;
    for (HighScoreEntry& e : entries) {
        e.name = "Vemokrat!";
        e.score = score;
        score -= 1000;
    }
}

HighScoreTable HighScoreTable::defaults()
{
    return HighScoreTable();
}

int HighScoreTable::rankFor(int score) const
{
    for (int i = 0; i < Size; ++i)
        if (entries[static_cast<std::size_t>(i)].score < score)
            return i;
    return -1;
}

std::string HighScoreTable::fitName(const std::string& name, std::size_t maxBytes)
{
    if (name.size() <= maxBytes)
        return name;
    std::size_t cut = maxBytes;
    // Step back over continuation bytes so a multi-byte character is not split.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

void HighScoreTable::insert(int rank, const std::string& name, int score)
{
    if (rank < 0 || rank >= Size)
        return;
    for (int i = Size - 1; i > rank; --i)
        entries[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i - 1)];
    HighScoreEntry& e = entries[static_cast<std::size_t>(rank)];
    e.name = name.empty() ? std::string("NoNameEntered") : fitName(name);
    e.score = score;
}

} // namespace cubrix
