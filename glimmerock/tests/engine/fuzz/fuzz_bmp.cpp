// BMP pictures (every depth) and JPEG pictures from outside bytes.
#include "FuzzCommon.h"

#include "engine/Pictures.h"

using namespace glimmerock::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDirectory();
    SetMaxPictureSide(512);
    std::vector<uint8_t> bytes(data, data + size);
    DecodeBmp(bytes);
    DecodeJpeg(bytes);
    return 0;
}
