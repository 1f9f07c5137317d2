// Writing a record file so that it is never lost half-way: the bytes go to a
// temporary file in the same folder, every write and the close are checked,
// the file is flushed to the disk and renamed over the old one, and the
// folder is flushed so the new name survives a power cut.
//
// On any failure before the rename the old file is untouched and the
// temporary file is removed; the caller learns which step failed and why.
// A temporary file left by a killed program ("<name>.<pid>.tmp") is removed
// by the next write into that folder.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(1, "runtime");

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace glimmerock::engine {

enum class WriteStep { CreateFolder, Open, Write, Sync, Close, Rename, SyncFolder };

struct WriteResult {
    bool ok = true;
    WriteStep step = WriteStep::Open; // where it failed (meaningless when ok)
    int error = 0;                    // errno of the failure

    explicit operator bool() const { return ok; }
    // "write: No space left on device" and the like, for the log.
    std::string Describe() const;
    // A few words for the player: "The disk is full", "The folder is write-protected"...
    std::string Reason() const;
};

// Writes the whole file at path (its folder is created when missing).
WriteResult WriteFileSafely(const std::string& path, const uint8_t* data, size_t size);

// Tests make a step fail: the hook is asked before every step and returns an
// errno value to fail with (0: go on). A failing Write step writes half of
// the bytes first, as a disk that fills up in the middle does. Null removes it.
void SetWriteFaultHook(std::function<int(WriteStep)> hook);

// The state of this module, owned by a Content object (Content.h); with none
// alive no fault is injected.
struct RecordWriterState;
std::shared_ptr<RecordWriterState> MakeRecordWriterState();

const char* WriteStepName(WriteStep step);

} // namespace glimmerock::engine
