/*
 * Gives the layers above their files, clock, log, sleep and program end. These work on the one
 * RuntimeState that Parts() points to, and most have a fallback for when there is none. Game names
 * pass through SplitName and are then looked up in the writable directory before the content
 * directory, while writing goes to the writable one alone. Failures run from FatalStop through the
 * installed handlers to EndProgram; on a thread other than the main one both throw
 * StoppedOffMainThread instead.
 */
#include "engine/Runtime.h"

#include "engine/EngineParts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace glimmerock::engine {

namespace fs = std::filesystem;

// Where the program's files are, how it ends, its clock and the handlers the
// layers above install.
struct RuntimeState {
    std::string writableDir;
    std::string contentDir;
    std::function<void(int, const std::string&)> endHandler;
    std::function<uint32_t()> clockOverride;
    bool logging = true;
    // Run by FatalStop before anything is logged or shown.
    std::function<void()> rescue;
    std::function<void(const std::string&)> showFatal;
    // True while FatalStop is at work, so that a second stop raised by a handler does not start
    // over.
    bool stopping = false;
    std::function<void()> keepAlive;
    std::function<void(int)> sleep;
    // The thread that creates the state counts as the main thread, so MakeRuntimeState has to be
    // called there.
    std::thread::id mainThread = std::this_thread::get_id();
    // The log stays open for the whole run; the lock lets a loading thread
    // write to it too.
    std::mutex logLock;
    std::ofstream log;
    // The path the open log belongs to; LogLine compares it to notice a changed writable
    // directory.
    std::string logPath;
};

// The rescue, fatal message, keep-alive and sleep handlers stay empty until their setters are
// called.
std::shared_ptr<RuntimeState> MakeRuntimeState(const RuntimeSetup& setup)
{
    auto state = std::make_shared<RuntimeState>();
    state->writableDir = setup.writableDir;
    state->contentDir = setup.contentDir;
    state->logging = setup.logging;
    state->endHandler = setup.endProgram;
    state->clockOverride = setup.clock;
    return state;
}

namespace {

// The runtime of the Content alive, or null: with none, files are looked up
// from the working directory, the clock is the real one and no handler runs.
RuntimeState* Alive()
{
    return Parts().content.runtime;
}

// The state a setter changes. Clearing a handler with none alive is nothing
// to do; setting one is a mistake of the caller.
RuntimeState* ForSetting(bool clearing)
{
    RuntimeState* s = Alive();
    if (!s && !clearing)
        NoEngine("runtime");
    return s;
}

const std::string& NoDirectory()
{
    // Static, because the directory getters return references that must outlive the call.
    static const std::string empty;
    return empty;
}

} // namespace

namespace {

// Takes both kinds of slash and drops empty and "." parts, so "/modes\.\Main" gives "modes" and
// "Main" and a leading slash cannot make the name absolute. ".." is kept, as the callers treat it
// differently: ResolveUnder refuses the name, WritablePath leaves the part out.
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
    // A directory that was not set finds nothing, rather than falling back to the working
    // directory.
    if (base.empty() || parts.empty())
        return std::nullopt;
    fs::path cur(base);
    std::error_code ec;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "..")
            return std::nullopt;
        fs::path exact = cur / part;
        // The exact name has to be tried first: where two entries differ only in case, the scan
        // below takes whichever the directory lists first.
        if (fs::exists(exact, ec)) {
            cur = exact;
            continue;
        }
        // Case is ignored for ASCII letters only. Each part is matched by itself, so "MODES\main"
        // finds "modes/Main".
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
    // The parts may have led to a folder, which exists but cannot be read as a file.
    if (!fs::is_regular_file(cur, ec))
        return std::nullopt;
    return cur.string();
}

} // namespace

void SetClockOverride(std::function<uint32_t()> clock)
{
    if (RuntimeState* s = ForSetting(!clock))
        s->clockOverride = std::move(clock);
}

