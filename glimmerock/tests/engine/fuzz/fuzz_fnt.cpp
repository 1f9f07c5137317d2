// Bitmap fonts (".fnt") loaded from outside bytes and drawn into 1, 2 and 4
// byte targets with clipping at every edge.
#include "FuzzCommon.h"

#include "engine/DirectText.h"

using namespace glimmerock::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDirectory();
    ResetFontEngine();
    if (!LoadBitmapFontFromBytes(std::vector<uint8_t>(data, data + size)))
        return 0;
    std::string text;
    for (int c = 1; c < 256; c += 7)
        text += char(c);
    for (int bpp : {1, 2, 4}) {
        std::vector<uint8_t> mem(size_t(40) * 20 * bpp);
        SetTextTarget(mem.data(), 40, 20, bpp, 40 * bpp);
        SetTextSpacing(size > 0 ? data[0] % 4 : 1);
        for (int x : {-30, -3, 0, 17, 38})
            for (int y : {-12, 0, 15})
                DrawBitmapText(x, y, text);
        DrawCentredText(20, 5, text);
        TextWidth(text);
    }
    return 0;
}
