/*
 * Keeps ten name and score pairs in a fixed array, where rank r sits at index r - 1. The
 * constructor and Insert both write through Set, which passes names through FixedName, so stored
 * names have the same number of characters. Rank finds the place for a score and Insert makes room
 * there. Rank stops at the first lower score, so entries that were Set out of order need
 * SortByScore before it is called.
 */
#include "quadrel/HighScoreTable.h"

#include <algorithm>
#include <charconv>

namespace quadrel {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 1 for a byte that does not
// start a well-formed sequence.
std::size_t SequenceLength(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 1;
    // C0 and C1 could only start overlong forms and F5 upward would pass U+10FFFF, so these leads
    // keep length 1, as stray continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // Must come before the loop, which would otherwise read past the end of a truncated sequence.
    if (i + length > s.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

HighScoreTable::HighScoreTable()
{
    for (int rank = 1; rank <= kEntries; ++rank)
        Set(rank, DefaultName(rank), DefaultScore(rank));
}

void HighScoreTable::Set(int rank, std::string_view name, std::int32_t score)
{
    if (rank < 1 || rank > kEntries)
        return;
    entries_[rank - 1] = Entry{FixedName(name), score};
}

int HighScoreTable::Rank(std::int32_t score) const
{
    // With the default scores, 9000 ties rank 2 and so gets rank 3, while 1000 beats nothing and
    // gets 0.
    for (int rank = 1; rank <= kEntries; ++rank) {
        if (entries_[rank - 1].score < score)
            return rank;
    }
    return 0;
}

void HighScoreTable::Insert(int rank, std::string_view name, std::int32_t score)
{
    if (rank < 1 || rank > kEntries)
        return;
    // Runs from the last place upward so that each entry is copied before it is overwritten. For
    // rank 10 nothing moves.
    for (int k = kEntries; k > rank; --k)
        entries_[k - 1] = entries_[k - 2];
    Set(rank, name, score);
}

void HighScoreTable::SortByScore()
{
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
}

std::string HighScoreTable::DefaultName(int rank)
{
    static const char* const names[kEntries] = {
        "Ada", "Bruno", "Cleo", "Dmitri", "Elena", "Farid", "Greta", "Hiro", "Ines", "Jonas",
    };
    return rank >= 1 && rank <= kEntries ? names[rank - 1] : "";
}

std::string HighScoreTable::FixedName(std::string_view name)
{
    std::string out;
    std::size_t i = 0;
    int characters = 0;
    while (i < name.size() && characters < kNameLength) {
        const std::size_t length = SequenceLength(name, i);
        out.append(name.substr(i, length));
        i += length;
        ++characters;
    }
    out.append(static_cast<std::size_t>(kNameLength - characters), ' ');
    return out;
}

std::int32_t HighScoreTable::ParseScore(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // from_chars takes a minus but no plus, so one plus is dropped. "+-5" keeps its plus and ends
    // up as 0.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" parses as 12 without an error, so the end position is checked too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return 0;
    return value;
}

std::string HighScoreTable::RankText(int rank)
{
    static const char* const suffixes[] = {"st", "nd", "rd"};
    const std::string suffix = rank >= 1 && rank <= 3 ? suffixes[rank - 1] : "th";
    return "You ranked " + std::to_string(rank) + suffix + "!";
}

} // namespace quadrel