uint32_t NowMs()
{
    if (RuntimeState* s = Alive(); s && s->clockOverride)
        return s->clockOverride();
    using namespace std::chrono;
    // The count wraps after 2^32 ms, about 49.7 days. Unsigned differences stay right across the
    // wrap: 5 - 4294967290 gives 11. The steady clock does not jump when the system time is set.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetBaseDirectories(const std::string& writableDir, const std::string& contentDir)
{
    RuntimeState* s = ForSetting(false);
    s->writableDir = writableDir;
    s->contentDir = contentDir;
}

// The reference points into the state, so it lasts no longer than that, and SetBaseDirectories
// changes the text behind it.
const std::string& WritableDirectory()
{
    return Alive() ? Alive()->writableDir : NoDirectory();
}
const std::string& ContentDirectory()
{
    return Alive() ? Alive()->contentDir : NoDirectory();
}

std::string WritablePath(const std::string& name)
{
    // With no writable directory the path starts at the working directory. The name keeps its case
    // as given, since the file may not exist yet: "..\save\a.rec" becomes "./save/a.rec".
    fs::path p(WritableDirectory().empty() ? std::string(".") : WritableDirectory());
    for (const auto& part : SplitName(name))
        if (part != "..")
            p /= part;
    return p.string();
}

std::optional<std::string> FindReadFile(const std::string& name)
{
    const auto parts = SplitName(name);
    // The writable directory goes first, so a file there hides one of the same name in the content
    // directory.
    if (auto p = ResolveUnder(WritableDirectory(), parts))
        return p;
    return ResolveUnder(ContentDirectory(), parts);
}

bool PlainFileExists(const std::string& name)
{
    return FindReadFile(name).has_value();
}

std::optional<std::vector<uint8_t>> ReadGameFile(const std::string& name)
{
    auto path = FindReadFile(name);
    if (!path)
        return std::nullopt;
    // Opened at its end, so that tellg gives the size; seekg then goes back to the start for
    // reading.
    std::ifstream in(*path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size))
        return std::nullopt;
    // An empty file gives an empty vector, which callers can tell from the nullopt of a missing or
    // unreadable one.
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
            // CR LF counts as one line end, a lone CR or LF as one too: "a\r\n\r\nb" gives "a", ""
            // and "b".
            if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
        }
    }
    // Only a last line without a line end is still waiting here, so "a\n" gives one line, not a
    // second empty one.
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

WriteResult WriteGameFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return WriteFileSafely(WritablePath(name), bytes.data(), bytes.size());
}

void StartLog()
{
    if (RuntimeState* s = Alive()) {
        const std::lock_guard<std::mutex> lock(s->logLock);
        // The old stream must be closed before the file is removed, or later lines would go on
        // into the deleted file. LogLine then finds it closed and appends to the new one. clear()
        // drops an earlier error that would block writing.
        s->log.close();
        s->log.clear();
    }
    std::error_code ec;
    const std::string path = WritablePath("Log.txt");
    fs::create_directories(fs::path(path).parent_path(), ec);
    fs::remove(path, ec);
    std::ofstream out(path, std::ios::trunc);
    out << "Game log:\n";
}

void SetLoggingEnabled(bool enabled)
{
    // Logging is on by default, so switching it on with no state alive is nothing to do; switching
    // it off needs one.
    if (RuntimeState* s = ForSetting(enabled))
        s->logging = enabled;
}

void LogLine(const std::string& text)
{
    RuntimeState* s = Alive();
    if (!s) {
        // With no state there is nowhere to keep a stream or a lock, so the file is opened for
        // this one line.
        std::ofstream out(WritablePath("Log.txt"), std::ios::app);
        out << text << '\n';
        return;
    }
    if (!s->logging)
        return;
    const std::lock_guard<std::mutex> lock(s->logLock);
    // Opened once (and again should the writable directory change); every
    // line is flushed, so the log is whole up to the moment of a crash.
    const std::string path = WritablePath("Log.txt");
    if (!s->log.is_open() || s->logPath != path) {
        s->log.close();
        s->log.clear();
        s->log.open(path, std::ios::app);
        s->logPath = path;
    }
    s->log << text << '\n';
    s->log.flush();
    // A line the disk refused is lost, as before; the next one opens the
    // log again rather than stay silent for the rest of the run.
    if (!s->log)
        s->log.close();
}

void SetEndProgramHandler(std::function<void(int, const std::string&)> handler)
{
    if (RuntimeState* s = ForSetting(!handler))
        s->endHandler = std::move(handler);
}

bool OnMainThread()
{
    const RuntimeState* s = Alive();
    // With no state alive there is no main thread on record, and any thread passes.
    return !s || std::this_thread::get_id() == s->mainThread;
}

void MainThreadOnly(const char* what)
{
    if (!OnMainThread())
        throw StoppedOffMainThread(std::string(what) + " is left to the main thread");
}

