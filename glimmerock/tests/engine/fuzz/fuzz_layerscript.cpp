/*
 * Runs the input as a layer script, with a small picture and two made-up fonts ready for it. The
 * fonts load once per process, while the surface cache is cleared after each input.
 */
#include "FuzzCommon.h"

#include "engine/DirectText.h"
#include "engine/LayerScript.h"
#include "engine/Pictures.h"

using namespace glimmerock::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzDirectory();
    SetMaxPictureSide(512);
    FuzzWritePicture();
    SetLayerCanvasLimit(200);
    static bool fonts = false;
    if (!fonts) {
        fonts = true;
        std::vector<uint8_t> fnt(240 + 224 * 16, 0x55);
        fnt[12] = 16;
        fnt[13] = 4;
        fnt[15] = 16;
        LoadBitmapFontFromBytes(fnt);
        std::vector<uint8_t> aa(480 + 64, 0x7F);
        aa[20] = 4;
        aa[21] = 8;
        aa[24] = 16;
        aa[25] = 0;
        aa[26] = 0;
        aa[27] = 0;
        RegisterAAFont(aa);
    }
    try {
        // A script that ends the program throws FuzzEnded, caught below so the next input can run.
        RunLayerScript(std::vector<uint8_t>(data, data + size), "fuzz.lay");
    } catch (const FuzzEnded&) {}
    ClearSurfaceCache();
    return 0;
}
