// Texture bitmaps come from files on disk: the decoder must refuse anything
// malformed without reading out of bounds.
#include <cstddef>
#include <cstdint>

#include "BitmapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto image = cubrix_ui::decodeBitmap24(data, size);
    if (image && image->rgb.size() != static_cast<std::size_t>(image->width) * image->height * 3)
        __builtin_trap();
    return 0;
}
