#include "TokenReader.h"

#include <cctype>
#include <limits>

namespace cubrix {

namespace {
bool isSpace(int ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}
constexpr std::size_t LongestNumber = 24; // anything longer is out of range anyway
} // namespace

bool TokenReader::fail(const std::string& token)
{
    failed_ = true;
    badToken_ = token.empty() ? std::string(1, '?') : token;
    return false;
}

bool TokenReader::nextToken(std::string& token, std::size_t keep)
{
    token.clear();
    if (failed_)
        return false;
    std::streambuf* buf = in_.rdbuf();
    if (!buf) {
        failed_ = true;
        return false;
    }
    int ch = buf->sgetc();
    while (ch != std::char_traits<char>::eof() && isSpace(ch))
        ch = buf->snextc();
    if (ch == std::char_traits<char>::eof()) {
        failed_ = true;
        return false;
    }
    while (ch != std::char_traits<char>::eof() && !isSpace(ch)) {
        if (token.size() < keep)
            token.push_back(static_cast<char>(ch));
        ch = buf->snextc();
    }
    return true;
}

bool TokenReader::readInt(std::int32_t& value)
{
    std::string token;
    if (!nextToken(token, LongestNumber + 1))
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i >= token.size() || token.size() > LongestNumber)
        return fail(token);
    long long v = 0;
    for (; i < token.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(token[i]);
        if (!std::isdigit(ch))
            return fail(token);
        v = v * 10 + (ch - '0');
        if (v > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1)
            return fail(token);
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min())
        return fail(token);
    value = static_cast<std::int32_t>(v);
    return true;
}

bool TokenReader::readWord(std::string& word, std::size_t maxLength)
{
    return nextToken(word, maxLength);
}

} // namespace cubrix
