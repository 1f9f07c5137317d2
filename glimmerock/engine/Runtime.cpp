#include "engine/Runtime.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string g_writableDir;
std::string g_contentDir;
std::function<void(int, const std::string&)> g_endHandler;

std::vector<std::string> SplitName(const std::string& name)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!cur.empty() && cur != ".")
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty() && cur != ".")
        parts.push_back(cur);
    return parts;
}

// Resolves the components under base, exact name first, then ignoring case.
// ".." components are refused so a name never leaves its base directory.
std::optional<std::string> ResolveUnder(const std::string& base, const std::vector<std::string>& parts)
{
    if (base.empty() || parts.empty())
        return std::nullopt;
    fs::path cur(base);
    std::error_code ec;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "..")
            return std::nullopt;
        fs::path exact = cur / part;
        if (fs::exists(exact, ec)) {
            cur = exact;
            continue;
        }
        const std::string wanted = LowerAscii(part);
        bool found = false;
        for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
            if (LowerAscii(it->path().filename().string()) == wanted) {
                cur = it->path();
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    if (!fs::is_regular_file(cur, ec))
        return std::nullopt;
    return cur.string();
}

} // namespace

namespace {
std::function<uint32_t()> g_clockOverride;
}

void SetClockOverride(std::function<uint32_t()> clock) { g_clockOverride = std::move(clock); }

uint32_t NowMs()
{
    if (g_clockOverride)
        return g_clockOverride();
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetBaseDirectories(const std::string& writableDir, const std::string& contentDir)
{
    g_writableDir = writableDir;
    g_contentDir = contentDir;
}

const std::string& WritableDirectory() { return g_writableDir; }
const std::string& ContentDirectory() { return g_contentDir; }

std::string WritablePath(const std::string& name)
{
    fs::path p(g_writableDir.empty() ? std::string(".") : g_writableDir);
    for (const auto& part : SplitName(name))
        if (part != "..")
            p /= part;
    return p.string();
}

std::optional<std::string> FindReadFile(const std::string& name)
{
    const auto parts = SplitName(name);
    if (auto p = ResolveUnder(g_writableDir, parts))
        return p;
    return ResolveUnder(g_contentDir, parts);
}

bool PlainFileExists(const std::string& name) { return FindReadFile(name).has_value(); }

std::optional<std::vector<uint8_t>> ReadGameFile(const std::string& name)
{
    auto path = FindReadFile(name);
    if (!path)
        return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return data;
}

std::vector<std::string> SplitTextLines(const std::vector<uint8_t>& data)
{
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < data.size(); ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

std::optional<std::vector<std::string>> ReadGameTextLines(const std::string& name)
{
    auto data = ReadGameFile(name);
    if (!data)
        return std::nullopt;
    return SplitTextLines(*data);
}

bool WriteGameFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = WritablePath(name);
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.good())
            return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}

void StartLog()
{
    std::error_code ec;
    const std::string path = WritablePath("Log.txt");
    fs::create_directories(fs::path(path).parent_path(), ec);
    fs::remove(path, ec);
    std::ofstream out(path, std::ios::trunc);
    out << "Game log:\n";
}

namespace {
bool g_logging = true;
}

void SetLoggingEnabled(bool enabled) { g_logging = enabled; }

void LogLine(const std::string& text)
{
    if (!g_logging)
        return;
    std::ofstream out(WritablePath("Log.txt"), std::ios::app);
    out << text << '\n';
}

void SetEndProgramHandler(std::function<void(int, const std::string&)> handler)
{
    g_endHandler = std::move(handler);
}

void EndProgram(int exitCode, const std::string& reason)
{
    if (g_endHandler)
        g_endHandler(exitCode, reason);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void FatalStop(const std::string& message)
{
    LogLine("DxClose launched");
    if (!message.empty()) {
        std::error_code ec;
        const std::string path = WritablePath("Error.rep");
        fs::create_directories(fs::path(path).parent_path(), ec);
        std::ofstream out(path, std::ios::trunc);
        out << message << '\n';
    }
    // A stop with a message is a failure and says so to whoever started us.
    EndProgram(message.empty() ? 0 : 1, message);
}

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::vector<int> ParseIntegers(const std::string& line, size_t expected, const std::string& fileName)
{
    std::vector<int> values;
    size_t i = 0;
    auto isSep = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    while (values.size() < expected) {
        while (i < line.size() && isSep(line[i]))
            ++i;
        size_t start = i;
        if (i < line.size() && (line[i] == '-' || line[i] == '+'))
            ++i;
        size_t digits = i;
        long long v = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            if (v < 100000000)
                v = v * 10 + (line[i] - '0');
            ++i;
        }
        if (i == digits || (i < line.size() && !isSep(line[i])))
            FatalStop("Invalid numeric value in " + fileName + ": \"" + line.substr(start) + "\"");
        values.push_back(static_cast<int>(line[start] == '-' ? -v : v));
    }
    return values;
}
