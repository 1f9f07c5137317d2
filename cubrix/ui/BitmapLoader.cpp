/*
 * Turns the bytes of a 24-bit uncompressed bitmap into RGB rows, answering bad input with nullopt.
 * loadBitmap24 reads the whole file into memory and hands it to decodeBitmap24, which checks the
 * headers, the sides and the data length before it allocates or copies pixels.
 */
#include "BitmapLoader.h"

#include <fstream>
#include <iterator>

namespace cubrix_ui {

namespace {

std::uint32_t u32(const std::uint8_t* p)
{
    // The top byte is widened before the shift, since a value of 128 or more shifted by 24 would
    // not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

} // namespace

std::optional<RgbImage> decodeBitmap24(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t FileHeader = 14;
    if (size < FileHeader + 40 || data[0] != 'B' || data[1] != 'M')
        return std::nullopt;
    const std::uint32_t pixelOffset = u32(data + 10);
    const std::uint32_t infoSize = u32(data + 14);
    if (infoSize < 40 || FileHeader + infoSize > size)
        return std::nullopt;
    const std::int32_t width = static_cast<std::int32_t>(u32(data + 18));
    const std::int32_t rawHeight = static_cast<std::int32_t>(u32(data + 22));
    const std::uint16_t planes = u16(data + 26);
    const std::uint16_t bits = u16(data + 28);
    const std::uint32_t compression = u32(data + 30);
    if (planes != 1 || bits != 24 || compression != 0)
        return std::nullopt;
    // The range is checked before the height is negated, because the lowest 32-bit integer has no
    // positive counterpart.
    if (width <= 0 || width > MaxBitmapSide || rawHeight == 0 || rawHeight < -MaxBitmapSide ||
        rawHeight > MaxBitmapSide)
        return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    // File rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    // Dividing the remaining bytes by the stride avoids a product that could overflow; the first
    // test keeps the subtraction from wrapping.
    if (pixelOffset > size || (size - pixelOffset) / stride < static_cast<std::size_t>(height))
        return std::nullopt;

    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row) {
        // Output row 0 is the bottom of the picture.
        const int fileRow = topDown ? height - 1 - row : row;
        const std::uint8_t* src = data + pixelOffset + stride * fileRow;
        std::uint8_t* dst = image.rgb.data() + static_cast<std::size_t>(row) * width * 3;
        for (int x = 0; x < width; ++x) {
            // The file stores blue, green, red; the output wants red first.
            dst[3 * x + 0] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x + 0];
        }
    }
    return image;
}

std::optional<RgbImage> loadBitmap24(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the length test below refuses.
    const std::streamoff length = in.tellg();
    // A bitmap of the largest accepted size is under 50 MB.
    if (length <= 0 || length > 64 * 1024 * 1024)
        return std::nullopt;
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
        return std::nullopt;
    return decodeBitmap24(bytes.data(), bytes.size());
}

} // namespace cubrix_ui
