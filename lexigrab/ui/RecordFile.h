#pragma once
// The one way lexigrab writes a file that holds something of the player's:
// the new contents go to a temporary file in the same folder ("<file>.tmp-"
// and six random characters); every write and the close are checked; the
// file is flushed to the disk, renamed over the old one, and the folder is
// flushed so that the rename itself survives a power cut.
//
// On a failure before the rename the old file is left exactly as it was, the
// temporary file is removed, and the caller gets false with the reason. A
// failure to flush the folder is reported as well, although the new file is
// in place by then.
#include <QByteArray>
#include <QString>

#include <functional>

namespace RecordFile {

// The steps of a write, in order, after the check CanWrite makes.
enum class Step { Check, Create, Write, Sync, Close, Rename, SyncFolder };

// Writes `bytes` as the new contents of `path`, creating its folder when
// missing. On failure returns false and, when `error` is given, sets it to a
// sentence naming the file and the reason.
bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Whether a write to `path` can be expected to succeed: its folder, or the
// nearest one above it that exists, may be written to. The reason when not.
bool CanWrite(const QString& path, QString* error = nullptr);

// Removes the temporary files a write of `path` left behind when it was cut
// short (the program killed, the power lost). Returns how many were removed.
int RemoveLeftovers(const QString& path);

// For tests: called before each step (before every write call for
// Step::Write, and by CanWrite as Step::Check). A non-zero result fails the
// step as if the system had returned that errno value; the hook may also end
// the process to play a kill at that point. An empty function removes it.
using FaultHook = std::function<int(Step)>;
void SetFaultHook(FaultHook hook);

} // namespace RecordFile
