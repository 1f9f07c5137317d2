#include "engine/PackageWriter.h"

#include "engine/Runtime.h"

#include <cstring>
#include <cstdlib>

namespace glimmerock::engine {

using namespace package_format;

namespace {

class BitWriter {
public:
    void Put(uint32_t code, int width)
    {
        acc_ |= uint64_t(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_ & 0xFF));
            acc_ >>= 8;
            bits_ -= 8;
        }
    }
    std::vector<uint8_t> Finish()
    {
        if (bits_ > 0)
            out_.push_back(static_cast<uint8_t>(acc_ & 0xFF));
        bits_ = 0;
        acc_ = 0;
        return std::move(out_);
    }
    std::vector<uint8_t>& Bytes() { return out_; }

private:
    std::vector<uint8_t> out_;
    uint64_t acc_ = 0;
    int bits_ = 0;
};

// The encoder's dictionary: the code of (a code's string + one byte), in an
// open-addressed table that never holds more than 3838 strings.
class StringTable {
public:
    StringTable() : keys_(kSlots, 0), codes_(kSlots, 0) {}

    // The code of `prefix` followed by `ch`, 0 when there is none.
    int Find(int prefix, uint8_t ch) const
    {
        const uint32_t key = Key(prefix, ch);
        for (uint32_t i = Hash(key);; i = (i + 1) & (kSlots - 1)) {
            if (keys_[i] == key)
                return codes_[i];
            if (keys_[i] == 0)
                return 0;
        }
    }
    void Add(int prefix, uint8_t ch, int code)
    {
        const uint32_t key = Key(prefix, ch);
        uint32_t i = Hash(key);
        while (keys_[i] != 0)
            i = (i + 1) & (kSlots - 1);
        keys_[i] = key;
        codes_[i] = static_cast<uint16_t>(code);
        used_.push_back(i);
    }
    void Clear()
    {
        for (uint32_t i : used_)
            keys_[i] = 0;
        used_.clear();
    }

private:
    static constexpr uint32_t kSlots = 8192; // a power of two, at least twice the strings
    static uint32_t Key(int prefix, uint8_t ch) { return (uint32_t(prefix) << 8 | ch) + 1; }
    static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 19; }

    std::vector<uint32_t> keys_; // 0: empty
    std::vector<uint16_t> codes_;
    std::vector<uint32_t> used_;
};

void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x)
{
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int k = 0; k < 4; ++k)
        v[at + k] = static_cast<uint8_t>(x >> (8 * k));
}

} // namespace

// The stream keeps to what a reader of the format needs and nothing more:
// - the first code, and the first code after a reset, is a literal byte;
// - code 256 raises the width by one bit, and is always followed by a data
//   code (never by another 256 or by 257): the width is raised as soon as the
//   dictionary holds a code the current width cannot carry, so one step is
//   always enough;
// - at 12 bits, code 256 resets the dictionary before it would pass code 4095;
//   the literal after it is always followed by a data code, so a reset never
//   comes with only one byte left (the last string is written anew instead);
// - the stream ends with 257 and three zero bytes, so a reader that takes
//   each code from a 32-bit word never reads past the stored bytes.
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& data)
{
    if (data.empty())
        return {};
    BitWriter bw;
    StringTable strings;
    int width = LzwMinWidth;
    int last = LzwEndCode; // the last code the encoder has assigned
    auto emit = [&](int code) {
        // The reader's dictionary is one entry behind ours, so `last` bounds
        // every code it can be sent; widen before it needs the bit.
        if (last >= (1 << width)) {
            bw.Put(LzwGrowCode, width);
            ++width;
        }
        bw.Put(static_cast<uint32_t>(code), width);
    };
    auto reset = [&] {
        bw.Put(LzwGrowCode, width); // width is 12 here: a reset
        width = LzwMinWidth;
        last = LzwEndCode;
        strings.Clear();
    };

    size_t start = 0; // where the string of `cur` begins
    int cur = data[0];
    size_t i = 1;
    while (i < data.size()) {
        const uint8_t ch = data[i];
        if (const int next = strings.Find(cur, ch); next != 0) {
            cur = next;
            ++i;
            continue;
        }
        if (last == LzwMaxCode && i + 1 == data.size()) {
            // A reset now would leave one byte to follow its literal: reset
            // before `cur` instead and write its string again after it.
            reset();
            i = start;
            cur = data[i++];
            continue;
        }
        emit(cur);
        if (last < LzwMaxCode) {
            ++last;
            strings.Add(cur, ch, last);
        } else {
            reset();
        }
        start = i;
        cur = ch;
        ++i;
    }
    emit(cur);
    bw.Put(LzwEndCode, width);
    std::vector<uint8_t> out = bw.Finish();
    out.insert(out.end(), 3, 0);
    return out;
}

