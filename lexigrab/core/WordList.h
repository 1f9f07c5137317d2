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

// Calls visit(begin, end) with the byte range of every line of `contents`,
// in order, per the format above. Any bytes are valid.
template <typename Visit>
void ForEachLine(std::string_view contents, Visit&& visit)
{
    std::size_t pos = 0;
    while (pos < contents.size()) {
        std::size_t end = contents.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? contents.size() : end + 1;
        if (end == std::string_view::npos)
            end = contents.size();
        // CR LF reads like LF, as a text-mode reader would see it.
        else if (end > pos && contents[end - 1] == '\r')
            --end;
        visit(pos, end);
        pos = next;
    }
}

// Splits file contents into lines per the format above.
std::vector<std::string> ParseWordList(std::string_view contents);

// Reads a whole file. Returns false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

} // namespace lexigrab
