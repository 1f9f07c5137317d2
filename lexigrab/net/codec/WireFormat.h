#pragma once
// Field-level helpers of the wire format (the grammar is in Protocol.h): numbers,
// "|"-separated rows, word lists, letter counts, chat text.
// Depends on the C++ standard library and Protocol.h only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrab::net {

// Bounds on what one peer can make a server keep or pass on to the others.
inline constexpr std::size_t kMaxNameLength = 32;  // a player's name or skill
inline constexpr std::size_t kMaxChatLength = 400; // a chat line with its "name: " prefix

// Reads a decimal number the way C's atoi does: optional leading blanks, an optional
// sign, then the leading digits; 0 when there are none. Values beyond 32 bits are
// clamped instead of overflowing.
int32_t ParseNumber(std::string_view text);

// Splits a payload of fields each followed by "|" ("a|b|c|"); a last field without
// its "|" is kept too. At most maxFields fields are returned.
std::vector<std::string> SplitFields(std::string_view payload, std::size_t maxFields = 1u << 16);

// One row of a player list (game) or of the lobby lists.
struct PlayerRow {
    std::string name;
    std::string skill;
    std::string third; // team in the game's player list, version in the lobby lists
    std::string id;
    bool operator==(const PlayerRow&) const = default;
};

// "name|skill|third|id" and the row list where every row is followed by "|".
std::string EncodeRow(const PlayerRow& row);
std::string EncodeRows(const std::vector<PlayerRow>& rows);
// Rows in payload order; a trailing incomplete row is dropped.
std::vector<PlayerRow> DecodeRows(std::string_view payload);

// Words of a word-list message: the text before each space is one word.
std::vector<std::string> DecodeWordList(std::string_view payload);
std::string EncodeWordList(const std::vector<std::string>& words);

// The 26 letter counts of kLetterCounts, each followed by one space.
std::string EncodeCounts(const std::array<int, 26>& counts);
std::array<int, 26> DecodeCounts(std::string_view payload);

// Text that is safe to put in a payload: it is cut at the first "<", since that
// character would start a new message.
std::string CutAtMessageStart(std::string_view text);

// Text for one "|"-separated field (a name or a skill): cut at the first "<"
// like any payload, and without "|", which would split the field in two and
// shift every row after it.
std::string FieldText(std::string_view text);

// A name or skill as a server keeps it: control characters removed, blanks at
// either end trimmed, then cut to maxLength characters.
std::string CleanName(std::string_view text, std::size_t maxLength = kMaxNameLength);

} // namespace lexigrab::net
