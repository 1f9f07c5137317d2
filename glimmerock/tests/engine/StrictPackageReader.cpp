/*
 * Reads a package back and stops at the first departure from the format, with the reason in error.
 * ReadPackage checks the header, then for each directory entry unscrambles the stored bytes,
 * verifies their checksum, unpacks them if needed and verifies the result. The stored checksum
 * covers the unscrambled bytes, so that order is fixed. Packed entries go through an LZW decoder
 * that can also be called alone and can report where its dictionary was reset.
 */
#include "StrictPackageReader.h"

#include "engine/Package.h" // the seeds and the key-stream multiplier the writer chose

#include <algorithm>

using namespace glimmerock::engine;

namespace strict {

namespace {

// Valid entry numbers end at 4099. A 12-bit code reaches only 4095, so the last four can be added
// but not named by a code.
constexpr int kDictionary = 4100;

uint32_t Le32(const uint8_t* p)
{
    // The top byte is widened first, because shifting an int of 128 or more by 24 would run into
    // the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// For the bytes 1, 2, 3 the sum is (1^3) + (2^2) + (3^1) = 2 + 0 + 2 = 4. Only the low 16 bits are
// kept.
uint16_t Checksum(const std::vector<uint8_t>& b)
{
    uint32_t sum = 0;
    const size_t n = b.size();
    for (size_t i = 0; i < n; ++i) // XOR value n mod 256 at the first byte down to 1 at the last
        sum += b[i] ^ ((n - i) % 256);
    return static_cast<uint16_t>(sum);
}

// A dictionary string is a chain: ch is its last character, prefix the code of everything before
// it, and -1 ends the chain. first repeats the opening character so that Add need not walk back.
struct Node {
    bool assigned = false;
    uint8_t ch = 0;
    uint8_t first = 0;
    int prefix = -1;
};

class Decoder {
public:
    Decoder(const std::vector<uint8_t>& in, size_t size, std::vector<uint8_t>& out, std::string& error,
            std::vector<size_t>* resets)
        : in_(in), size_(size), out_(out), error_(error), resets_(resets), dict_(kDictionary)
    {}

    bool Run()
    {
        out_.clear();
        Roots();
        int code;
        // The first code must be a literal, since there is no previous string yet for it to
        // extend.
        if (!Read(code) || !Literal(code))
            return false;
        int prev = code;
        for (;;) {
            if (!Read(code))
                return false;
            if (code == 257)
                break;
            // Code 256 has two meanings. Below 12 bits it widens the codes that follow by one bit;
            // at 12 bits it empties the dictionary, and a literal must come next as at the start.
            if (code == 256) {
                if (width_ < 12) {
                    ++width_;
                    if (!Read(code))
                        return false;
                } else {
                    if (resets_)
                        resets_->push_back(out_.size());
                    // Old nodes stay marked as assigned, but lowering last_ puts them out of reach
                    // until Add overwrites them.
                    width_ = 9;
                    last_ = 257;
                    if (!Read(code) || !Literal(code))
                        return false;
                    prev = code;
                    // If this code is 256 or 257, Data rejects it, because those two entries are
                    // never assigned.
                    if (!Read(code))
                        return false;
                }
            }
            // Whatever follows a 256 is handled here as data, whatever it is.
            if (!Data(code, prev))
                return false;
            prev = code;
        }
        // Put already stops output that is too long, so this catches output that is too short.
        if (out_.size() != size_)
            return Fail("decoded " + std::to_string(out_.size()) + " bytes, the entry says " + std::to_string(size_));
        return true;
    }

private:
    void Roots()
    {
        for (int i = 0; i < 256; ++i)
            dict_[size_t(i)] = Node{true, uint8_t(i), uint8_t(i), -1};
        last_ = 257;
        width_ = 9;
    }

    bool Fail(const std::string& why)
    {
        error_ = why + " (at bit " + std::to_string(pos_) + ")";
        return false;
    }

    // Codes are packed from the lowest bit up. At bit 9 with width 9 the word starts at byte 1 and
    // is shifted by 1. Shift and width come to 19 bits at most, but four whole bytes must be
    // there, so the stream needs padding after its last code.
    bool Read(int& code)
    {
        const size_t byte = size_t(pos_ / 8);
        if (byte + 4 > in_.size())
            return Fail("a code's 32-bit word runs past the stored bytes");
        code = int((Le32(&in_[byte]) >> (pos_ % 8)) & ((1u << width_) - 1));
        pos_ += uint64_t(width_);
        return true;
    }

    bool Put(uint8_t b)
    {
        if (out_.size() >= size_)
            return Fail("more bytes than the unpacked size");
        out_.push_back(b);
        return true;
    }

    bool Literal(int code)
    {
        if (code > 255)
            return Fail("code " + std::to_string(code) + " where a literal byte belongs");
        return Put(uint8_t(code));
    }

    // The string of an assigned code, first character first.
    bool String(int code, std::vector<uint8_t>& s)
    {
        s.clear();
        // Each prefix is a smaller code than the entry itself, so the walk ends at a root. It
        // yields the last character first, hence the reverse.
        for (int c = code; c != -1; c = dict_[size_t(c)].prefix) {
            if (c < 0 || c >= kDictionary || !dict_[size_t(c)].assigned)
                return Fail("code " + std::to_string(code) + " names no string");
            s.push_back(dict_[size_t(c)].ch);
        }
        std::reverse(s.begin(), s.end());
        return true;
    }

    bool Add(uint8_t ch, int prev)
    {
        if (last_ + 1 >= kDictionary)
            return Fail("the dictionary overflows");
        ++last_;
        dict_[size_t(last_)] = Node{true, ch, dict_[size_t(prev)].first, prev};
        return true;
    }

    // Writes the code's string and adds the previous string plus its first character. A code one
    // past the last entry names the string being built now: after 'a' (97), code 258 writes "aa"
    // and becomes entry 258.
    bool Data(int code, int prev)
    {
        std::vector<uint8_t>& s = scratch_;
        if (code <= last_) {
            if (!String(code, s))
                return false;
            for (uint8_t b : s)
                if (!Put(b))
                    return false;
            return Add(s.front(), prev);
        }
        if (!String(prev, s))
            return false;
        for (uint8_t b : s)
            if (!Put(b))
                return false;
        if (!Put(s.front()) || !Add(s.front(), prev))
            return false;
        // Add has just raised last_, so the one code allowed here equals it. The bytes are already
        // in the output when a larger code fails.
        if (code != last_)
            return Fail("Error1: code " + std::to_string(code) + " is past the next entry " + std::to_string(last_));
        return true;
    }

    const std::vector<uint8_t>& in_;
    size_t size_;
    std::vector<uint8_t>& out_;
    std::string& error_;
    std::vector<size_t>* resets_;
    std::vector<Node> dict_;
    int last_ = 257;
    int width_ = 9;
    uint64_t pos_ = 0;
    std::vector<uint8_t> scratch_;
};

} // namespace

// out is cleared first, while resets is only appended to.
bool LzwDecode(const std::vector<uint8_t>& stored, size_t size, std::vector<uint8_t>& out, std::string& error,
               std::vector<size_t>* resets)
{
    return Decoder(stored, size, out, error, resets).Run();
}

bool ReadPackage(const std::vector<uint8_t>& file, uint16_t seed, std::vector<Entry>& entries, std::string& error)
{
    entries.clear();
    // The length test comes first, so the fixed header fields can be read. The size stored at byte
    // 12 must equal the whole file, which catches cut or extended files.
    if (file.size() < 16 || file[0] != 0x94 || file[1] != 0x80 || Le32(&file[12]) != file.size()) {
        error = "header";
        return false;
    }
    const int n = file[10];
    const bool scrambled = file[11] != 0;
    // Two entries end at 16 + 32 * 2 = 80.
    const size_t dirEnd = 16 + 32 * size_t(n);
    if (n < 1 || n > 128 || dirEnd > file.size()) {
        error = "entry count";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const uint8_t* d = &file[16 + 32 * size_t(i)];
        const uint32_t offset = Le32(d), storedSize = Le32(d + 4), unpacked = Le32(d + 8);
        Entry e;
        e.kind = d[16];
        e.method = d[17];
        // A name has 32 - 19 = 13 bytes of room in its entry. The sum is taken in 64 bits so that
        // a large offset cannot wrap round and pass, and data may not begin inside the directory.
        if (d[18] > 13 || storedSize == 0 || offset < dirEnd || uint64_t(offset) + storedSize > file.size()) {
            error = "directory entry " + std::to_string(i + 1);
            return false;
        }
        e.name.assign(reinterpret_cast<const char*>(d + 19), d[18]);
        std::vector<uint8_t> stored(file.begin() + offset, file.begin() + offset + storedSize);
        if (scrambled) {
            // The key stream restarts from the seed for each entry, so an entry can be read
            // without the ones before it.
            uint32_t state = seed;
            for (uint8_t& b : stored) {
                state *= package_format::ScrambleMultiplier;
                b ^= uint8_t((state & 0xFF) ^ ((state >> 8) & 0xFF));
            }
        }
        if (Checksum(stored) != Le16(d + 12)) {
            error = e.name + ": stored checksum";
            return false;
        }
        if (e.method == 0) {
            e.data = stored;
        } else if (e.method == 1) {
            if (!LzwDecode(stored, unpacked, e.data, error)) {
                error = e.name + ": " + error;
                return false;
            }
        } else {
            error = e.name + ": method " + std::to_string(e.method);
            return false;
        }
        // For method 0 this also requires the stored and unpacked sizes to agree.
        if (e.data.size() != unpacked || Checksum(e.data) != Le16(d + 14)) {
            error = e.name + ": unpacked checksum";
            return false;
        }
        // Only a fully checked entry is added; after a later failure the earlier ones remain in
        // the list.
        entries.push_back(std::move(e));
    }
    return true;
}

} // namespace strict
