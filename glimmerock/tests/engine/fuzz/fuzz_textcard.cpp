/*
 * Builds a text card from the input, with one made-up bitmap font loaded twice, once per process.
 */
#include "FuzzCommon.h"

#include "engine/DirectText.h"
#include "engine/Pictures.h"

using namespace glimmerock::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDirectory();
    SetMaxPictureSide(512);
    static bool fonts = false;
    if (!fonts) {
        fonts = true;
        std::vector<uint8_t> fnt(240 + 224 * 32, 0xE4);
        fnt[12] = 16;
        fnt[13] = 8;
        fnt[15] = 32;
        // These 224 bytes cycle through 0 to 16: i = 16 gives 16, i = 17 gives 0 again.
        for (int i = 0; i < 224; ++i)
            fnt[16 + i] = uint8_t(i % 17);
        LoadBitmapFontFromBytes(fnt);
        LoadBitmapFontFromBytes(fnt);
    }
    try {
        BuildTextCard(std::vector<uint8_t>(data, data + size), "fuzz.txt");
    } catch (const FuzzEnded&) {}
    return 0;
}
