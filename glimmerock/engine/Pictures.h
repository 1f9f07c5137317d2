// Pictures by resource name: a name without extension ("modes\Main\Image")
// is a plain file (.lay, .lnk, .txt, .jpg, .bmp tried in turn) or an entry of
// a package: "game.dat" for names without a directory part, else
// "<directory>\graphics.dat". Every decoded picture becomes a 16-bit surface.
//
// Kinds: JPEG and BMP pictures, layer scripts (".lay", see LayerScript.h),
// link lists (".lnk": a picture assembled from rectangles of other pictures)
// and text cards (".txt": a coloured panel with centred lines of text).
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(3, "resources");

#include "engine/LayerScript.h"
#include "engine/Surface.h"

#include <memory>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace glimmerock::engine {

// The state of this module, owned by a Content object (Content.h).
struct PictureState;
std::shared_ptr<PictureState> MakePictureState();

// The surface for a resource name; fatal when it cannot be found or decoded.
SurfacePtr LoadImage(const std::string& name);
// True when a plain file or package entry exists for the name.
bool ResourceExists(const std::string& name);

// The cached surface for a picture name (trimmed, compared exactly); loaded
// with LoadImage on first use, with black as its colour key.
SurfacePtr CachedSurface(const std::string& name);
void ClearSurfaceCache();
int SurfaceCacheCount();
constexpr int SurfaceCacheCapacity = 128;

// Runs a layer script whose SRC= pictures come from the surface cache.
SurfacePtr RunLayerScript(const std::vector<uint8_t>& script, const std::string& name);

// Decoders for data already in memory. They return null when the data cannot
// be decoded (LoadImage turns that into a fatal stop).
SurfacePtr DecodeJpeg(const std::vector<uint8_t>& data);
SurfacePtr DecodeBmp(const std::vector<uint8_t>& data);
// Why data of kind "JPG" or "BMP" is not a picture the decoders take, judged
// by its header alone; empty when it is one.
std::string PictureHeaderProblem(const std::vector<uint8_t>& data, const std::string& kind);
// Link lists and text cards end the program on malformed numbers, as the
// other text files do.
SurfacePtr BuildLinkList(const std::vector<uint8_t>& data, const std::string& name);
SurfacePtr BuildTextCard(const std::vector<uint8_t>& data, const std::string& name);

// Checks pictures the way LoadImage would load them, without decoding them:
// the file or package entry exists, a package entry reads back with both its
// checksums, a JPEG or BMP header is one the decoders take, and a layer
// script, link list or text card has its numbers where they belong and names
// only pictures that pass the same check. Remembers what it found good, so a
// picture named many times is read once.
class PictureCheck {
public:
    // Empty when the picture can be loaded, else a message naming the file.
    std::string Check(const std::string& name);

private:
    std::string CheckResolved(const std::string& name);
    std::string CheckLinkList(const std::vector<uint8_t>& data, const std::string& name);
    std::string CheckTextCard(const std::vector<uint8_t>& data, const std::string& name);
    std::string CheckLayerScript(const std::vector<uint8_t>& data, const std::string& name);

    std::set<std::string> good_;
    std::set<std::string> open_; // being checked: a picture that names itself
};

// Largest picture width or height accepted from outside data (8192 unless changed).
int MaxPictureSide();
void SetMaxPictureSide(int side);

} // namespace glimmerock::engine
