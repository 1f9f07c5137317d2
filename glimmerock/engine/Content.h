// The state of the lower layers as one object: the base directories, the
// handlers and the clock of the runtime; the pixel format, the gamma
// table and the pen; the package reader; the fonts; the picture cache; the
// layer-script limits. While it lives the free functions of those layers
// (RGBToPixel, OpenPackage, LoadImage, DrawFontText, ...) act on it; used
// with none alive they end the program with a message.
//
// The Engine owns one. A program that uses packages, pictures or fonts
// without the screen machinery (the content tools, the fuzz targets) makes
// one of its own for as long as it works with them. One is alive at a time.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(3, "resources");

#include "engine/Colors.h"
#include "engine/DirectText.h"
#include "engine/LayerScript.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Runtime.h"

#include <memory>

namespace glimmerock::engine {

class Content {
public:
    // Every part at its start values: 5-6-5 pixels, the identity gamma
    // table, the pen's start values, no package open, no fonts, no pictures.
    // The runtime takes its start values from `setup`.
    explicit Content(const RuntimeSetup& setup = {});
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

private:
    std::shared_ptr<RuntimeState> runtime_;
    std::shared_ptr<RecordWriterState> records_;
    std::shared_ptr<PixelState> pixels_;
    std::shared_ptr<PackageState> package_;
    std::shared_ptr<FontState> fonts_;
    std::shared_ptr<PictureState> pictures_;
    std::shared_ptr<LayerScriptState> layerScripts_;
};

} // namespace glimmerock::engine