void EndProgram(int exitCode, const std::string& reason)
{
    // A side thread must not run the end handler or end the process under the main thread; the
    // exception unwinds it instead, with the reason as its text.
    if (!OnMainThread())
        throw StoppedOffMainThread(reason.empty() ? std::string("program end") : reason);
    if (RuntimeState* s = Alive(); s && s->endHandler) {
        // A copy: the handler may throw past the end of this Content.
        const auto handler = s->endHandler;
        handler(exitCode, reason);
    }
    // _Exit runs no destructors and flushes no streams, so buffered output would be lost. It is
    // also reached when the end handler returns.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

void SetStopRescue(std::function<void()> rescue)
{
    if (RuntimeState* s = ForSetting(!rescue))
        s->rescue = std::move(rescue);
}

void SetFatalMessageHandler(std::function<void(const std::string&)> show)
{
    if (RuntimeState* s = ForSetting(!show))
        s->showFatal = std::move(show);
}

void FatalStop(const std::string& message)
{
    if (!OnMainThread())
        throw StoppedOffMainThread(message.empty() ? std::string("program end") : message);
    // An empty message is an ordinary end with code 0 and writes no Error.rep.
    const int code = message.empty() ? 0 : 1;
    RuntimeState* state = Alive();
    // A handler below has stopped the program once more: end at once with the new message, without
    // calling the handlers again.
    if (state && state->stopping)
        EndProgram(code, message);
    // Cleared again if a test turns the ending into an exception.
    struct Stopping {
        RuntimeState* s;
        explicit Stopping(RuntimeState* state) : s(state)
        {
            if (s)
                s->stopping = true;
        }
        ~Stopping()
        {
            if (s)
                s->stopping = false;
        }
    } stopping(state);
    // First of all, while nothing has been written or shown yet that could fail or hold things up.
    if (state && state->rescue)
        state->rescue();
    LogLine("DxClose launched");
    if (!message.empty()) {
        std::error_code ec;
        const std::string path = WritablePath("Error.rep");
        fs::create_directories(fs::path(path).parent_path(), ec);
        std::ofstream out(path, std::ios::trunc);
        out << message << '\n';
        // Closed before the message is shown, so the report is complete on disk even if the
        // program is killed while the message is up.
        out.close();
        if (state && state->showFatal)
            state->showFatal(message);
    }
    // A stop with a message is a failure and says so to whoever started us.
    EndProgram(code, message);
}

std::string Cp866ToUtf8(const std::string& text)
{
    static const uint16_t upper[128] = {
        0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
        0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
        0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
        0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
        0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
        0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
        0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
        0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
        0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
        0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
    };
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const uint8_t b = static_cast<uint8_t>(ch);
        if (b < 0x80) {
            out += ch;
            continue;
        }
        // The table holds the code points for bytes 0x80 to 0xFF in order. Those below 0x800 take
        // two UTF-8 bytes, the others three: 0x0410 becomes D0 90 and 0x2591 becomes E2 96 91.
        // 16-bit entries never need a fourth byte.
        const uint16_t u = upper[b - 0x80];
        if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

// Changes ASCII letters only and ignores the locale, so bytes from 0x80 up, such as CP866 text,
// pass through unchanged.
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

// Reads the first expected numbers of the line and ignores what follows them: "12, -5 foo" gives
// 12 and -5 when two are expected, but fails at "foo" when three are. On failure values keeps the
// numbers read so far.
bool TryParseIntegers(const std::string& line, size_t expected, const std::string& fileName, std::vector<int>& values,
                      std::string& problem)
{
    values.clear();
    size_t i = 0;
    auto isSep = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    while (values.size() < expected) {
        // A run of separators counts as one, so "1,,2" gives 1 and 2 with no empty field between
        // them.
        while (i < line.size() && isSep(line[i]))
            ++i;
        size_t start = i;
        if (i < line.size() && (line[i] == '-' || line[i] == '+'))
            ++i;
        size_t digits = i;
        long long v = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            // Stops adding digits once v reaches 100000000, so v never exceeds 999999999 and fits
            // an int. Further digits are still skipped: "12345678901" gives 123456789.
            if (v < 100000000)
                v = v * 10 + (line[i] - '0');
            ++i;
        }
        // Fails when there is no digit at all, as at the end of the line or after a lone sign, and
        // when a number runs into other text, as in "12a".
        if (i == digits || (i < line.size() && !isSep(line[i]))) {
            problem = "Invalid numeric value in " + fileName + ": \"" + line.substr(start) + "\"";
            return false;
        }
        values.push_back(static_cast<int>(line[start] == '-' ? -v : v));
    }
    return true;
}

std::vector<int> ParseIntegers(const std::string& line, size_t expected, const std::string& fileName)
{
    std::vector<int> values;
    std::string problem;
    if (!TryParseIntegers(line, expected, fileName, values, problem))
        FatalStop(problem);
    return values;
}

void KeepAlive()
{
    // Does nothing on a loading thread, so shared code may call it without asking where it runs.
    if (RuntimeState* s = Alive(); s && s->keepAlive && OnMainThread())
        s->keepAlive();
}

void SetKeepAlive(std::function<void()> keepAlive)
{
    if (RuntimeState* s = ForSetting(!keepAlive))
        s->keepAlive = std::move(keepAlive);
}

void EngineSleep(int ms)
{
    // The pump's platform installs its own sleep here through SetPumpPlatform; without a handler
    // the thread simply sleeps.
    if (RuntimeState* s = Alive(); s && s->sleep)
        s->sleep(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetSleepHandler(std::function<void(int)> sleep)
{
    if (RuntimeState* s = ForSetting(!sleep))
        s->sleep = std::move(sleep);
}

} // namespace glimmerock::engine
