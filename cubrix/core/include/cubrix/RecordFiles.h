#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "cubrix/HighScoreTable.h"

namespace cubrix {

// The three small binary record files: 32-bit little-endian signed integers.
//
// A record file is read only when it can be opened for reading and writing; one
// that is missing or read-only counts as missing. Every write goes one way: a
// temporary file in the same folder, every write and the close checked, the file
// flushed to the disk, renamed over the old one, the folder flushed. A write that
// fails leaves the old file as it was and says why; the values stay in memory.
// (Only a failure to flush the folder comes after the rename: the new file is
// in place then, but may not survive a power cut, and that is reported too.)
namespace records {

// What a write did: ok, or why not (the file and the system's words).
struct WriteResult {
    bool ok = true;
    std::string reason; // empty when ok
    explicit operator bool() const { return ok; }
};

// The steps of a write, so that a test can make one of them fail the way the
// system would (a full disk at Write, a read-only folder at Open, ...).
enum class WriteStep { None, Folder, Open, Write, Flush, Close, Rename, FlushFolder };

// One integer from the start of a stream; false when fewer than 4 bytes.
bool readInt32(std::istream& in, std::int32_t& value);
void writeInt32(std::ostream& out, std::int32_t value);

// True when the file exists and opens for reading and writing.
bool openableForUpdate(const std::string& path);
// Replaces path with bytes (missing folders are made; a record that exists but
// is read-only is not replaced). failAt makes that step fail, for tests.
WriteResult replaceFile(const std::string& path, std::string_view bytes, WriteStep failAt = WriteStep::None);

// Try count file: one integer. Missing: 0 and a file holding 0 is written (how that
// went goes to created when given). Shorter than 4 bytes: 0 (the file is left alone).
int readTryCount(const std::string& path, WriteResult* created = nullptr);
WriteResult writeTryCount(const std::string& path, int count);

// Player level file: one integer. Missing or short: fallback. Values below 1 read as 1.
int readPlayerLevel(const std::string& path, int fallback);
WriteResult writePlayerLevel(const std::string& path, int level);

// High-score file: 10 entries of score, name length, name bytes, best first.
// Damaged files are read safely: a name longer than 49 bytes is read and cut
// to 49; a negative length, a length beyond the end of the file or a truncated
// entry stops the reading, and that entry and the ones after it take the default
// table's entries of their ranks. Returns false when the stream held no complete entry.
bool readHighScores(std::istream& in, HighScoreTable& table);
std::string highScoreBytes(const HighScoreTable& table);
// Missing file: the default table, which is then written (how that went goes to
// created when given).
HighScoreTable loadHighScores(const std::string& path, WriteResult* created = nullptr);
WriteResult saveHighScores(const std::string& path, const HighScoreTable& table);

} // namespace records

} // namespace cubrix
