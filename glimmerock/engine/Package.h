// Resource packages: a small archive of named entries, each stored plain,
// LZW-packed or as delta-coded 16-bit samples, optionally scrambled.
//
// File layout (little-endian):
//   0   2   signature 0x94 0x80
//   2   8   reserved
//   10  1   entry count N (1..128)
//   11  1   scrambled flag
//   12  4   file size (must equal the real size)
//   16  32N directory: offset(4) stored size(4) unpacked size(4)
//           stored checksum(2) unpacked checksum(2) kind(1) method(1)
//           name length(1) name(13)
//
// The reader holds at most one package open. Everything read from a package is
// bounds-checked; a damaged entry ends the program with the package messages,
// or, through TryReadEntry, is reported to the caller.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(3, "resources");

#include <memory>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glimmerock::engine {

// The state of this module, owned by a Content object (Content.h).
struct PackageState;
std::shared_ptr<PackageState> MakePackageState();

namespace package_format {
constexpr uint8_t Signature0 = 0x94;
constexpr uint8_t Signature1 = 0x80;
constexpr size_t HeaderSize = 16;
constexpr size_t DirEntrySize = 32;
constexpr int MaxEntries = 128;
constexpr size_t MaxNameLength = 13;

// Seeds of the key stream: one for every picture package, one for the fonts.
constexpr uint16_t PictureSeed = 0x5A3C;
constexpr uint16_t FontSeed = 0x1F7D;
// The key stream's state is multiplied by this before every byte.
constexpr uint32_t ScrambleMultiplier = 0x2C9277B5u;

enum Kind : uint8_t { KindBmp = 0, KindJpeg = 1, KindLayer = 2, KindNone = 255 };
enum Method : uint8_t {
    MethodStored = 0,
    MethodLzw = 1,
    MethodSamples4 = 24,
    MethodSamples6 = 26,
    MethodSamples8 = 28,
    MethodWave4 = 34,
    MethodWave6 = 36,
    MethodWave8 = 38,
};

// LZW control codes and limits.
constexpr int LzwGrowCode = 256; // one more bit, or a reset at 12 bits
constexpr int LzwEndCode = 257;
constexpr int LzwMinWidth = 9;
constexpr int LzwMaxWidth = 12;
constexpr int LzwMaxCode = 4095;
constexpr int LzwDictionarySize = 4100;

// The largest entry (unpacked) the reader takes unless told otherwise.
constexpr size_t DefaultMaxUnpackedSize = 64u * 1024u * 1024u;
} // namespace package_format

struct PackageEntry {
    uint32_t offset = 0;
    uint32_t storedSize = 0;
    uint32_t unpackedSize = 0;
    uint16_t storedChecksum = 0;
    uint16_t unpackedChecksum = 0;
    uint8_t kind = 0;
    uint8_t method = 0;
    std::string name;
};

// Checksum of a run of bytes: sum of b[i] XOR ((n - i) mod 256), i from 0,
// kept in 16 bits.
uint16_t PackageChecksum(const uint8_t* data, size_t n);

// XORs the bytes with the key stream started from seed; its own inverse.
void ScrambleBytes(uint8_t* data, size_t n, uint16_t seed);

// Decodes an LZW stream into out (at most out.size() bytes are written).
// Returns the number of bytes written. Never reads outside `in`.
size_t LzwDecode(const uint8_t* in, size_t inSize, std::vector<uint8_t>& out);

// Decodes delta-coded samples of 4, 6 or 8 bits into out, whose size is the
// unpacked size. With withHeader, a wave header ahead of the samples (when the
// data starts with "R") is copied unchanged up to and including the length
// after the first "data" tag. Returns false for an unsupported bit width.
bool SampleDecode(const uint8_t* in, size_t inSize, int bits, bool withHeader, std::vector<uint8_t>& out);

// The delta added to the accumulator for code c (0 .. 2^bits - 1).
int SampleDelta(int bits, int code);

// Allocates the decoding dictionary; called once at start-up (also done lazily).
void InitPackageReader();

// Opens a package by game file name (".dat" appended when the name has no
// "."). Any previously open package is closed. Returns the open flag.
bool OpenPackage(const std::string& fileName, uint16_t seed);
// Opens the package at a file-system path as it is given (no lookup in the
// game's directories, nothing appended); for tools that inspect packages.
bool OpenPackageFile(const std::string& path, uint16_t seed);
bool PackageIsOpen();
void ClosePackage();

// Index 1..N of the first entry whose upper-cased name contains the
// upper-cased `name`; 0 when none or no package is open.
int FindEntry(const std::string& name);

// The entry's kind byte, or `fallback` when nothing is open or index is out of range.
int EntryKind(int index, int fallback);

// Number of entries and a copy of one directory entry (index 1..N).
int PackageEntryCount();
PackageEntry PackageEntryAt(int index);

enum class ReadStatus { Ok, NotOpen, BadIndex, ReadFailed, StoredChecksum, UnpackFailed, UnpackedChecksum };

// Reads and decodes entry `index` into out. Never ends the program.
ReadStatus TryReadEntry(int index, std::vector<uint8_t>& out);

// The two lines (UTF-8) that report a failed read of entry `index` of the
// open package.
std::string ReadFailureMessage(ReadStatus status, int index);

// Reads and decodes entry `index`. A damaged entry writes the package's
// messages (converted from their code page to UTF-8) to standard output and
// the log, and ends the program through FatalStop.
std::vector<uint8_t> ReadEntry(int index);

// Limit of a single entry's unpacked size; larger entries count as damaged.
void SetMaxUnpackedSize(size_t bytes);

} // namespace glimmerock::engine
