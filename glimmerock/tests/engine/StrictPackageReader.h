// A package reader written from the format's description alone, for checking
// what the writer produces: it tolerates nothing the description does not
// allow. The game's own reader is lenient on purpose (it reads older, sloppier
// streams); this one says exactly where a stream leaves the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace strict {

struct Entry {
    std::string name;
    uint8_t kind = 0;
    uint8_t method = 0;
    std::vector<uint8_t> data; // decoded
};

// LZW, as described: codes least significant bit first, each taken from the
// little-endian 32-bit word at byte (position div 8); width 9 to 12; the code
// after a 256 (and the code after a reset's literal) is handled as data; a
// code past the next entry is an error; the dictionary holds 4100 entries.
// Reading past the stored bytes, writing past `size`, a code naming an entry
// that was never assigned (256, 257) and a decoded length other than `size`
// all fail, with a reason in `error`.
// `resets`, when given, receives the number of bytes decoded before each reset.
bool LzwDecode(const std::vector<uint8_t>& stored, size_t size, std::vector<uint8_t>& out, std::string& error,
               std::vector<size_t>* resets = nullptr);

// The whole file: header, directory, descrambling with `seed`, both
// checksums, methods 0 and 1.
bool ReadPackage(const std::vector<uint8_t>& file, uint16_t seed, std::vector<Entry>& entries, std::string& error);

} // namespace strict
