#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace cubrix {

// Whitespace-separated tokens from a text stream, read the way a formatted
// stream reads them: once a read fails (end of input, or a token that is not a
// decimal integer with an optional sign, or one out of the 32-bit range) every
// later read fails too.
class TokenReader {
public:
    explicit TokenReader(std::istream& in) : in_(in) {}

    bool good() const { return !failed_; }
    // After a failed read: true when the input had ended, false when a token
    // was there but was not a number (badToken holds its start).
    bool endedInput() const { return failed_ && badToken_.empty(); }
    const std::string& badToken() const { return badToken_; }
    bool readInt(std::int32_t& value);
    // A whitespace-free word, cut to maxLength characters (the rest is consumed).
    bool readWord(std::string& word, std::size_t maxLength);

private:
    bool nextToken(std::string& token, std::size_t keep);

    bool fail(const std::string& token);

    std::istream& in_;
    bool failed_ = false;
    std::string badToken_;
};

} // namespace cubrix
