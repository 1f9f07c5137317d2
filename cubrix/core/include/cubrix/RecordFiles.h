#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "cubrix/HighScoreTable.h"

namespace cubrix {

// The three small binary record files: 32-bit little-endian signed integers.
//
// A record file is read only when it can be opened for reading and writing; one
// that is missing or read-only counts as missing. Writes replace the file
// atomically (a temporary beside it, then a rename) and create missing folders;
// a write that fails changes nothing on disk and is not reported.
namespace records {

// One integer from the start of a stream; false when fewer than 4 bytes.
bool readInt32(std::istream& in, std::int32_t& value);
void writeInt32(std::ostream& out, std::int32_t value);

// True when the file exists and opens for reading and writing.
bool openableForUpdate(const std::string& path);
// Replaces path with bytes through a temporary and a rename. False on failure.
bool replaceFile(const std::string& path, const std::string& bytes);

// Try count file: one integer. Missing: 0 and a file holding 0 is written.
// Shorter than 4 bytes: 0 (the file is left alone).
int readTryCount(const std::string& path);
void writeTryCount(const std::string& path, int count);

// Player level file: one integer. Missing or short: fallback. Values below 1 read as 1.
int readPlayerLevel(const std::string& path, int fallback);
void writePlayerLevel(const std::string& path, int level);

// High-score file: 10 entries of score, name length, name bytes, best first.
// Damaged files are read safely: a name longer than 49 bytes is read and cut
// to 49; a negative length, a length beyond the end of the file or a truncated
// entry stops the reading, and that entry and the ones after it take the default
// table's entries of their ranks. Returns false when the stream held no complete entry.
bool readHighScores(std::istream& in, HighScoreTable& table);
std::string highScoreBytes(const HighScoreTable& table);
// Missing file: the default table, which is then written.
HighScoreTable loadHighScores(const std::string& path);
void saveHighScores(const std::string& path, const HighScoreTable& table);

} // namespace records

} // namespace cubrix
