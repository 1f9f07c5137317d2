// Package reader with both decoders: the bytes as a whole package file, and
// the same bytes fed straight to the LZW and sample decoders.
#include "FuzzCommon.h"

#include "engine/Package.h"

using namespace glimmerock::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDirectory();
    SetMaxUnpackedSize(1 << 16);
    FuzzWriteFile("f.dat", data, size);
    for (uint16_t seed : {package_format::PictureSeed, package_format::FontSeed}) {
        if (OpenPackage("f.dat", seed)) {
            for (int i = 1; i <= PackageEntryCount(); ++i) {
                std::vector<uint8_t> out;
                TryReadEntry(i, out);
                EntryKind(i, 0);
            }
            FindEntry("IMAGE");
            ClosePackage();
        }
    }
    if (size >= 2) {
        std::vector<uint8_t> out(size_t(data[0]) * 64 + data[1]);
        LzwDecode(data + 2, size - 2, out);
        const int bits = 4 + 2 * (data[0] % 3);
        SampleDecode(data + 2, size - 2, bits, data[1] & 1, out);
    }
    return 0;
}
