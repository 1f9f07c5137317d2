/*
 * Opens a resource package, looks up its entries and turns stored entries back into usable bytes.
 * Opening checks the header and copies the directory into the Reader held in PackageState, reached
 * through State(); no entry data is loaded at that point. A read goes back to the file on disk,
 * undoes the scrambling, compares the stored checksum and passes the bytes to the decoder for the
 * entry's method, which fills a buffer already sized to the unpacked length. Lookups and reads
 * find nothing until a package is open, and opening another drops the first. The checksum,
 * scrambling and delta functions keep no state, so PackageWriter.cpp builds files with the same
 * ones.
 */
#include "engine/EngineParts.h"
#include "engine/Package.h"

#include "engine/Runtime.h"

#include <endian.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace glimmerock::engine {

using namespace package_format;

namespace {

struct LzwNode {
    uint8_t ch;
    uint8_t first;
    int16_t prefix;
};

// ClosePackage resets this by assigning a fresh Reader, so a new field needs a default that suits
// a closed package.
struct Reader {
    bool open = false;
    std::string name;
    // TryReadEntry reopens the file at this path for each entry, so the file must stay in place
    // while the package is open.
    std::string path;
    // Copied from the header; any non-zero value means entry data is scrambled.
    uint8_t scrambled = 0;
    // Not found in the file: the caller of OpenPackage or OpenPackageFile supplies it.
    uint16_t seed = 0;
    std::vector<PackageEntry> entries;
};

} // namespace

// The open package and the LZW dictionary of the reader.
struct PackageState {
    Reader reader;
    std::unique_ptr<LzwNode[]> dict;
    std::unique_ptr<uint16_t[]> dictLen;
    // Kept outside Reader so that closing or opening a package does not reset the limit.
    size_t maxUnpacked = DefaultMaxUnpackedSize;
};

std::shared_ptr<PackageState> MakePackageState()
{
    // The shared_ptr records its deleter here, where PackageState is complete, so holders
    // elsewhere need only the forward declaration in the header.
    return std::make_shared<PackageState>();
}

