// Anti-aliased font data from outside bytes, drawn into a 32-bit target.
#include "FuzzCommon.h"

#include "engine/DirectText.h"

using namespace glimmerock::engine;

// Scratch directory, font reset and registration come before drawing, and data that does not
// register ends the input early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDirectory();
    ResetFontEngine();
    if (!RegisterAAFont(std::vector<uint8_t>(data, data + size)))
        return 0;
    std::string text;
    for (int c = 1; c < 256; c += 5)
        text += char(c);
    std::vector<uint32_t> mem(size_t(48) * 24);
    SetTextTarget(mem.data(), 48, 24, 4, 48 * 4);
    SetAAColor(0xFF8040);
    SetTextSpacing(1);
    // Positions run from left of and above the 48 by 24 target to its last column 47 and row 23,
    // so text meets every edge.
    for (int x : {-40, -5, 0, 30, 47})
        for (int y : {-20, -1, 0, 10, 23})
            DrawAAText(x, y, text);
    AATextWidth(text);
    return 0;
}
