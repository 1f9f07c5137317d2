/*
 * Makes the state of each lower layer, keeps the ownership here, and hands out plain pointers
 * through which the free functions reach it.
 */
#include "engine/Content.h"

#include "engine/EngineParts.h"

namespace glimmerock::engine {

Content::Content(const RuntimeSetup& setup)
    : runtime_(MakeRuntimeState(setup)), records_(MakeRecordWriterState()), pixels_(MakePixelState()),
      package_(MakePackageState()), fonts_(MakeFontState()), pictures_(MakePictureState()),
      layerScripts_(MakeLayerScriptState())
{
    SetContentParts({runtime_.get(), records_.get(), pixels_.get(), package_.get(), fonts_.get(), pictures_.get(),
                     layerScripts_.get()});
}

// The pointers are withdrawn before the members behind them are destroyed.
Content::~Content()
{
    // Cached pictures and open files go with their parts.
    SetContentParts({});
}

} // namespace glimmerock::engine