namespace {

PackageState& State()
{
    PackageState* s = Parts().content.package;
    // The dereference below relies on NoEngine not returning.
    if (!s)
        NoEngine("package reader");
    return *s;
}

// Messages of the package reader, stored in code page 866.
const char* const kMsgReadError =
    "\x8e\xe8\xa8\xa1\xaa\xa0\x20\xe7\xe2\xa5\xad\xa8\xef\x20\xe4\xa0\xa9\xab\xa0\x20\xa4\xa0\xad\xad\xeb\xe5\x3a\x20";
const char* const kMsgBadRecord = "\x8d\xa5\xa2\xa5\xe0\xad\xeb\xa9\x20\xaa\xae\xa4\x20\xa8\xab\xa8\x20\xaf\xae\xa2\xe0"
                                  "\xa5\xa6\xa4\xa5\xad\xa0\x20\xa7\xa0\xaf\xa8\xe1\xec\x20";
const char* const kMsgDataError =
    "\x8e\xe8\xa8\xa1\xaa\xa0\x20\xa2\x20\xe4\xa0\xa9\xab\xa5\x20\xa4\xa0\xad\xad\xeb\xe5\x3a\x20";
const char* const kMsgUnpackError =
    "\x8e\xe8\xa8\xa1\xaa\xa0\x20\xe0\xa0\xe1\xaf\xa0\xaa\xae\xa2\xaa\xa8\x20\xa7\xa0\xaf\xa8\xe1\xa8\x20";

uint32_t Le32(const uint8_t* p)
{
    // The top byte is widened to unsigned first, because a value of 0x80 or more shifted by 24
    // would reach the sign bit of an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void EnsureDictionary()
{
    if (!State().dict) {
        State().dict.reset(new LzwNode[LzwDictionarySize]);
        State().dictLen.reset(new uint16_t[LzwDictionarySize]);
    }
}

// Reads `width` bits least significant first at bit position pos; bits past
// the end of the input read as 0.
inline uint32_t ReadBits(const uint8_t* in, size_t inSize, uint64_t pos, int width)
{
    // Bit 10 with width 6, for example, loads from byte 1, shifts right by 2 and keeps 6 bits. The
    // 32-bit word suffices because widths here are at most 8, and 7 + 8 bits fit in it.
    const size_t byte = static_cast<size_t>(pos >> 3);
    uint32_t word;
    if (byte + 4 <= inSize) {
        word = Le32(in + byte);
    } else {
        word = 0;
        for (size_t k = 0; k < 4 && byte + k < inSize; ++k)
            word |= uint32_t(in[byte + k]) << (8 * k);
    }
    return (word >> (pos & 7)) & ((1u << width) - 1);
}

} // namespace

uint16_t PackageChecksum(const uint8_t* data, size_t n)
{
    // The distance from the end is mixed into each byte, so order counts: bytes 1, 2 give (1^2) +
    // (2^1) = 6, while 2, 1 give (2^2) + (1^1) = 0.
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += data[i] ^ static_cast<uint8_t>((n - i) & 0xFF);
    return static_cast<uint16_t>(sum);
}

void ScrambleBytes(uint8_t* data, size_t n, uint16_t seed)
{
    // The key byte depends on how many bytes came before it, so an entry must be processed whole
    // from its first byte; starting in the middle would give a different stream.
    uint32_t state = seed;
    for (size_t i = 0; i < n; ++i) {
        state *= ScrambleMultiplier;
        data[i] ^= static_cast<uint8_t>((state & 0xFF) ^ ((state >> 8) & 0xFF));
    }
}

size_t LzwDecode(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out)
{
    EnsureDictionary();
    // Every string in the dictionary has been written out before, whole:
    // a code's entry is where its string first appears in the output and
    // how long it is, and writing the code out is a copy from there. A new
    // entry is the previous code's string plus the next byte written, so it
    // starts where that string was written.
    uint32_t at[LzwDictionarySize];
    // 16 bits are enough: code 258 is at most 2 bytes long and each later code at most one byte
    // longer, which makes 3843 for code 4099.
    uint16_t length[LzwDictionarySize];
    const size_t outSize = out.size();
    uint8_t* const o = out.data();
    size_t written = 0;

    // Codes come least significant bit first; bits past the end read as 0.
    uint64_t bits = 0;
    int bitCount = 0;
    size_t next = 0;
    int width = LzwMinWidth;
    auto readCode = [&]() -> int {
        if (bitCount < width) {
            if (next + 8 <= inSize) {
                uint64_t word;
                std::memcpy(&word, in + next, 8);
                word = le64toh(word);
                bits |= word << bitCount;
                // Advances only by the whole bytes that fit. With 5 bits held, 58 >> 3 = 7 bytes
                // are taken and the count becomes 5 | 56 = 61. Bits of the eighth byte already in
                // the buffer lie above the count and are ORed in again, with the same values, by
                // the next refill.
                next += size_t(63 - bitCount) >> 3;
                bitCount |= 56;
            } else {
                while (bitCount <= 56 && next < inSize) {
                    bits |= uint64_t(in[next++]) << bitCount;
                    bitCount += 8;
                }
            }
            if (bitCount <= 0)
                return -1;
        }
        const int c = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        // A final code cut short by the end of input is still returned, padded with zeros: 5 bits
        // left at width 9 give one code, the count stops at 0, and the next call returns -1.
        bitCount = std::max(bitCount - width, 0);
        return c;
    };
    // Writes the string at `from` of length n (or what fits) at the end of
    // the output; `from` may be the last n - 1 bytes written (the string
    // then repeats its own first byte).
    auto copy = [&](size_t from, size_t n) {
        n = std::min(n, outSize - written);
        uint8_t* d = o + written;
        const uint8_t* s = o + from;
        // True when source and destination do not overlap; memcpy may be used only then.
        if (written - from >= n) {
            // Short strings are the rule: two overlapping word copies
            // instead of a call, writing exactly n bytes.
            if (n >= 8 && n <= 16) {
                // For n = 11 this writes bytes 0 to 7 and then 3 to 10; the overlap gets the same
                // values twice.
                std::memcpy(d, s, 8);
                std::memcpy(d + n - 8, s + n - 8, 8);
            } else if (n >= 4 && n < 8) {
                std::memcpy(d, s, 4);
                std::memcpy(d + n - 4, s + n - 4, 4);
            } else if (n > 0 && n < 4) {
                d[0] = s[0];
                d[n / 2] = s[n / 2];
                d[n - 1] = s[n - 1];
            } else {
                std::memcpy(d, s, n);
            }
        } else {
            // Must run forwards one byte at a time. With "ab" at 4, written = 6 and n = 3, the
            // third step reads the byte the first step wrote, giving "aba".
            for (size_t k = 0; k < n; ++k)
                d[k] = s[k];
        }
        written += n;
    };
    auto literal = [&](int code) -> int {
        const int b = code & 0xFF;
        if (written < outSize)
            o[written++] = static_cast<uint8_t>(b);
        return b;
    };

    // The last code defined so far. Starting at 257 makes 258 the first code added.
    int last = LzwEndCode;
    int code = readCode();
    if (code < 0)
        return 0;
    // The first code has no string before it, so it adds no dictionary entry; the same holds for
    // the first code after a reset.
    int prev = literal(code);
    size_t prevAt = 0, prevLength = 1; // where prev's string was written
    code = readCode();
    // The check on written also covers the single-byte write below, which has no check of its own.
    while (code >= 0 && written < outSize) {
        if (code == LzwEndCode)
            break;
        if (code == LzwGrowCode) {
            if (width < LzwMaxWidth) {
                ++width;
            } else {
                // At 12 bits the code means a reset. Moving last back to 257 is enough to forget
                // the dictionary, since older entries above it are not looked up until they are
                // overwritten.
                width = LzwMinWidth;
                last = LzwEndCode;
                code = readCode();
                if (code < 0)
                    break;
                prevAt = written;
                prevLength = 1;
                prev = literal(code);
            }
            code = readCode();
            continue;
        }
        const size_t start = written;
        size_t codeLength;
        // Codes 256 and 257 were handled above, so a code from 258 up to last has had its position
        // and length filled in since the start or the last reset.
        if (code <= last) {
            if (code < 256) {
                o[written++] = static_cast<uint8_t>(code);
                codeLength = 1;
            } else {
                codeLength = length[code];
                copy(at[code], codeLength);
            }
        } else {
            // The string of a code not yet defined: prev's string and its
            // own first byte.
            copy(prevAt, prevLength + 1);
            codeLength = prevLength + 1;
        }
        // Done after the write, because the new entry's last byte is the first byte just written.
        // Codes 97, 98 write "ab", and the second one defines 258 as position 0, length 2.
        if (last + 1 < LzwDictionarySize) {
            const int added = last + 1;
            at[added] = static_cast<uint32_t>(prevAt);
            length[added] = static_cast<uint16_t>(prevLength + 1);
            last = added;
            // Only the very next code can be used before it is defined. A higher one, say 305 when
            // 301 is being added, is reported and treated as 301.
            if (code > added) {
                std::fputs("Error1 \n", stdout);
                code = added;
            }
        } else if (code > last) {
            std::fputs("Error1 \n", stdout);
            code = prev;
            codeLength = prevLength;
        }
        prev = code;
        prevAt = start;
        prevLength = codeLength;
        code = readCode();
    }
    return written;
}

// Maps a code to a signed step on a cubic curve, fine near the middle and coarse at the ends. With
// 4 bits, code 8 gives 0, code 9 gives 4 + 100 = 104 and code 15 gives 1372 + 700 = 2072.
// SampleEncode picks codes from the same values, so changing a constant alters how existing
// packages decode.
int SampleDelta(int bits, int code)
{
    int lo, d, s;
    switch (bits) {
    case 4:
        lo = -8;
        d = 1;
        s = 100;
        break;
    case 6:
        lo = -32;
        d = 12;
        s = 30;
        break;
    case 8:
        lo = -128;
        d = 300;
        s = 10;
        break;
    default: return 0;
    }
    const int i = lo + code;
    return (4 * i * i * i) / d + s * i;
}

bool SampleDecode(const uint8_t* in, size_t inSize, int bits, bool withHeader, std::vector<uint8_t>& out)
{
    if (bits != 4 && bits != 6 && bits != 8)
        return false;
    int table[256];
    for (int c = 0; c < (1 << bits); ++c)
        table[c] = SampleDelta(bits, c);
    size_t header = 0;
    if (withHeader && inSize > 0 && in[0] == 'R') {
        for (size_t i = 0; i + 4 <= inSize; ++i) {
            if (std::memcmp(in + i, "data", 4) == 0) {
                // The 8 covers the tag and the four length bytes after it: a tag at 36 gives a
                // 44-byte header. Without a tag the header stays 0 and the data is decoded as
                // samples from its first byte.
                header = std::min(inSize, i + 8);
                break;
            }
        }
        header = std::min(header, out.size());
        if (header > 0)
            std::memcpy(out.data(), in, header);
    }
    // An odd last byte of out is left as the caller set it.
    const size_t samples = (out.size() - header) / 2;
    const uint8_t* src = in + header;
    const size_t srcSize = inSize - header;
    uint8_t* o = out.data() + header;
    // Only the low 16 bits of the running sum are ever written, so it is kept
    // unsigned: a long climb wraps instead of overflowing.
    uint32_t acc = 0;
    uint64_t pos = 0;
    for (size_t k = 0; k < samples; ++k) {
        const uint32_t c = ReadBits(src, srcSize, pos, bits);
        pos += bits;
        // A negative delta converts to its value modulo 2^32, so adding it still leaves the right
        // low 16 bits.
        acc += static_cast<uint32_t>(table[c]);
        o[2 * k] = static_cast<uint8_t>(acc & 0xFF);
        o[2 * k + 1] = static_cast<uint8_t>((acc >> 8) & 0xFF);
    }
    return true;
}

void InitPackageReader()
{
    EnsureDictionary();
}

void SetMaxUnpackedSize(size_t bytes)
{
    State().maxUnpacked = bytes;
}

bool OpenPackage(const std::string& fileName, uint16_t seed)
{
    // Closes before the lookup, so a name that is not found also leaves no package open.
    ClosePackage();
    // The cut comes before the extension is added, so ".dat" is never cut off.
    std::string name = fileName.substr(0, 60);
    if (name.find('.') == std::string::npos)
        name += ".dat";
    auto path = FindReadFile(name);
    if (!path || !OpenPackageFile(*path, seed))
        return false;
    // Replaces the path that OpenPackageFile stored as the name, so it has to come after that
    // call. ReadFailureMessage shows this name.
    State().reader.name = name;
    return true;
}

bool OpenPackageFile(const std::string& path, uint16_t seed)
{
    ClosePackage();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Also catches the -1 that tellg gives on failure.
    if (size <= 15)
        return false;
    in.seekg(0);
    uint8_t header[HeaderSize];
    if (!in.read(reinterpret_cast<char*>(header), HeaderSize))
        return false;
    // Comparing the recorded size with the real one rejects a file that was cut short or had bytes
    // appended.
    if (header[0] != Signature0 || header[1] != Signature1 || Le32(header + 12) != uint64_t(size))
        return false;
    const int count = header[10];
    if (count > MaxEntries || std::streamoff(HeaderSize + DirEntrySize * count) > size)
        return false;
    std::vector<PackageEntry> entries;
    for (int i = 0; i < count; ++i) {
        uint8_t e[DirEntrySize];
        if (!in.read(reinterpret_cast<char*>(e), DirEntrySize))
            return false;
        PackageEntry pe;
        pe.offset = Le32(e);
        pe.storedSize = Le32(e + 4);
        pe.unpackedSize = Le32(e + 8);
        pe.storedChecksum = Le16(e + 12);
        pe.unpackedChecksum = Le16(e + 14);
        pe.kind = e[16];
        pe.method = e[17];
        // Keeps the name inside its 32-byte record whatever the length byte says: 19 + 13 = 32.
        const size_t n = std::min<size_t>(e[18], MaxNameLength);
        pe.name.assign(reinterpret_cast<const char*>(e + 19), n);
        entries.push_back(std::move(pe));
    }
    // The state is set only once the whole directory has been read, so a failure above leaves the
    // package closed.
    State().reader.open = true;
    State().reader.name = path.substr(0, 60);
    State().reader.path = path;
    State().reader.scrambled = header[11];
    State().reader.seed = seed;
    State().reader.entries = std::move(entries);
    return true;
}

bool PackageIsOpen()
{
    return State().reader.open;
}

void ClosePackage()
{
    State().reader = Reader{};
}

int FindEntry(const std::string& name)
{
    if (!State().reader.open)
        return 0;
    const std::string wanted = UpperAscii(name.substr(0, 255));
    // The match is on any part of the name and the first hit wins: "FACE" finds "SURFACE.BMP" if
    // that comes before "FACE.BMP". The result 0 is out of range for the index functions, so it
    // can be passed on to them.
    for (size_t i = 0; i < State().reader.entries.size(); ++i)
        if (UpperAscii(State().reader.entries[i].name).find(wanted) != std::string::npos)
            return static_cast<int>(i) + 1;
    return 0;
}

int EntryKind(int index, int fallback)
{
    if (!State().reader.open || index < 1 || index > int(State().reader.entries.size()))
        return fallback;
    return State().reader.entries[index - 1].kind;
}

int PackageEntryCount()
{
    return State().reader.open ? int(State().reader.entries.size()) : 0;
}

PackageEntry PackageEntryAt(int index)
{
    // The default entry has kind 0, the same as KindBmp, so callers should tell a bad index by the
    // count and not by the kind.
    if (!State().reader.open || index < 1 || index > int(State().reader.entries.size()))
        return {};
    return State().reader.entries[index - 1];
}

ReadStatus TryReadEntry(int index, std::vector<uint8_t>& out)
{
    out.clear();
    if (!State().reader.open)
        return ReadStatus::NotOpen;
    if (index < 1 || index > int(State().reader.entries.size()))
        return ReadStatus::BadIndex;
    const PackageEntry& e = State().reader.entries[index - 1];
    // Tested before anything is allocated, since the size comes from the file.
    if (e.unpackedSize > State().maxUnpacked)
        return ReadStatus::UnpackFailed;
    std::vector<uint8_t> stored;
    {
        std::ifstream in(State().reader.path, std::ios::binary);
        in.seekg(0, std::ios::end);
        // The sum below is done in 64 bits because 32 would wrap: offset 0xFFFFFFF0 plus 0x20
        // would become 0x10 and seem to lie in the file.
        const uint64_t size = uint64_t(in.tellg());
        // The directory is outside data: check the entry lies in the file
        // before allocating anything for it.
        if (!in || e.storedSize == 0 || uint64_t(e.offset) + e.storedSize > size)
            return ReadStatus::ReadFailed;
        stored.resize(e.storedSize);
        in.seekg(e.offset);
        if (!in.read(reinterpret_cast<char*>(stored.data()), e.storedSize))
            return ReadStatus::ReadFailed;
    }
    // Has to precede the checksum, which BuildPackage takes before scrambling. A wrong seed
    // therefore normally shows up as StoredChecksum.
    if (State().reader.scrambled)
        ScrambleBytes(stored.data(), stored.size(), State().reader.seed);
    if (PackageChecksum(stored.data(), stored.size()) != e.storedChecksum)
        return ReadStatus::StoredChecksum;
    // The decoders take their output limit from this size. Bytes they do not reach stay zero and
    // still count in the unpacked checksum.
    out.assign(e.unpackedSize, 0);
    switch (e.method) {
    case MethodStored:
        // An entry that unpacks to nothing leaves `out` without storage.
        if (!out.empty())
            std::memcpy(out.data(), stored.data(), std::min<size_t>(stored.size(), out.size()));
        break;
    case MethodLzw: LzwDecode(stored.data(), stored.size(), out); break;
    // Subtracting 20 turns methods 24, 26 and 28 into 4, 6 and 8 bits; the wave methods below do
    // the same with 30.
    case MethodSamples4:
    case MethodSamples6:
    case MethodSamples8: SampleDecode(stored.data(), stored.size(), e.method - 20, false, out); break;
    case MethodWave4:
    case MethodWave6:
    case MethodWave8: SampleDecode(stored.data(), stored.size(), e.method - 30, true, out); break;
    default: out.clear(); return ReadStatus::UnpackFailed;
    }
    // Only stored and LZW entries are compared. Sample coding is lossy, while the recorded
    // checksum is that of the data before encoding, so a good sample entry would usually fail
    // here.
    if (e.method < 10 && PackageChecksum(out.data(), out.size()) != e.unpackedChecksum) {
        out.clear();
        return ReadStatus::UnpackedChecksum;
    }
    return ReadStatus::Ok;
}

std::string ReadFailureMessage(ReadStatus status, int index)
{
    std::string first, second;
    // An entry over the size limit or with an unknown method also gets this pair of texts; a
    // stored checksum mismatch gets the other.
    if (status == ReadStatus::UnpackFailed || status == ReadStatus::UnpackedChecksum) {
        first = std::string(kMsgDataError) + State().reader.name;
        second = std::string(kMsgUnpackError) + std::to_string(index);
    } else {
        first = std::string(kMsgReadError) + State().reader.name;
        second = std::string(kMsgBadRecord) + std::to_string(index);
    }
    // The texts are kept in their code page; what people read is UTF-8.
    return Cp866ToUtf8(first) + "\n" + Cp866ToUtf8(second);
}

std::vector<uint8_t> ReadEntry(int index)
{
    std::vector<uint8_t> out;
    const ReadStatus st = TryReadEntry(index, out);
    if (st == ReadStatus::Ok)
        return out;
    const std::string message = ReadFailureMessage(st, index);
    std::fputs((message + "\n").c_str(), stdout);
    // Flushed before FatalStop so the text is out however the program then ends.
    std::fflush(stdout);
    for (const std::string& line : SplitTextLines(std::vector<uint8_t>(message.begin(), message.end())))
        LogLine(line);
    // No value is returned after this, so FatalStop must not return.
    FatalStop(message);
}

} // namespace glimmerock::engine
