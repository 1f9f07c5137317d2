#include "cubrix/RecordFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace cubrix::records {

namespace fs = std::filesystem;

bool readInt32(std::istream& in, std::int32_t& value)
{
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4))
        return false;
    const std::uint32_t u =
        std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    value = static_cast<std::int32_t>(u);
    return true;
}

void writeInt32(std::ostream& out, std::int32_t value)
{
    const std::uint32_t u = static_cast<std::uint32_t>(value);
    const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
    out.write(b, 4);
}

bool openableForUpdate(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    return f.is_open();
}

namespace {

std::string intBytes(std::int32_t v)
{
    std::ostringstream out;
    writeInt32(out, v);
    return out.str();
}

bool readIntFile(const std::string& path, std::int32_t& value)
{
    std::ifstream in(path, std::ios::binary);
    return in && readInt32(in, value);
}

} // namespace

int readTryCount(const std::string& path, WriteResult* created)
{
    if (!openableForUpdate(path)) {
        const WriteResult written = replaceFile(path, intBytes(0));
        if (created)
            *created = written;
        return 0;
    }
    std::int32_t v = 0;
    if (!readIntFile(path, v))
        return 0;
    return v;
}

WriteResult writeTryCount(const std::string& path, int count)
{
    return replaceFile(path, intBytes(count));
}

int readPlayerLevel(const std::string& path, int fallback)
{
    std::int32_t v = 0;
    if (!openableForUpdate(path) || !readIntFile(path, v))
        return fallback;
    return v < 1 ? 1 : v;
}

WriteResult writePlayerLevel(const std::string& path, int level)
{
    return replaceFile(path, intBytes(level));
}

bool readHighScores(std::istream& in, HighScoreTable& table)
{
    const HighScoreTable defaults;
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(0, std::ios::beg);
    int complete = 0;
    for (int i = 0; i < HighScoreTable::Size; ++i) {
        std::int32_t score, length;
        if (!readInt32(in, score) || !readInt32(in, length) || length < 0)
            break;
        const std::streamoff here = in.tellg();
        if (end >= 0 && here >= 0 && length > end - here)
            break;
        const std::size_t keep = std::min<std::size_t>(static_cast<std::size_t>(length), HighScoreTable::MaxNameBytes);
        std::string name(keep, '\0');
        if (keep > 0 && !in.read(name.data(), static_cast<std::streamsize>(keep)))
            break;
        if (static_cast<std::size_t>(length) > keep &&
            !in.seekg(length - static_cast<std::streamoff>(keep), std::ios::cur))
            break;
        auto& e = table.entries[static_cast<std::size_t>(i)];
        e.score = score;
        e.name = HighScoreTable::fitName(name);
        complete = i + 1;
    }
    for (int i = complete; i < HighScoreTable::Size; ++i)
        table.entries[static_cast<std::size_t>(i)] = defaults.entries[static_cast<std::size_t>(i)];
    return complete > 0;
}

std::string highScoreBytes(const HighScoreTable& table)
{
    std::ostringstream out;
    for (const HighScoreEntry& e : table.entries) {
        const std::string name = HighScoreTable::fitName(e.name);
        writeInt32(out, e.score);
        writeInt32(out, static_cast<std::int32_t>(name.size()));
        out.write(name.data(), static_cast<std::streamsize>(name.size()));
    }
    return out.str();
}

HighScoreTable loadHighScores(const std::string& path, WriteResult* created)
{
    HighScoreTable table;
    if (!openableForUpdate(path)) {
        const WriteResult written = saveHighScores(path, table);
        if (created)
            *created = written;
        return table;
    }
    std::ifstream in(path, std::ios::binary);
    if (in)
        readHighScores(in, table);
    return table;
}

WriteResult saveHighScores(const std::string& path, const HighScoreTable& table)
{
    return replaceFile(path, highScoreBytes(table));
}

} // namespace cubrix::records
