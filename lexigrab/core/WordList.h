// The word-list file format shared by "dictionary.txt" and
// "computerdictionary.txt": one word per line, lines ending in LF or CR LF,
// each line taken exactly as it stands (no trimming, no case folding, no
// sorting, duplicates and empty lines kept). A last line without a line end
// still counts; a line end at the very end of the file adds no empty entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lexigrab {

// Splits file contents into lines per the format above. Any bytes are valid.
std::vector<std::string> ParseWordList(std::string_view contents);

// Reads a whole file. Returns false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

} // namespace lexigrab
