#include "FuzzCommon.h"

#include "engine/Pictures.h"

using namespace glimmerock::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDirectory();
    SetMaxPictureSide(512);
    FuzzWritePicture();
    std::vector<uint8_t> bytes(data, data + size);
    // Keep the sizes the fuzzer tries small enough to stay fast.
    try {
        SurfacePtr s = BuildLinkList(bytes, "fuzz.lnk");
        (void)s;
    } catch (const FuzzEnded&) {}
    ClearSurfaceCache();
    return 0;
}
