/*
 * Converts between typed values and the text payloads of messages. The functions share no state,
 * and malformed input gives zeros, fewer items or shorter text instead of an error. List encoders
 * put the separator after each item, and the decoders also accept a last item without it. The
 * encoders escape nothing, so a "|" inside a name would shift the rows; FieldText is what strips
 * it.
 */
#include "WireFormat.h"

#include "Protocol.h"

#include <algorithm>
#include <limits>

namespace lexigrab::net {

int32_t ParseNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // One past the largest int32_t, because the magnitude of -2147483648 must survive until the
    // sign is applied. A positive number that reaches it is returned as 2147483647.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps value * 10 far inside 64 bits, however long the run of
        // digits is.
        if (value > limit)
            value = limit;
    }
    if (negative)
        return int32_t(-value);
    return value >= limit ? std::numeric_limits<int32_t>::max() : int32_t(value);
}

std::vector<std::string> SplitFields(std::string_view payload, std::size_t maxFields)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Empty fields keep their place: "a||b|" gives "a", "" and "b". The final bar starts no
    // further field.
    while (start < payload.size() && fields.size() < maxFields) {
        std::size_t bar = payload.find('|', start);
        if (bar == std::string_view::npos) {
            fields.emplace_back(payload.substr(start));
            break;
        }
        fields.emplace_back(payload.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}

std::string EncodeRow(const PlayerRow& row)
{
    return row.name + "|" + row.skill + "|" + row.third + "|" + row.id;
}

std::string EncodeRows(const std::vector<PlayerRow>& rows)
{
    std::string out;
    for (const auto& r : rows) {
        out += EncodeRow(r);
        out += '|';
    }
    return out;
}

std::vector<PlayerRow> DecodeRows(std::string_view payload)
{
    auto f = SplitFields(payload);
    std::vector<PlayerRow> rows;
    // The default field cap of 65536 is a multiple of 4, so reaching it ends the list between
    // rows, after 16384 of them.
    for (std::size_t i = 0; i + 4 <= f.size(); i += 4)
        rows.push_back({f[i], f[i + 1], f[i + 2], f[i + 3]});
    return rows;
}

std::vector<std::string> DecodeWordList(std::string_view payload)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < payload.size()) {
        std::size_t sp = payload.find(' ', start);
        if (sp == std::string_view::npos) {
            words.emplace_back(payload.substr(start));
            break;
        }
        words.emplace_back(payload.substr(start, sp - start));
        start = sp + 1;
    }
    return words;
}

std::string EncodeWordList(const std::vector<std::string>& words)
{
    std::string out;
    for (const auto& w : words) {
        out += w;
        out += ' ';
    }
    return out;
}

std::string EncodeCounts(const std::array<int, 26>& counts)
{
    std::string out;
    for (int c : counts) {
        out += std::to_string(c);
        out += ' ';
    }
    return out;
}

std::array<int, 26> DecodeCounts(std::string_view payload)
{
    // Read a number, drop through the next space, repeat.
    std::array<int, 26> counts{};
    std::size_t pos = 0;
    for (int i = 0; i < 26; ++i) {
        counts[i] = ParseNumber(payload.substr(pos));
        std::size_t sp = payload.find(' ', pos);
        // Once the spaces run out, pos stays at the end and the remaining counts read as 0: "3 1"
        // gives 3, 1 and 24 zeros.
        pos = sp == std::string_view::npos ? payload.size() : sp + 1;
    }
    return counts;
}

std::string CutAtMessageStart(std::string_view text)
{
    return std::string(text.substr(0, text.find(protocol::kMessageStart)));
}

std::string FieldText(std::string_view text)
{
    std::string out = CutAtMessageStart(text);
    out.erase(std::remove(out.begin(), out.end(), '|'), out.end());
    return out;
}

std::string CleanName(std::string_view text, std::size_t maxLength)
{
    std::string out;
    // Compared as unsigned, since bytes from 0x80 up (UTF-8 text) may be negative as plain char
    // and would be removed.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out.push_back(c);
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    if (out.size() > maxLength) {
        out.resize(maxLength);
        // The cut can expose a blank: "ab cd" cut to 3 is "ab ", which becomes "ab".
        out.erase(out.find_last_not_of(' ') + 1);
    }
    return out;
}

} // namespace lexigrab::net
