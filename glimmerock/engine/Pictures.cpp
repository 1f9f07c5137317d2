/*
 * Turns a picture name into a 16-bit surface and keeps the result for the next request.
 * CachedSurface trims the name and searches the cache; on a miss LoadImage settles the extension,
 * fetches the bytes from a plain file or a package and passes them to the decoder or builder for
 * their kind. Link lists and layer scripts come back to CachedSurface for the pictures they are
 * made of, so loads nest, and the set of names under way stops a circle. PictureCheck follows the
 * same naming and fetching steps but builds no surface and returns a problem as text. Cache, names
 * under way and size limit share one PictureState reached through Parts().
 */
#include "engine/EngineParts.h"
#include "engine/Pictures.h"

#include "engine/Colors.h"
#include "engine/Drawing.h"
#include "engine/DirectText.h"
#include "engine/LayerScript.h"
#include "engine/Package.h"
#include "engine/Runtime.h"

#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <set>

#include <jpeglib.h>

namespace glimmerock::engine {

namespace {

struct CacheEntry {
    std::string name;
    SurfacePtr surface;
};
} // namespace

// The cached pictures and the loads under way.
struct PictureState {
    std::vector<CacheEntry> cache;
    std::set<std::string> loading; // names being loaded, to stop scripts that name themselves