std::vector<uint8_t> SampleEncode(const std::vector<uint8_t>& data, int bits, bool withHeader)
{
    BitWriter bw;
    size_t header = 0;
    if (withHeader && !data.empty() && data[0] == 'R') {
        for (size_t i = 0; i + 4 <= data.size(); ++i) {
            if (std::memcmp(data.data() + i, "data", 4) == 0) {
                header = std::min(data.size(), i + 8);
                break;
            }
        }
    }
    const int codes = 1 << bits;
    std::vector<int> table(codes);
    for (int c = 0; c < codes; ++c)
        table[c] = SampleDelta(bits, c);
    long acc = 0;
    for (size_t k = header; k + 1 < data.size(); k += 2) {
        const int16_t target = static_cast<int16_t>(data[k] | (data[k + 1] << 8));
        int best = 0;
        long bestErr = -1;
        for (int c = 0; c < codes; ++c) {
            const long v = acc + table[c];
            // Stay within the 16-bit range so the decoded value does not wrap.
            if (v < -32768 || v > 32767)
                continue;
            const long err = std::labs(v - target);
            if (bestErr < 0 || err < bestErr) {
                bestErr = err;
                best = c;
            }
        }
        if (bestErr < 0)
            best = (acc > 0) ? 0 : codes - 1;
        acc += table[best];
        bw.Put(static_cast<uint32_t>(best), bits);
    }
    std::vector<uint8_t> packed = bw.Finish();
    std::vector<uint8_t> out(data.begin(), data.begin() + static_cast<long>(header));
    out.insert(out.end(), packed.begin(), packed.end());
    if (out.empty())
        out.push_back(0);
    return out;
}

uint8_t KindForFileName(const std::string& fileName)
{
    const std::string up = UpperAscii(fileName);
    auto ends = [&](const char* ext) {
        const size_t n = std::strlen(ext);
        return up.size() >= n && up.compare(up.size() - n, n, ext) == 0;
    };
    if (ends(".BMP"))
        return KindBmp;
    if (ends(".JPG") || ends(".JPEG"))
        return KindJpeg;
    if (ends(".LAY"))
        return KindLayer;
    return KindNone;
}

bool BuildPackage(const std::vector<PackageInput>& inputs, bool scrambled, uint16_t seed,
                  std::vector<uint8_t>& fileBytes, std::string& error)
{
    if (inputs.empty() || inputs.size() > size_t(MaxEntries)) {
        error = "a package holds 1 to 128 entries";
        return false;
    }
    std::vector<std::vector<uint8_t>> stored;
    for (const auto& in : inputs) {
        if (in.name.size() > MaxNameLength) {
            error = "entry name longer than 13 characters: " + in.name;
            return false;
        }
        if (in.data.empty()) {
            error = "empty entry: " + in.name;
            return false;
        }
        switch (in.method) {
        case MethodStored: stored.push_back(in.data); break;
        case MethodLzw: stored.push_back(LzwEncode(in.data)); break;
        case MethodSamples4:
        case MethodSamples6:
        case MethodSamples8: stored.push_back(SampleEncode(in.data, in.method - 20, false)); break;
        case MethodWave4:
        case MethodWave6:
        case MethodWave8: stored.push_back(SampleEncode(in.data, in.method - 30, true)); break;
        default: error = "unknown method " + std::to_string(in.method); return false;
        }
    }
    const size_t dirEnd = HeaderSize + DirEntrySize * inputs.size();
    size_t total = dirEnd;
    for (const auto& s : stored)
        total += s.size();
    if (total > 0xFFFFFFFFull) {
        error = "package larger than 4 GB";
        return false;
    }
    fileBytes.assign(total, 0);
    fileBytes[0] = Signature0;
    fileBytes[1] = Signature1;
    fileBytes[10] = static_cast<uint8_t>(inputs.size());
    fileBytes[11] = scrambled ? 1 : 0;
    Put32(fileBytes, 12, static_cast<uint32_t>(total));
    size_t offset = dirEnd;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const auto& in = inputs[i];
        std::vector<uint8_t>& s = stored[i];
        const size_t e = HeaderSize + DirEntrySize * i;
        Put32(fileBytes, e, static_cast<uint32_t>(offset));
        Put32(fileBytes, e + 4, static_cast<uint32_t>(s.size()));
        Put32(fileBytes, e + 8, static_cast<uint32_t>(in.data.size()));
        Put16(fileBytes, e + 12, PackageChecksum(s.data(), s.size()));
        Put16(fileBytes, e + 14, PackageChecksum(in.data.data(), in.data.size()));
        fileBytes[e + 16] = in.kind;
        fileBytes[e + 17] = in.method;
        fileBytes[e + 18] = static_cast<uint8_t>(in.name.size());
        std::memcpy(fileBytes.data() + e + 19, in.name.data(), in.name.size());
        if (scrambled)
            ScrambleBytes(s.data(), s.size(), seed);
        std::memcpy(fileBytes.data() + offset, s.data(), s.size());
        offset += s.size();
    }
    return true;
}

} // namespace glimmerock::engine
