#pragma once

#include <istream>
#include <string>

#include "cubrix/ScriptEntry.h"

namespace cubrix {

// Reads a script: entries "1 column row colour delay" (x = 9 - column) and
// "3 name delay" until the end or the first unreadable token; other kind numbers
// are skipped one token at a time. Due times: a running total T grows by each
// delay d and the entry falls due at T + d. Pictures are numbered 1000 upward.
// A truncated last entry is dropped; a name longer than 79 characters is cut.
// The cursor is set to the first entry.
void readScript(std::istream& in, Script& script);
// From a file; a missing file gives an empty script.
void readScriptFile(const std::string& path, Script& script);

} // namespace cubrix