    // Upper limit for width and for height alike. At 8192 by 8192 pixels of two bytes a surface
    // takes 128 MiB.
    int maxPictureSide = 8192;
};

// The shared_ptr made here remembers how to delete the complete type, so code that holds it needs
// just a forward declaration of PictureState.
std::shared_ptr<PictureState> MakePictureState()
{
    return std::make_shared<PictureState>();
}

namespace {

// The state belongs to the engine that Parts() describes. NoEngine must not come back, because the
// pointer is dereferenced right after it.
PictureState& State()
{
    PictureState* s = Parts().content.pictures;
    if (!s)
        NoEngine("picture cache");
    return *s;
}

// Wants the dot exactly fourth from the end: "sea.bmp" has an extension, but "sea.jpeg" counts as
// having none and gets further endings tried after it. Callers may therefore take the last three
// characters as the kind.
bool HasExtension(const std::string& name)
{
    return name.size() >= 4 && name[name.size() - 4] == '.';
}

// Splits at the last "\" or "/": directory part (without separator) and file part.
void SplitName(const std::string& name, std::string& dir, std::string& file)
{
    const size_t cut = name.find_last_of("\\/");
    if (cut == std::string::npos) {
        dir.clear();
        file = name;
    } else {
        dir = name.substr(0, cut);
        file = name.substr(cut + 1);
    }
}

// A name without a directory belongs to game.dat; "art/sea.bmp" leads to "art\graphics.dat".
std::string PackageFor(const std::string& name)
{
    std::string dir, file;
    SplitName(name, dir, file);
    return dir.empty() ? std::string("game.dat") : dir + "\\graphics.dat";
}

// Package entries are looked up without directory and extension, so "art\sea.bmp" becomes "sea".
// The last four characters are cut unseen, which is why the name must have passed HasExtension
// first; a file part shorter than four gives an empty name.
std::string EntryNameFor(const std::string& name)
{
    std::string dir, file;
    SplitName(name, dir, file);
    return file.size() >= 4 ? file.substr(0, file.size() - 4) : std::string();
}

uint32_t Le32(const uint8_t* p)
{
    // The top byte is made unsigned before the shift, since a value of 128 or more moved up 24
    // bits does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit casts that
// pointer to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default one ends the process. The jump
// lands at the setjmp in ReadJpeg, which must still be running.
void JpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    longjmp(err->jump, 1);
}

// Replaces libjpeg's printing of warnings and traces. Data that libjpeg only warns about still
// yields a picture; just errors make the read fail.
void JpegSilence(j_common_ptr, int) {}

bool BlankLine(const std::string& s)
{
    return s.find_first_not_of(" \t") == std::string::npos;
}

// A link-list line's picture name: the rest of the line after the sixth number.
std::string LinkPictureName(const std::string& line)
{
    // Each round skips separators and then one number, so pos ends at the separator after the
    // sixth. For "0,0,5,5,20,10 sea.bmp" the rest is "sea.bmp"; blanks inside the name are kept. A
    // line that ends within or right after its six numbers gives an empty name.
    size_t pos = 0;
    for (int k = 0; k < 6; ++k) {
        pos = line.find_first_not_of(" \t,", pos);
        pos = line.find_first_of(" \t,", pos);
        if (pos == std::string::npos)
            return std::string();
    }
    const size_t b = line.find_first_not_of(" \t,", pos);
    return b == std::string::npos ? std::string() : line.substr(b);
}

// The name CachedSurface keys a picture by: without leading and trailing blanks.
std::string TrimBlanks(const std::string& raw)
{
    const size_t b = raw.find_first_not_of(' ');
    const size_t e = raw.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : raw.substr(b, e - b + 1);
}

// The bytes of a resource named with an extension other than LNK or TXT: a
// plain file, else the entry of its package, whose kind byte then replaces
// `kind`. False when neither exists. A damaged entry ends the program when
// `fatal`, else its message goes to `damage`; `where` names what was read.
bool FetchResource(const std::string& name, bool fatal, std::string& kind, std::vector<uint8_t>& data,
                   std::string& where, std::string& damage)
{
    where = name;
    // A plain file wins over a package entry of the same name, and its kind stays the one given by
    // the extension.
    if (auto plain = ReadGameFile(name)) {
        data = std::move(*plain);
        return true;
    }
    OpenPackage(PackageFor(name), package_format::PictureSeed);
    const int index = FindEntry(EntryNameFor(name));
    // FindEntry answers 0 for no match. The package is closed on this way out as well as on the
    // normal one.
    if (index == 0) {
        ClosePackage();
        return false;
    }
    // The stored kind byte decides over the extension: an entry asked for as "sea.jpg" with kind 0
    // is decoded as a BMP. With a kind other than 0, 1 or 2 the extension stands.
    switch (EntryKind(index, -1)) {
    case 2: kind = "LAY"; break;
    case 1: kind = "JPG"; break;
    case 0: kind = "BMP"; break;
    default: break;
    }
    where = PackageFor(name) + ", entry " + PackageEntryAt(index).name;
    if (fatal) {
        // ReadEntry is used where a damaged entry may end the program. The other branch still lets
        // the function return true on damage, so its caller has to look at `damage` before using
        // `data`.
        data = ReadEntry(index);
    } else if (const ReadStatus status = TryReadEntry(index, data); status != ReadStatus::Ok) {
        damage = ReadFailureMessage(status, index);
    }
    ClosePackage();
    return true;
}

// Picks the decoder by the final kind, after a package entry has had its say. "LAY" data is run
// rather than decoded, and can load further pictures on the way. `name` serves the messages and
// the script.
SurfacePtr Decode(const std::vector<uint8_t>& data, const std::string& kind, const std::string& name)
{
    SurfacePtr s;
    if (kind == "LAY")
        return RunLayerScript(data, name);
    if (kind == "JPG")
        s = DecodeJpeg(data);
    else if (kind == "BMP")
        s = DecodeBmp(data);
    else
        FatalStop("Unknown image format");
    if (!s)
        FatalStop("Error in loadsurface: cannot decode " + name);
    return s;
}

} // namespace

int MaxPictureSide()
{
    return State().maxPictureSide;
}
void SetMaxPictureSide(int side)
{
    // At least 1, because the limit is also the upper bound of std::clamp calls whose lower bound
    // is 1, and clamp needs its bounds in order.
    State().maxPictureSide = std::max(1, side);
}

namespace {

struct JpegPixels {
    int width = 0, height = 0, components = 0;
    SurfacePtr surface;
};

// One decoded row of 8-bit samples (RGB triples or grey levels) to pixels.
void JpegRowToPixels(const uint8_t* row, int width, int components, uint16_t* out, const PixelConverter& toPixel)
{
    if (components == 3) {
        for (int x = 0; x < width; ++x)
            out[x] = toPixel(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    } else {
        // A grey level becomes a colour with three equal parts, so both kinds of row go through
        // the same converter.
        for (int x = 0; x < width; ++x)
            out[x] = toPixel(row[x], row[x], row[x]);
    }
}

// All libjpeg work happens here: no C++ object of this frame changes after
// setjmp, so the jump back on an error is safe. With `pixels` false only the
// header is read and judged, by the same limits; with it, the picture is
// decoded a row at a time straight into out.surface.
bool ReadJpeg(const std::vector<uint8_t>& data, bool pixels, JpegPixels& out)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    // The error manager and its two replacements have to be in place, and the jump set, before
    // jpeg_create_decompress, since that call can already report an error.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    // Only one or three components are accepted, which leaves out four-component CMYK files. The
    // size is judged before any surface or row buffer is made, so a huge size in the header costs
    // no memory.
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > unsigned(MaxPictureSide()) || cinfo.image_height > unsigned(MaxPictureSide()) ||
        (cinfo.num_components != 1 && cinfo.num_components != 3)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!pixels) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The fast integer transform gives up a little accuracy for speed. Another method would change
    // some pixel values slightly.
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.components = cinfo.output_components;
    if (out.components != 1 && out.components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The surface sits in the caller's object, not in this frame, so an error jump leaves it
    // intact there. It may then be half filled, and the false result tells the caller to drop it.
    out.surface = CreateSystemSurface(out.width, out.height);
    // The row buffer belongs to libjpeg and goes with the decompressor.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                JDIMENSION(out.width * out.components), 1);
    const PixelConverter toPixel = CurrentPixelConverter();
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
        const int y = static_cast<int>(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1)
            break;
        JpegRowToPixels(row[0], out.width, out.components, out.surface->Line(y), toPixel);
    }
    // If rows were left unread, libjpeg treats this call as an error, so the function ends with
    // false through the jump.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// The fields of a BMP header the decoder uses.
struct BmpHeader {
    uint32_t pixelOffset = 0, infoSize = 0, compression = 0, colours = 0;
    int32_t width = 0, height = 0; // height < 0: top-down rows
    int bits = 0;
    // 8 and 24 bits without compression are converted here; the rest by the platform.
    bool Direct() const { return (bits == 8 || bits == 24) && compression == 0; }
};

// Fills `h` and tells whether the decoder can go on. For the kinds converted here a true result
// also promises that every pixel row lies within the data, which DecodeBmp relies on to read
// without further checks.
bool ReadBmpHeader(const std::vector<uint8_t>& data, BmpHeader& h)
{
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M')
        return false;
    h.pixelOffset = Le32(&data[10]);
    h.infoSize = Le32(&data[14]);
    // Headers shorter than 40 bytes, such as the old 12-byte one, place their fields differently
    // and are refused. The sum is done in 64 bits so that a huge infoSize cannot wrap around.
    if (h.infoSize < 40 || 14 + uint64_t(h.infoSize) > data.size())
        return false;
    h.width = static_cast<int32_t>(Le32(&data[18]));
    h.height = static_cast<int32_t>(Le32(&data[22]));
    h.bits = Le16(&data[28]);
    h.compression = Le32(&data[30]);
    h.colours = Le32(&data[46]);
    // The lower bound on height also shuts out the smallest 32-bit number, which has no positive
    // counterpart, so DecodeBmp can negate the height.
    if (h.width <= 0 || h.width > MaxPictureSide() || h.height == 0 || h.height < -MaxPictureSide() ||
        h.height > MaxPictureSide())
        return false;
    if (h.Direct()) {
        // Rows are padded to whole groups of four bytes. With 24 bits and a width of 3 that is (72
        // + 31) / 32 = 3 groups, or 12 bytes for 9 bytes of pixels.
        const uint64_t stride = ((uint64_t(h.width) * h.bits + 31) / 32) * 4;
        const uint64_t rows = uint64_t(h.height < 0 ? -int64_t(h.height) : h.height);
        return uint64_t(h.pixelOffset) + stride * rows <= data.size();
    }
    return true;
}

} // namespace

// Returns an empty string for a picture that can be read. It goes through the same header readers
// and size limits as the decoders, so a change to those limits applies to both.
std::string PictureHeaderProblem(const std::vector<uint8_t>& data, const std::string& kind)
{
    if (kind == "JPG") {
        JpegPixels header;
        return ReadJpeg(data, false, header) ? std::string() : "not a JPEG picture this game reads";
    }
    if (kind == "BMP") {
        BmpHeader h;
        if (!ReadBmpHeader(data, h))
            return "not a BMP picture this game reads";
        if (!h.Direct()) {
            MainThreadOnly("a BMP picture of this kind");
            // For these kinds the header test says nothing about the pixel data, so the picture is
            // decoded once by Qt and thrown away.
            QImage probe;
            if (!probe.loadFromData(data.data(), static_cast<int>(std::min<size_t>(data.size(), 0x7FFFFFFF)), "BMP"))
                return "not a BMP picture this game reads";
        }
        return std::string();
    }
    return "unknown image format";
}

SurfacePtr DecodeJpeg(const std::vector<uint8_t>& data)
{
    if (data.empty())
        return nullptr;
    JpegPixels px;
    KeepAlive();
    if (!ReadJpeg(data, true, px) || !px.surface)
        return nullptr;
    KeepAlive();
    return px.surface;
}

SurfacePtr DecodeBmp(const std::vector<uint8_t>& data)
{
    BmpHeader h;
    if (!ReadBmpHeader(data, h))
        return nullptr;
    const int width = h.width;
    const bool bottomUp = h.height > 0;
    const int height = bottomUp ? h.height : -h.height;

    if (h.Direct()) {
        const int bits = h.bits;
        const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
        const PixelConverter toPixel = CurrentPixelConverter();
        uint16_t palette[256] = {};
        if (bits == 8) {
            uint32_t colours = h.colours;
            // A count of 0 means the full 256 colours in a BMP. Larger counts are cut to the size
            // of the table.
            if (colours == 0 || colours > 256)
                colours = 256;
            const uint64_t palStart = 14 + uint64_t(h.infoSize);
            // Stops at the end of the data if the palette is cut short. Entries not filled stay 0,
            // so any pixel byte still finds a place in the table.
            for (uint32_t i = 0; i < colours && palStart + 4 * i + 3 < data.size(); ++i) {
                const uint8_t* q = &data[palStart + 4 * i];
                // Palette entries, like 24-bit pixels, are stored blue, green, red, hence the
                // reversed order.
                palette[i] = toPixel(q[2], q[1], q[0]);
            }
        }
        SurfacePtr s = CreateSystemSurface(width, height);
        s->Lock();
        for (int y = 0; y < height; ++y) {
            // Bottom-up files hold the lowest row first: with a height of 3, target row 0 comes
            // from stored row 2.
            const uint8_t* src = &data[h.pixelOffset + stride * uint64_t(bottomUp ? height - 1 - y : y)];
            uint16_t* out = s->Line(y);
            if (bits == 8) {
                for (int x = 0; x < width; ++x)
                    out[x] = palette[src[x]];
            } else {
                for (int x = 0; x < width; ++x)
                    out[x] = toPixel(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            }
        }
        s->Unlock();
        KeepAlive();
        return s;
    }
    // Other depths and encodings: let the platform convert, without gamma.
    MainThreadOnly("a BMP picture of this kind");
    QImage img;
    if (!img.loadFromData(data.data(), static_cast<int>(std::min<size_t>(data.size(), 0x7FFFFFFF)), "BMP"))
        return nullptr;
    if (img.width() > MaxPictureSide() || img.height() > MaxPictureSide())
        return nullptr;
    img = img.convertToFormat(CurrentPixelFormat().ImageFormat());
    SurfacePtr s = CreateSystemSurface(img.width(), img.height());
    // Copied row by row, because QImage pads its rows to four bytes: a 16-bit row 3 pixels wide
    // has 6 bytes of pixels but takes 8.
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(s->Line(y), img.constScanLine(y), size_t(img.width()) * 2);
    KeepAlive();
    return s;
}

// The first line that is not blank gives width and height, and each later one places a piece of
// another picture. Pieces are copied in file order, so where they overlap the later line is copied
// last.
SurfacePtr BuildLinkList(const std::vector<uint8_t>& data, const std::string& name)
{
    const auto lines = SplitTextLines(data);
    size_t next = 0;
    while (next < lines.size() && BlankLine(lines[next]))
        ++next;
    if (next >= lines.size())
        FatalStop("Unexpected end of file " + name);
    const auto size = ParseIntegers(lines[next++], 2, name);
    // Sizes outside the limits are pulled in rather than refused: a width of 0 becomes 1, and one
    // above the limit becomes the limit.
    SurfacePtr s =
        CreateSystemSurface(std::clamp(size[0], 1, MaxPictureSide()), std::clamp(size[1], 1, MaxPictureSide()));
    for (; next < lines.size(); ++next) {
        const std::string& line = lines[next];
        if (BlankLine(line))
            continue;
        const auto v = ParseIntegers(line, 6, name);
        SurfacePtr src = CachedSurface(LinkPictureName(line));
        // The numbers are target x and y, source x and y, then width and height, while the
        // rectangle wants right and bottom edges. "10 20 4 8 32 16 sea.bmp" copies the source from
        // (4, 8) to (36, 24) to the place (10, 20).
        SurfaceRect r{v[2], v[3], v[2] + v[4], v[3] + v[5]};
        CopySurface(*s, v[0], v[1], *src, &r, true);
    }
    return s;
}

// Lines count by position: size, panel colour, frame colour, ink colour, then pairs of a position
// and its text. It works through the shared pen and font colours 1 and 2, so code that depends on
// those must set them again after a card is built.
SurfacePtr BuildTextCard(const std::vector<uint8_t>& data, const std::string& name)
{
    const auto lines = SplitTextLines(data);
    if (lines.size() < 4)
        FatalStop("Unexpected end of file " + name);
    const auto size = ParseIntegers(lines[0], 2, name);
    SurfacePtr s =
        CreateSystemSurface(std::clamp(size[0], 1, MaxPictureSide()), std::clamp(size[1], 1, MaxPictureSide()));
    const auto panel = ParseIntegers(lines[1], 3, name);
    const uint16_t panelPixel = RGBToPixel(panel[0], panel[1], panel[2]);
    // FillSurface takes no colour of its own, so the pen has to hold the panel colour first and
    // gets the frame colour only after the fill.
    ThePen().CurrentColor = panelPixel;
    FillSurface(*s);
    SetFontColor(2, panelPixel);
    const auto frame = ParseIntegers(lines[2], 3, name);
    ThePen().CurrentColor =
        (uint32_t(frame[0] & 0xFF) << 16) | (uint32_t(frame[1] & 0xFF) << 8) | uint32_t(frame[2] & 0xFF);
    DrawFrame(*s, 0, 0, s->Height(), s->Width());
    const auto ink = ParseIntegers(lines[3], 3, name);
    SetFontColor(1, RGBToPixel(ink[0], ink[1], ink[2]));
    // Steps over a position and its text together. A last position without a text line counts as
    // having an empty text and draws nothing, though its numbers must still parse.
    for (size_t i = 4; i + 1 < lines.size() + 1 && i < lines.size(); i += 2) {
        const auto pos = ParseIntegers(lines[i], 2, name);
        const std::string text = i + 1 < lines.size() ? lines[i + 1] : std::string();
        if (text.empty())
            continue;
        // A leading "!" is a mark, not text: it is cut off and selects 1 instead of 2 as the last
        // argument.
        if (text[0] == '!')
            DrawFontText(*s, pos[0], pos[1], true, text.substr(1), 1);
        else
            DrawFontText(*s, pos[0], pos[1], true, text, 2);
    }
    return s;
}

SurfacePtr LoadImage(const std::string& name)
{
    if (!HasExtension(name)) {
        // The order decides when several files share a name: a layer script comes before a link
        // list, and both before a plain picture. If none exists, ".dat" is added, which satisfies
        // HasExtension and so ends the recursion; the kind then has to come from a package entry.
        for (const char* ext : {".lay", ".lnk", ".txt", ".jpg", ".bmp"})
            if (PlainFileExists(name + ext))
                return LoadImage(name + ext);
        return LoadImage(name + ".dat");
    }
    std::string kind = UpperAscii(name.substr(name.size() - 3));
    // Link lists and text cards are read as plain files only; packages are not searched for them.
    if (kind == "LNK" || kind == "TXT") {
        auto data = ReadGameFile(name);
        if (!data)
            FatalStop("Resource file " + name + " not found!");
        return kind == "LNK" ? BuildLinkList(*data, name) : BuildTextCard(*data, name);
    }
    std::vector<uint8_t> data;
    std::string where, damage;
    if (!FetchResource(name, true, kind, data, where, damage))
        FatalStop("Resource file " + name + " not found!");
    return Decode(data, kind, name);
}

bool ResourceExists(const std::string& name)
{
    if (!HasExtension(name)) {
        for (const char* ext : {".jpg", ".bmp", ".txt", ".lnk"})
            if (PlainFileExists(name + ext))
                return true;
        return ResourceExists(name + ".dat");
    }
    if (PlainFileExists(name))
        return false;
    if (!OpenPackage(PackageFor(name), package_format::PictureSeed))
        return false;
    const bool found = FindEntry(EntryNameFor(name)) != 0;
    ClosePackage();
    return found;
}

// Returns the cached pointer itself, so drawing on the surface changes the picture for everyone
// who asks for it. Names are compared exactly, so "Sea.bmp" and "sea.bmp" are loaded and kept
// separately.
SurfacePtr CachedSurface(const std::string& rawName)
{
    const std::string name = TrimBlanks(rawName);
    for (const auto& entry : State().cache)
        if (entry.name == name)
            return entry.surface;
    // Reached when a list or script being built asks, directly or through others, for its own
    // name. Without this stop the loads would nest without end.
    if (State().loading.count(name))
        FatalStop("Picture " + name + " refers to itself");
    State().loading.insert(name);
    SurfacePtr s;
    try {
        s = LoadImage(name);
    } catch (...) {
        // The name has to go when a load fails with an exception too, or the next request for it
        // would be reported as referring to itself.
        State().loading.erase(name);
        throw;
    }
    State().loading.erase(name);
    s->ColorKeyed = true;
    // Nothing is pushed out to make room. Once the cache is full, new pictures are still returned
    // but are loaded again at each request.
    if (int(State().cache.size()) < SurfaceCacheCapacity)
        State().cache.push_back({name.substr(0, 64), s});
    else
        LogLine("Surface cache full: " + name + " is not kept");
    return s;
}

// The names under way go as well, so a call in the middle of a load would take away the guard
// against pictures that name themselves.
void ClearSurfaceCache()
{
    State().cache.clear();
    State().loading.clear();
}

int SurfaceCacheCount()
{
    return int(State().cache.size());
}

// ---- Checking pictures without decoding them ----

namespace {

// Compares upper-case names, so the caller must convert the key first.
bool IsNumericLayerKey(const std::string& key)
{
    static const char* const keys[] = {"X",   "X1",  "Y",   "Y1",    "X2",     "Y2",      "SX1",
                                       "SY1", "SX2", "SY2", "WIDTH", "HEIGHT", "SPACING", "FONT"};
    for (const char* k : keys)
        if (key == k)
            return true;
    return false;
}

} // namespace

// Returns an empty string when the picture and all it refers to pass, else the first problem
// found. Extensions are tried in the same order as in LoadImage, so the file checked is the one
// that would be loaded.
std::string PictureCheck::Check(const std::string& rawName)
{
    const std::string name = TrimBlanks(rawName);
    if (!HasExtension(name)) {
        for (const char* ext : {".lay", ".lnk", ".txt", ".jpg", ".bmp"})
            if (PlainFileExists(name + ext))
                return Check(name + ext);
        return Check(name + ".dat");
    }
    // Good names are remembered for the life of this object, so a picture used by many lists is
    // examined once, and a file changed in between is not looked at again. Names with problems are
    // not kept.
    if (good_.count(name))
        return std::string();
    // If A lists B and B lists A, the second visit to A finds it still open, and the message
    // travels back up through B.
    if (open_.count(name))
        return "Picture " + name + " refers to itself";
    open_.insert(name);
    std::string problem = CheckResolved(name);
    open_.erase(name);
    if (problem.empty())
        good_.insert(name);
    return problem;
}

std::string PictureCheck::CheckResolved(const std::string& name)
{
    const std::string notFound = "Resource file " + name + " not found!";
    std::string kind = UpperAscii(name.substr(name.size() - 3));
    std::vector<uint8_t> data;
    std::string where, damage;
    if (kind == "LNK" || kind == "TXT") {
        auto plain = ReadGameFile(name);
        if (!plain)
            return notFound;
        data = std::move(*plain);
    } else if (!FetchResource(name, false, kind, data, where, damage)) {
        return notFound;
    }
    // Must come before any use of `data`, as a fetch that met damage also reports success.
    if (!damage.empty())
        return damage;
    if (kind == "LNK")
        return CheckLinkList(data, name);
    if (kind == "TXT")
        return CheckTextCard(data, name);
    // Tested after the fetch, because a package entry's kind byte may have turned another
    // extension into "LAY".
    if (kind == "LAY")
        return CheckLayerScript(data, name);
    if (kind != "JPG" && kind != "BMP")
        return "Unknown image format: " + where;
    const std::string why = PictureHeaderProblem(data, kind);
    return why.empty() ? std::string() : "Damaged picture " + where + ": " + why;
}

std::string PictureCheck::CheckLinkList(const std::vector<uint8_t>& data, const std::string& name)
{
    const auto lines = SplitTextLines(data);
    std::vector<int> v;
    std::string problem;
    bool sized = false;
    for (const std::string& line : lines) {
        if (BlankLine(line))
            continue;
        // `sized` tells the size line, with two numbers, from the piece lines, with six. It is
        // still false at the end when the file held only blank lines.
        if (!TryParseIntegers(line, sized ? 6 : 2, name, v, problem))
            return problem;
        if (sized)
            if (std::string p = Check(LinkPictureName(line)); !p.empty())
                return p;
        sized = true;
    }
    return sized ? std::string() : "Unexpected end of file " + name;
}

std::string PictureCheck::CheckTextCard(const std::vector<uint8_t>& data, const std::string& name)
{
    const auto lines = SplitTextLines(data);
    if (lines.size() < 4)
        return "Unexpected end of file " + name;
    std::vector<int> v;
    std::string problem;
    for (size_t i = 0; i < lines.size(); i += i < 4 ? 1 : 2)
        if (!TryParseIntegers(lines[i], i == 0 || i >= 4 ? 2 : 3, name, v, problem))
            return problem;
    return std::string();
}

// Tests number values, colours and the pictures named by SRC without running the script. Tokens
// without "=" and keys not listed here pass unexamined.
std::string PictureCheck::CheckLayerScript(const std::vector<uint8_t>& data, const std::string& name)
{
    std::vector<int> v;
    std::string problem;
    for (const std::string& line : LayerScriptLines(data)) {
        if (line[0] == '#' || line[0] == ';')
            continue;
        for (const std::string& token : LayerScriptTokens(line)) {
            const size_t eq = token.find('=');
            if (eq == std::string::npos)
                continue;
            const std::string key = UpperAscii(token.substr(0, eq));
            const std::string value = token.substr(eq + 1);
            if (IsNumericLayerKey(key) && !TryParseIntegers(value, 1, name, v, problem))
                return problem;
            if (key == "FILL" || key == "TEXTCOLOR") {
                // Colours without "H" are decimal numbers, one or three of them.
                size_t from = 0;
                for (;;) {
                    // Only TEXTCOLOR is split at commas: "255,128,0" is tested as 255, 128 and 0,
                    // with `from` at 0, 4 and 8. A FILL value is tested as one piece.
                    const size_t comma = key == "TEXTCOLOR" ? value.find(',', from) : std::string::npos;
                    const std::string colour = value.substr(from, comma == std::string::npos ? comma : comma - from);
                    if (UpperAscii(colour).find('H') == std::string::npos &&
                        !TryParseIntegers(colour, 1, "colour value", v, problem))
                        return problem + " (" + name + ")";
                    if (comma == std::string::npos)
                        break;
                    from = comma + 1;
                }
            }
            // Goes back through Check, so a script that names itself is caught by the set of open
            // names.
            if (key == "SRC")
                if (std::string p = Check(value); !p.empty())
                    return p;
        }
    }
    return std::string();
}

// Gives the script CachedSurface as its source of pictures, so what it loads is shared through the
// cache and falls under the same guard against circles.
SurfacePtr RunLayerScript(const std::vector<uint8_t>& script, const std::string& name)
{
    return RunLayerScript(script, name, LayerPictureSource(CachedSurface));
}

} // namespace glimmerock::engine
