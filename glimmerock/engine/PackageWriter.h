// Writing resource packages in the format the package reader reads; used by
// the package tool, the font package maker and tests.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(3, "resources");

#include "engine/Package.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glimmerock::engine {

// LZW-encodes bytes (at least one) into a stream LzwDecode reads back.
std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& data);

// Encodes 16-bit little-endian samples with 4, 6 or 8 bits per sample (lossy:
// each sample takes the closest step reachable from the previous one). With
// withHeader and data starting with "R", the bytes up to and including the
// length after the first "data" tag are kept unchanged ahead of the samples.
std::vector<uint8_t> SampleEncode(const std::vector<uint8_t>& data, int bits, bool withHeader);

struct PackageInput {
    std::string name; // entry name, at most 13 characters
    uint8_t kind = package_format::KindNone;
    uint8_t method = package_format::MethodStored;
    std::vector<uint8_t> data; // the unpacked bytes
};

// Builds a whole package file. Returns false (with a reason) when the input
// cannot be stored: no entries or more than 128, an empty entry, a name too
// long, or an unknown method.
bool BuildPackage(const std::vector<PackageInput>& inputs, bool scrambled, uint16_t seed,
                  std::vector<uint8_t>& fileBytes, std::string& error);

// Kind byte for a file name's extension: .bmp 0, .jpg/.jpeg 1, .lay 2, else none.
uint8_t KindForFileName(const std::string& fileName);

} // namespace glimmerock::engine
