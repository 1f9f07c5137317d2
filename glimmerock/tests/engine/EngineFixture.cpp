/*
 * Builds the surroundings the engine tests run in: a new engine for each test over two temporary
 * folders, one writable and one for content. Tests put files there with WriteFile or WriteText and
 * let the engine load them by name. The other functions make small pictures, fonts and packages as
 * byte vectors; apart from JPEG and packages, these are filled in by hand at fixed offsets.
 */
#include "EngineFixture.h"

#include <QStandardPaths>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include <jpeglib.h>

void EngineTest::SetUp()
{
    // Qt's test mode moves the standard paths to separate test locations, away from the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(writable_.isValid());
    ASSERT_TRUE(content_.isValid());
    engine_ = std::make_unique<Engine>(Setup());
    // The format and gamma table are set for each test, so pixel values do not depend on what an
    // earlier test selected.
    SelectPixelFormat(0x7E0, 0x1F);
    BuildGammaTable(0);
    engine_->CreateSurfaces();
    TheModes().InputEnabled = true;
}

void EngineTest::TearDown()
{
    // The engine is destroyed here, while the temporary folders it was given still exist; they are
    // members and go with the fixture.
    engine_.reset();
}

RuntimeSetup EngineTest::Setup() const
{
    return {.writableDir = writable_.path().toStdString(),
            .contentDir = content_.path().toStdString(),
            .logging = true,
            .endProgram =
                [](int code, const std::string& reason) {
                    // Throwing lets a test catch the end of the program and compare its code and
                    // reason, while the test process keeps running.
                    throw ProgramEnded{code, reason};
                },
            .clock = {}};
}

void EngineTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes, bool content)
{
    std::string rel = name;
    // Names in the engine's style, such as Modes\Main\Figure1, become paths with real folders on
    // every platform.
    for (char& c : rel)
        if (c == '\\')
            c = '/';
    const std::filesystem::path p = std::filesystem::path((content ? content_ : writable_).path().toStdString()) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void EngineTest::WriteText(const std::string& name, const std::string& text, bool content)
{
    WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()), content);
}

std::string EngineTest::ReadWritable(const std::string& name)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(std::filesystem::path(writable_.path().toStdString()) / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace {
// Stores x low byte first whatever the host's byte order: 54 becomes 36 00 00 00 in hex. The
// vector must already hold at + 4 bytes.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int k = 0; k < 4; ++k)
        v[at + k] = static_cast<uint8_t>(x >> (8 * k));
}
} // namespace

std::vector<uint8_t> MakeBmp24(int w, int h, const std::vector<Rgb>& px)
{
    // BMP rows are padded to a multiple of 4 bytes: w = 5 needs 15 bytes and gets 16.
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + size_t(stride) * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = px[size_t(y) * w + x];
            // px is given top row first, but BMP stores the bottom row first, so row 0 goes into
            // the last stride. Each pixel is written blue, green, red.
            uint8_t* p = &b[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
            p[0] = uint8_t(c.b);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.r);
        }
    return b;
}

std::vector<uint8_t> MakeSolidBmp(int w, int h, Rgb c)
{
    return MakeBmp24(w, h, std::vector<Rgb>(size_t(w) * h, c));
}

std::vector<uint8_t> MakeBmp8(int w, int h, const std::vector<Rgb>& palette, const std::vector<uint8_t>& idx)
{
    const int stride = (w + 3) / 4 * 4;
    // The palette takes 4 bytes per colour between the 54 header bytes and the pixels, so 2
    // colours put the pixels at 62.
    const size_t off = 54 + 4 * palette.size();
    std::vector<uint8_t> b(off + size_t(stride) * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(off));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(h));
    b[26] = 1;
    b[28] = 8;
    Put32(b, 46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        b[54 + 4 * i] = uint8_t(palette[i].b);
        b[55 + 4 * i] = uint8_t(palette[i].g);
        b[56 + 4 * i] = uint8_t(palette[i].r);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b[off + size_t(h - 1 - y) * stride + x] = idx[size_t(y) * w + x];
    return b;
}

std::vector<uint8_t> EncodeJpeg(int w, int h, int components, int quality,
                                const std::function<uint8_t(int x, int y, int component)>& sample)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard error handler ends the process on a fatal error, so no result needs checking
    // below.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // With a null pointer libjpeg allocates the buffer itself and may replace it as the data
    // grows, so mem and size count only after jpeg_finish_compress.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * size_t(components));
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                row[size_t(x * components + c)] = sample(x, y, c);
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress does not release the output buffer, so it is freed here, after the
    // copy.
    free(mem);
    return out;
}

std::vector<uint8_t> MakeJpeg(int w, int h, Rgb c)
{
    const uint8_t rgb[3] = {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)};
    return EncodeJpeg(w, h, 3, 100, [&rgb](int, int, int component) { return rgb[component]; });
}

std::vector<uint8_t> MakeFnt(int h, int defaultWidth, const std::vector<std::pair<char, int>>& widths, int value)
{
    // Rows are 16 pixels at 2 bits each, 4 bytes in all, so h = 4 gives 16 bytes per glyph. The
    // size is stored in one byte, which limits h to 63.
    const int W = 16, G = h * (W / 4);
    std::vector<uint8_t> f(240 + size_t(224) * G, 0);
    f[12] = W;
    f[13] = uint8_t(h);
    f[15] = uint8_t(G);
    for (int c = 32; c < 256; ++c)
        f[16 + c - 32] = uint8_t(defaultWidth);
    for (auto [c, w] : widths)
        f[16 + uint8_t(c) - 32] = uint8_t(w);
    // Starts at 33, so the space has a width but no pixels.
    for (int c = 33; c < 256; ++c) {
        const int w = f[16 + c - 32];
        uint32_t row = 0;
        // Sets the first w pixels, at most 16: w = 3 with value 3 gives the row 0x3F.
        for (int k = 0; k < std::min(w, 16); ++k)
            row |= uint32_t(value) << (2 * k);
        for (int r = 0; r < h; ++r)
            for (int k = 0; k < 4; ++k)
                f[240 + size_t(c - 32) * G + size_t(r) * 4 + k] = uint8_t(row >> (8 * k));
    }
    return f;
}

std::vector<uint8_t> MakeAAFont(int h, int w, int charWidth, int a)
{
    // Two pixels share a byte, so a glyph takes h * w / 2 bytes.
    const uint32_t G = uint32_t(h * (w / 2));
    std::vector<uint8_t> d(480 + 2 * size_t(G), 0);
    for (int c = 32; c < 256; ++c) {
        // Each character from 32 up maps to glyph 1, whose pixels start at 480 + G; glyph 0 stays
        // blank.
        d[c] = 1;
        d[256 + c - 32] = uint8_t(charWidth);
    }
    d[20] = uint8_t(h);
    d[21] = uint8_t(w);
    Put32(d, 24, G);
    // a fills both halves of the byte and must be 0 to 15: 15 gives 0xFF.
    for (uint32_t i = 0; i < G; ++i)
        d[480 + G + i] = uint8_t(a | (a << 4));
    return d;
}

std::vector<uint8_t> Package(const std::vector<PackageInput>& inputs, bool scrambled, uint16_t seed)
{
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed build marks the test as failed but does not stop it, so bytes is returned either
    // way.
    EXPECT_TRUE(BuildPackage(inputs, scrambled, seed, bytes, error)) << error;
    return bytes;
}

uint16_t Px(Rgb c)
{
    return RGBToPixel(c.r, c.g, c.b);
}
