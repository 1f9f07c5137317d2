#include "WordList.h"

#include <fstream>
#include <iterator>

namespace lexigrab {

std::vector<std::string> ParseWordList(std::string_view contents)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < contents.size()) {
        std::size_t end = contents.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? contents.size() : end + 1;
        if (end == std::string_view::npos)
            end = contents.size();
        // CR LF reads like LF, as a text-mode reader would see it.
        else if (end > pos && contents[end - 1] == '\r')
            --end;
        lines.emplace_back(contents.substr(pos, end - pos));
        pos = next;
    }
    return lines;
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace lexigrab
