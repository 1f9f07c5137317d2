/*
 * Reads word-list files into memory byte for byte and splits such contents into one string per
 * line.
 */
#include "WordList.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lexigrab {

std::vector<std::string> ParseWordList(std::string_view contents)
{
    std::vector<std::string> lines;
    ForEachLine(contents,
                [&](std::size_t begin, std::size_t end) { lines.emplace_back(contents.substr(begin, end - begin)); });
    return lines;
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    std::error_code error;
    // On Linux a directory can be opened as a stream and fails only when read, so it is turned
    // away first.
    if (std::filesystem::is_directory(path, error))
        return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // The length only sizes the reservation; the copy below runs to the end of the stream.
    const std::streamoff length = in.tellg();
    in.seekg(0);
    if (length > 0 && in)
        contents.reserve(static_cast<std::size_t>(length));
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace lexigrab
