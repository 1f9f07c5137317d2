// Pictures by resource name: a name without extension ("modes\Main\Image")
// is a plain file (.lay, .lnk, .txt, .jpg, .bmp tried in turn) or an entry of
// a package: "game.dat" for names without a directory part, else
// "<directory>\graphics.dat". Every decoded picture becomes a 16-bit surface.
//
// Kinds: JPEG and BMP pictures, layer scripts (".lay", see LayerScript.h),
// link lists (".lnk": a picture assembled from rectangles of other pictures)
// and text cards (".txt": a coloured panel with centred lines of text).
#pragma once

#include "engine/Surface.h"

#include <cstdint>
#include <string>
#include <vector>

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

// Decoders for data already in memory. They return null when the data cannot
// be decoded (LoadImage turns that into a fatal stop).
SurfacePtr DecodeJpeg(const std::vector<uint8_t>& data);
SurfacePtr DecodeBmp(const std::vector<uint8_t>& data);
// Link lists and text cards end the program on malformed numbers, as the
// other text files do.
SurfacePtr BuildLinkList(const std::vector<uint8_t>& data, const std::string& name);
SurfacePtr BuildTextCard(const std::vector<uint8_t>& data, const std::string& name);

// Largest picture width or height accepted from outside data (8192 unless changed).
int MaxPictureSide();
void SetMaxPictureSide(int side);
