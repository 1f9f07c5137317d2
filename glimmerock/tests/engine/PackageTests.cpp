/*
 * Tests the package code from its smallest pieces up to whole files: checksum and scrambling, then
 * the LZW and sample codecs, then reading and building packages. The helpers in the unnamed
 * namespace supply input and a second opinion: hand-picked codes are packed into a bit stream,
 * sine waves stand for sound, and a slow LZW decoder gives the bytes that the real one must match.
 * LZW tests outside the fixture create a Content first, which holds the decoder's state. Fixture
 * tests work on one open package at a time, with entries numbered from 1 and 0 meaning not found.
 */
#include "EngineFixture.h"
#include "StrictPackageReader.h"

#include <cmath>
#include <cstring>
#include <numeric>

using namespace package_format;

namespace {

// Packs codes least significant bit first, as the LZW stream does.
std::vector<uint8_t> Codes(const std::vector<std::pair<int, int>>& codeAndWidth)
{
    // For example, {'a', 9} and {257, 9} make 18 bits: 0x61 goes out first, its ninth bit stays in
    // acc below the bits of 257, and the result is 61 02 02 in hex.
    std::vector<uint8_t> out;
    // 64 bits leave room for up to 7 bits carried over plus the widest code used here, which has
    // 32.
    uint64_t acc = 0;
    int bits = 0;
    for (auto [code, width] : codeAndWidth) {
        acc |= uint64_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    // The last partial byte is filled up with zero bits, which a decoder may take for the start of
    // one more code.
    if (bits)
        out.push_back(uint8_t(acc));
    return out;
}

// The decoder as first written: each string spelled backwards through the
// prefix chain. The decoder must give the same bytes for every input, broken
// ones included.
size_t ChainLzwDecode(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out)
{
    // An entry holds its last byte, its first byte and the index of the entry that spells
    // everything before the last byte.
    struct Node {
        uint8_t ch, first;
        int prefix;
        size_t length;
    };
    std::vector<Node> dict(LzwDictionarySize);
    // A prefix of -1 ends the chain at a literal. Codes 256 and 257 are control codes and get no
    // string.
    for (int i = 0; i < 256; ++i)
        dict[size_t(i)] = {uint8_t(i), uint8_t(i), -1, 1};
    size_t written = 0, pos = 0;
    // last is the highest defined code. It starts at the end code, 257, so the first string made
    // gets 258.
    int width = LzwMinWidth, last = LzwEndCode;
    auto readCode = [&]() -> int {
        // pos counts bits. Input has run out only if no bit is left where a code starts; a code
        // cut part way is still returned, with zeros for its missing bits.
        if (pos >= inSize * 8)
            return -1;
        uint32_t c = 0;
        for (int k = 0; k < width; ++k, ++pos)
            if (pos / 8 < inSize && ((in[pos / 8] >> (pos % 8)) & 1))
                c |= 1u << k;
        return int(c);
    };
    auto spell = [&](int code) {
        std::vector<uint8_t> str;
        // The chain runs from the last byte to the first, so each byte goes in at the front. A
        // string that does not fit is cut at the end of out.
        for (int c = code; c >= 0; c = dict[size_t(c)].prefix)
            str.insert(str.begin(), dict[size_t(c)].ch);
        for (uint8_t b : str)
            if (written < out.size())
                out[written++] = b;
    };
    int code = readCode();
    if (code < 0)
        return 0;
    // The first code is taken as a literal whatever it is, so even 257 here gives the byte 1 and
    // does not end the stream.
    int prev = code & 0xFF;
    if (written < out.size())
        out[written++] = uint8_t(prev);
    code = readCode();
    while (code >= 0 && written < out.size() && code != LzwEndCode) {
        if (code == LzwGrowCode) {
            if (width < LzwMaxWidth) {
                // prev is kept across a widening, so the next code still adds the entry that joins
                // it to the string before the grow code.
                ++width;
            } else {
                width = LzwMinWidth;
                // A grow code at full width is a reset. Old entries stay in dict, but lowering
                // last makes them undefined until they are written again. The code that follows is
                // a literal once more, as no earlier string may be extended.
                last = LzwEndCode;
                if ((code = readCode()) < 0)
                    break;
                prev = code & 0xFF;
                if (written < out.size())
                    out[written++] = uint8_t(prev);
            }
            code = readCode();
            continue;
        }
        uint8_t first;
        if (code <= last) {
            spell(code);
            first = dict[size_t(code)].first;
        } else {
            // An undefined code is read as the string about to be made, which is the previous
            // string plus its own first byte. After 'a', code 258 therefore writes "aa". Codes
            // further ahead than the next entry are treated the same way.
            first = dict[size_t(prev)].first;
            spell(prev);
            if (written < out.size())
                out[written++] = first;
        }
        // The new entry is the previous string plus the first byte of the current one. Once the
        // dictionary is full, nothing is added until a reset.
        if (last + 1 < LzwDictionarySize) {
            ++last;
            dict[size_t(last)] = {first, dict[size_t(prev)].first, prev, dict[size_t(prev)].length + 1};
            // An undefined code is pulled down to the entry just made, so prev names a defined
            // string in the next round.
            code = std::min(code, last);
        } else if (code > last) {
            code = prev;
        }
        prev = code;
        code = readCode();
    }
    return written;
}

std::string Decode(const std::vector<uint8_t>& stream, size_t size)
{
    // size is the room offered, not the expected length. Keeping only the counted bytes makes a
    // wrong count show up as a wrong string.
    std::vector<uint8_t> out(size);
    const size_t n = LzwDecode(stream.data(), stream.size(), out);
    return std::string(out.begin(), out.begin() + long(n));
}

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> SineSamples(int n, bool wave)
{
    std::vector<uint8_t> d;
    if (wave) {
        // The dots only fill the places of header fields. These 36 bytes and the 4-byte length
        // after them, low byte first, make the 40 bytes that the codec tests count as the header.
        const std::string h = "RIFF....WAVEfmt ................data";
        d.assign(h.begin(), h.end());
        const uint32_t len = uint32_t(n * 2);
        for (int k = 0; k < 4; ++k)
            d.push_back(uint8_t(len >> (8 * k)));
    }
    for (int i = 0; i < n; ++i) {
        // Neighbouring samples differ by at most about 6000 / 15 = 400, well inside the reach of
        // the largest 4-bit deltas, 2072 up and 2848 down.
        const int16_t s = int16_t(6000 * std::sin(i / 15.0));
        d.push_back(uint8_t(s & 0xFF));
        d.push_back(uint8_t((s >> 8) & 0xFF));
    }
    return d;
}

} // namespace

// Each byte is XORed with the number of bytes left, itself included, and the results are added.
// For "abc" that is 0x61^3 + 0x62^2 + 0x63^1 = 0x62 + 0x60 + 0x62 = 0x124.
TEST(PackageChecksum, CountsTheXorDownFromTheLength)
{
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(PackageChecksum(abc, 3), 0x124);
    std::vector<uint8_t> big(300, 0); // XOR values 300 mod 256 = 44 down to 1, wrapping at 256
    uint32_t expect = 0;
    // Zero bytes leave the bare countdown: 44 to 1 adds 990, then 0 and 255 to 1 add 32640, so
    // 33630 is expected.
    for (size_t i = 0; i < big.size(); ++i)
        expect += (big.size() - i) & 0xFF;
    EXPECT_EQ(PackageChecksum(big.data(), big.size()), uint16_t(expect));
}

TEST(Scramble, IsItsOwnInverseAndDependsOnTheSeed)
{
    std::vector<uint8_t> data(64);
    std::iota(data.begin(), data.end(), 0);
    auto a = data, b = data;
    ScrambleBytes(a.data(), a.size(), PictureSeed);
    ScrambleBytes(b.data(), b.size(), FontSeed);
    // A function that changed nothing would also be its own inverse, so the change itself is
    // checked first.
    EXPECT_NE(a, data);
    EXPECT_NE(a, b);
    ScrambleBytes(a.data(), a.size(), PictureSeed);
    EXPECT_EQ(a, data);
}

// In the reset case three grow codes take the width from 9 to 12, 'b' makes entry 258 "ab", and
// the fourth grow code resets. 'c' is then a plain literal and 'd' makes 258 anew as "cd", so the
// last 258 must give "cd"; a leftover entry would give "ab". Each code is written at the width in
// force when it is read.
TEST(LzwDecoder, HandWrittenStreams)
{
    const Content content; // no Engine: the decoder's state on its own
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> codes;
        std::string expected;
    };
    const Case cases[] = {
        {"one literal then the end code", {{'a', 9}, {257, 9}}, "a"},
        {"code equal to the next entry", {{'a', 9}, {258, 9}, {257, 9}}, "aaa"},
        {"known code", {{'a', 9}, {'b', 9}, {258, 9}, {257, 9}}, "abab"},
        {"width grows after 256", {{'a', 9}, {256, 9}, {'b', 10}, {257, 10}}, "ab"},
        {"reset at 12 bits",
         {{'a', 9}, {256, 9}, {256, 10}, {256, 11}, {'b', 12}, {256, 12}, {'c', 9}, {'d', 9}, {258, 9}, {257, 9}},
         "abcdcd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(Codes(c.codes), 64), c.expected) << c.what;
}

// "xy" is followed by padding: two 9-bit codes fill 18 of 24 bits, and the 6 zero bits left can be
// read as a further code 0. That may add a zero byte, so only the first two characters are
// compared.
TEST(LzwDecoder, StopsAtTheOutputSizeAndAtTheEndOfInput)
{
    const Content content; // no Engine: the decoder's state on its own
    // "abab" into three bytes: the last string is cut.
    EXPECT_EQ(Decode(Codes({{'a', 9}, {'b', 9}, {258, 9}, {257, 9}}), 3), "aba");
    // No end code: the input simply runs out.
    EXPECT_EQ(Decode(Codes({{'x', 9}, {'y', 9}}), 10).substr(0, 2), "xy");
    EXPECT_EQ(Decode({}, 10), "");
}

TEST(LzwCodec, RoundTripsThroughWidthGrowthAndResets)
{
    const Content content; // no Engine: the decoder's state on its own
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> text;
    uint32_t s = 12345;
    for (int i = 0; i < 200000; ++i) { // enough strings to fill 4096 codes several times
        // A fixed seed gives the same data on every run. The low bits of such a generator repeat
        // after short periods, so the bytes are taken from bit 16 upwards.
        s = s * 1103515245u + 12345u;
        text.push_back(uint8_t('a' + (s >> 16) % 7));
    }
    std::vector<uint8_t> noise(70000);
    for (auto& b : noise) {
        s = s * 1103515245u + 12345u;
        b = uint8_t(s >> 16);
    }
    const Case cases[] = {
        {"one byte", {42}},
        {"repeats (code equals next)", std::vector<uint8_t>(5000, 'a')},
        {"small alphabet", text},
        {"noise", noise},
    };
    for (const Case& c : cases) {
        const auto packed = LzwEncode(c.data);
        // The room is exactly the original size, so a decoder that stops early shows up in the
        // returned count.
        std::vector<uint8_t> out(c.data.size());
        EXPECT_EQ(LzwDecode(packed.data(), packed.size(), out), c.data.size()) << c.what;
        EXPECT_EQ(out, c.data) << c.what;
    }
}

TEST(LzwDecoder, GivesTheSameBytesAsSpellingThroughThePrefixChain)
{
    const Content content; // no Engine: the decoder's state on its own
    // Packed data of every kind, read whole and cut short, and random bytes
    // read as codes (undefined codes, a full dictionary, early ends): the
    // bytes written and the bytes left alone are the same.
    uint32_t s = 99;
    auto next = [&s] { return s = s * 1103515245u + 12345u; };
    std::vector<std::vector<uint8_t>> streams;
    std::vector<uint8_t> pictureRows(300000), runs, noise(40000);
    // Each row of 800 bytes rises by one every 25 bytes with 0 to 3 of noise on top, so strings
    // recur without whole rows being equal.
    for (size_t i = 0; i < pictureRows.size(); ++i)
        pictureRows[i] = uint8_t((i % 800) / 25 + ((next() >> 24) & 3));
    // 3000 runs of 1 to 90 equal bytes, with 16 possible values, make long strings of one byte and
    // codes that equal the next entry.
    for (int r = 0; r < 3000; ++r)
        runs.insert(runs.end(), 1 + next() % 90, uint8_t(next() >> 28));
    for (auto& b : noise)
        b = uint8_t(next() >> 16);
    for (const auto* data : {&pictureRows, &runs, &noise})
        streams.push_back(LzwEncode(*data));
    for (int k = 0; k < 40; ++k) {
        std::vector<uint8_t> garbage(size_t(1 + next() % 9000));
        for (auto& b : garbage)
            b = uint8_t(next() >> 20);
        streams.push_back(garbage);
    }
    // The small sizes stop the decoder within or just after its first strings, and 0 leaves no
    // room even for the first literal. 400000 is more than any of the three packed inputs holds,
    // so there the stream has to end the decoding.
    for (const auto& stream : streams)
        for (size_t size : {size_t(0), size_t(1), size_t(17), size_t(4099), size_t(65536), size_t(400000)}) {
            // Both buffers start with the same filler, so a byte written beyond the returned count
            // differs from the other buffer unless both decoders wrote it.
            std::vector<uint8_t> got(size, 0xA5), want(size, 0xA5);
            ASSERT_EQ(LzwDecode(stream.data(), stream.size(), got), ChainLzwDecode(stream.data(), stream.size(), want))
                << stream.size() << " into " << size;
            ASSERT_EQ(got, want) << stream.size() << " into " << size;
        }
}

TEST(LzwCodec, StreamsKeepToTheFormatAtEveryGrowthAndReset)
{
    const Content content; // no Engine: the decoder's state on its own
    std::vector<uint8_t> noise(20000);
    uint32_t s = 777;
    for (auto& b : noise) {
        s = s * 1103515245u + 12345u;
        b = uint8_t(s >> 16);
    }
    // Encodes the data and reads it back with the strict reader, which reports broken format rules
    // as text. The EXPECT prints that text, while the returned value lets the caller name the
    // failing length.
    auto strictRoundTrip = [](const std::vector<uint8_t>& data, std::vector<size_t>* resets = nullptr) {
        std::vector<uint8_t> out;
        std::string error;
        const bool ok = strict::LzwDecode(LzwEncode(data), data.size(), out, error, resets);
        EXPECT_TRUE(ok) << data.size() << " bytes: " << error;
        return ok && out == data;
    };
    // Every length up to past the first widening.
    for (size_t n = 1; n <= 700; ++n)
        ASSERT_TRUE(strictRoundTrip(std::vector<uint8_t>(noise.begin(), noise.begin() + long(n)))) << n;
    // Around the first reset, including the input that ends one byte after it.
    std::vector<size_t> resets;
    ASSERT_TRUE(strictRoundTrip(noise, &resets));
    // resets[0] is read below, so an empty list has to stop the test here.
    ASSERT_FALSE(resets.empty());
    // resets[0] serves as a data length here: six lengths, from two bytes before the reset to
    // three after it, place the end code on both sides of it.
    for (size_t n = resets[0] - 2; n <= resets[0] + 3; ++n)
        EXPECT_TRUE(strictRoundTrip(std::vector<uint8_t>(noise.begin(), noise.begin() + long(n)))) << n;

    // The game's reader stays lenient: it takes a 256 after a 256, which the
    // format's own reading treats as data and so refuses.
    const auto sloppy =
        Codes({{'a', 9}, {256, 9}, {256, 10}, {256, 11}, {'b', 12}, {256, 12}, {'c', 9}, {'d', 9}, {257, 9}, {0, 32}});
    EXPECT_EQ(Decode(sloppy, 4), "abcd");
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(strict::LzwDecode(sloppy, 4, out, error));
    // The text is checked too, so that a refusal for some other reason, such as input running out,
    // does not pass.
    EXPECT_NE(error.find("names no string"), std::string::npos) << error;
}

TEST(SampleCodec, DeltaTablesAndLossyRoundTrip)
{
    // The expected numbers follow a cube plus a straight line, taken from the code minus half its
    // range. For 4 bits, code 0 is -8: 4 * -512 - 100 * 8 = -2848. Code 15 is 7: 4 * 343 + 100 * 7
    // = 2072. The wider codes divide the cube by 12 or 300, and integer division drops the
    // fraction.
    EXPECT_EQ(SampleDelta(4, 0), 4 * -512 - 800);
    EXPECT_EQ(SampleDelta(4, 15), 4 * 343 + 700);
    EXPECT_EQ(SampleDelta(6, 0), (4 * -32768) / 12 - 960);
    EXPECT_EQ(SampleDelta(8, 128), 0);
    EXPECT_EQ(SampleDelta(8, 0), (4 * -2097152) / 300 - 1280);

    for (int bits : {4, 6, 8}) {
        for (bool wave : {false, true}) {
            const auto data = SineSamples(2000, wave);
            const auto packed = SampleEncode(data, bits, wave);
            std::vector<uint8_t> out(data.size());
            ASSERT_TRUE(SampleDecode(packed.data(), packed.size(), bits, wave, out));
            const size_t header = wave ? 40 : 0;
            // The header has to come through unchanged; only the samples after it may lose
            // precision.
            EXPECT_TRUE(std::equal(data.begin(), data.begin() + long(header), out.begin())) << bits;
            int worst = 0;
            for (size_t k = header; k + 1 < data.size(); k += 2) {
                // Samples are stored low byte first, and the cast to int16_t brings back the sign
                // that is lost when the bytes are joined as an int.
                const int16_t a = int16_t(data[k] | (data[k + 1] << 8));
                const int16_t b = int16_t(out[k] | (out[k + 1] << 8));
                worst = std::max(worst, std::abs(a - b));
            }
            // Each width follows a smooth wave within a fraction of its smallest steps.
            EXPECT_LT(worst, bits == 4 ? 400 : 200) << bits << " bits, wave " << wave;
        }
    }
    std::vector<uint8_t> out(4);
    EXPECT_FALSE(SampleDecode(nullptr, 0, 5, false, out));
}

TEST(SampleCodec, LongClimbsWrapInSixteenBits)
{
    // 100000 steps of the largest 8-bit delta climb far past any int; every
    // sample is still the running sum's low 16 bits.
    const size_t samples = 100000;
    const std::vector<uint8_t> codes(samples, 255);
    std::vector<uint8_t> out(samples * 2);
    ASSERT_TRUE(SampleDecode(codes.data(), codes.size(), 8, false, out));
    // Unsigned arithmetic wraps by definition, where a signed product this large would overflow.
    // The low 16 bits come out right either way round: wrapping the sum at each step or once at
    // the end.
    const uint32_t step = uint32_t(SampleDelta(8, 255));
    for (size_t k : {size_t(0), size_t(1), samples / 2, samples - 1}) {
        // The delta is added before a sample is written, so sample k holds k + 1 steps and sample
        // 0 already holds one.
        const uint16_t expected = uint16_t(step * uint32_t(k + 1));
        EXPECT_EQ(out[2 * k] | (out[2 * k + 1] << 8), expected) << k;
    }
}

class PackageReader : public EngineTest {};

TEST_F(PackageReader, RoundTripsEveryMethodPlainAndScrambled)
{
    // These bytes are no real picture. ReadEntry returns them undecoded, and the kind is only a
    // label stored with the entry.
    std::vector<uint8_t> pic(3000);
    for (size_t i = 0; i < pic.size(); ++i)
        pic[i] = uint8_t((i * 7) % 13 + (i / 100));
    const auto samples = SineSamples(500, false);
    const auto wave = SineSamples(500, true);
    for (bool scrambled : {false, true}) {
        std::vector<PackageInput> in = {
            {"IMAGE.JPG", KindJpeg, MethodStored, pic}, {"BACK.BMP", KindBmp, MethodLzw, pic},
            {"S4", KindNone, MethodSamples4, samples},  {"S6", KindNone, MethodSamples6, samples},
            {"S8", KindNone, MethodSamples8, samples},  {"W4", KindNone, MethodWave4, wave},
            {"W6", KindNone, MethodWave6, wave},        {"W8", KindNone, MethodWave8, wave},
        };
        WriteFile("pack.dat", Package(in, scrambled));
        ASSERT_TRUE(OpenPackage("pack", PictureSeed));
        ASSERT_EQ(PackageEntryCount(), 8);
        EXPECT_EQ(ReadEntry(1), pic);
        EXPECT_EQ(ReadEntry(2), pic);
        EXPECT_EQ(EntryKind(1, -1), KindJpeg);
        EXPECT_EQ(EntryKind(2, -1), KindBmp);
        // With 8 entries, 9 is out of range and the caller's fallback comes back.
        EXPECT_EQ(EntryKind(9, -1), -1);
        for (int i = 3; i <= 8; ++i) {
            const auto& original = in[size_t(i - 1)].data;
            std::vector<uint8_t> out;
            ASSERT_EQ(TryReadEntry(i, out), ReadStatus::Ok) << i;
            EXPECT_EQ(out.size(), original.size());
            // The sample methods lose precision, so the entry is compared with a direct encode and
            // decode, not with the original. The last digit of the method number is the code
            // width, and numbers above 30 mean that a header is kept.
            const auto expected = [&] {
                const int bits = in[size_t(i - 1)].method % 10;
                const bool withHeader = in[size_t(i - 1)].method > 30;
                auto packed = SampleEncode(original, bits, withHeader);
                std::vector<uint8_t> o(original.size());
                SampleDecode(packed.data(), packed.size(), bits, withHeader, o);
                return o;
            }();
            EXPECT_EQ(out, expected) << i;
        }
        // After closing, lookups must not see the old entries: the search gives 0 and the kind
        // gives the fallback.
        ClosePackage();
        EXPECT_FALSE(PackageIsOpen());
        EXPECT_EQ(FindEntry("IMAGE"), 0);
        EXPECT_EQ(EntryKind(1, 77), 77);
    }
}

TEST_F(PackageReader, RefusesDamagedHeaders)
{
    const auto good = Package({{"A", KindBmp, MethodStored, {1, 2, 3}}});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case patches one header field of a good package: byte 12 for the recorded size, byte 10
    // for the entry count, byte 1 for the signature. The last case is one byte shorter than the
    // 16-byte header.
    auto sizeOff = good;
    sizeOff[12] = uint8_t(sizeOff[12] + 1);
    auto sizeUnder = good;
    sizeUnder[12] = uint8_t(sizeUnder[12] - 1);
    auto badSig = good;
    badSig[1] = 0x81;
    auto tooMany = good;
    tooMany[10] = 129;
    const Case cases[] = {
        {"recorded size one more", sizeOff},
        {"recorded size one less", sizeUnder},
        {"signature", badSig},
        {"more than 128 entries", tooMany},
        {"15 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
    };
    // A good package with an entry "A" is opened first, so that the search for "A" after the first
    // refusal shows that a failed open also drops the package before it. The extra parentheses
    // make the comma expression a single macro argument.
    ASSERT_TRUE((WriteFile("ok.dat", good), OpenPackage("ok.dat", PictureSeed)));
    for (const Case& c : cases) {
        WriteFile("bad.dat", c.bytes);
        EXPECT_FALSE(OpenPackage("bad", PictureSeed)) << c.what;
        EXPECT_EQ(FindEntry("A"), 0) << c.what;
    }
    EXPECT_FALSE(OpenPackage("missing", PictureSeed));
}

// "but1" gives entry 1, DEFBUT1.JPG, although entry 2 is the closer match: order decides.
// Containment works one way only, so "prbut1" finds nothing even though BUT1 is part of it.
TEST_F(PackageReader, FindsTheFirstEntryContainingTheName)
{
    WriteFile("p.dat", Package({{"DEFBUT1.JPG", KindJpeg, MethodStored, {1}},
                                {"BUT1.JPG", KindJpeg, MethodStored, {2}},
                                {"image.jpg", KindJpeg, MethodStored, {3}}}));
    ASSERT_TRUE(OpenPackage("P.DAT", PictureSeed));
    EXPECT_EQ(FindEntry("but1"), 1);
    EXPECT_EQ(FindEntry("IMAGE"), 3);
    EXPECT_EQ(FindEntry("Image.JPG"), 3);
    EXPECT_EQ(FindEntry("prbut1"), 0);
}

TEST_F(PackageReader, DamagedEntriesEndTheProgramWithTheRussianMessages)
{
    auto bytes = Package({{"A", KindBmp, MethodLzw, Bytes("hello hello hello")}});
    WriteFile("good.dat", bytes);
    // Wrong seed: the stored checksum fails after descrambling.
    auto scrambled = Package({{"A", KindBmp, MethodLzw, Bytes("hello hello hello")}}, true);
    WriteFile("scr.dat", scrambled);
    ASSERT_TRUE(OpenPackage("scr", FontSeed));
    std::vector<uint8_t> out;
    EXPECT_EQ(TryReadEntry(1, out), ReadStatus::StoredChecksum);
    // The texts are stored in code page 866; the console, the log, "Error.rep"
    // and the player read them in UTF-8.
    const std::string expected = "Ошибка чтения файла данных: scr.dat\nНеверный код или повреждена запись 1";
    ::testing::internal::CaptureStdout();
    // ReadEntry is expected to throw. The capture is ended on both paths, so that later output is
    // not swallowed if it returns.
    try {
        ReadEntry(1);
        ::testing::internal::GetCapturedStdout();
        FAIL() << "damaged entry was accepted";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), expected + "\n");
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.reason, expected);
    }
    EXPECT_EQ(ReadWritable("Error.rep"), expected + "\n");
    EXPECT_NE(ReadWritable("Log.txt").find(expected + "\nDxClose launched\n"), std::string::npos);
    // A wrong unpacked checksum reports the unpacking message.
    bytes[16 + 14] ^= 0xFF;
    WriteFile("unp.dat", bytes);
    ASSERT_TRUE(OpenPackage("unp", PictureSeed));
    EXPECT_EQ(TryReadEntry(1, out), ReadStatus::UnpackedChecksum);
    EXPECT_THROW(ReadEntry(1), ProgramEnded);
    // Entries pointing past the end of the file cannot be read.
    auto past = Package({{"A", KindBmp, MethodStored, {1, 2, 3}}});
    // Byte 16 is the start of the first entry's record, where its data offset lies. The header
    // remains valid, so opening succeeds and the fault shows only when the entry is read.
    past[16] = 0xF0;
    WriteFile("past.dat", past);
    ASSERT_TRUE(OpenPackage("past", PictureSeed));
    EXPECT_EQ(TryReadEntry(1, out), ReadStatus::ReadFailed);
    EXPECT_EQ(TryReadEntry(2, out), ReadStatus::BadIndex);
}

// Refused in turn are an empty list, a name of 14 characters, an entry without data, an unknown
// method and 129 entries. 128 entries is the limit the reader has as well, and since all of them
// are called "X", repeated names are accepted.
TEST(PackageWriterLimits, RefusesWhatTheFormatCannotHold)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(BuildPackage({}, false, PictureSeed, bytes, error));
    EXPECT_FALSE(BuildPackage({{"FOURTEENCHARSX", KindNone, MethodStored, {1}}}, false, PictureSeed, bytes, error));
    EXPECT_FALSE(BuildPackage({{"EMPTY", KindNone, MethodStored, {}}}, false, PictureSeed, bytes, error));
    EXPECT_FALSE(BuildPackage({{"M", KindNone, 5, {1}}}, false, PictureSeed, bytes, error));
    std::vector<PackageInput> many(129, PackageInput{"X", KindNone, MethodStored, {1}});
    EXPECT_FALSE(BuildPackage(many, false, PictureSeed, bytes, error));
    many.resize(128);
    EXPECT_TRUE(BuildPackage(many, false, PictureSeed, bytes, error));
}
