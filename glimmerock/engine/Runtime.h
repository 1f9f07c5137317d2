// Runtime services of the screen engine: the millisecond clock, the log, the
// fatal stop and the lookup of the program's files.
//
// The engine library depends on the C++ standard library, Qt Core/Gui
// (QImage, QPainter for text) and libjpeg. The window, the presenting of the
// picture and the keyboard state live in engine/platform, so that everything
// here runs and is tested without a window.
//
// Files are named as the game names them: relative to the program's base,
// "\" or "/" as separators, case ignored. Reads look in the writable
// directory first, then in the read-only content; writes go to the writable
// directory only.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(1, "runtime");

#include "engine/RecordWriter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace glimmerock::engine {

// The start values of the runtime: the program's two base directories, the
// log, what ends the program (tests throw) and the clock (tests step it).
struct RuntimeSetup {
    std::string writableDir;
    std::string contentDir;
    bool logging = true;
    std::function<void(int exitCode, const std::string& reason)> endProgram;
    std::function<uint32_t()> clock;
};

// The state of this layer, owned by a Content object (Content.h). While none
// is alive, files are looked up from the working directory, the clock is the
// real one, the log is written and no handler runs; setting a handler then
// ends the program with a message, clearing one does nothing.
struct RuntimeState;
std::shared_ptr<RuntimeState> MakeRuntimeState(const RuntimeSetup& setup);

// Milliseconds from a monotonic clock, truncated to 32 bits.
uint32_t NowMs();
// Replaces the clock (tests); an empty function restores the real clock.
void SetClockOverride(std::function<uint32_t()> clock);

// Keeps the program answering during long work (loading a big picture):
// runs what the engine installed (the message pump), or nothing. On a
// loading thread (below) it does nothing: the main thread answers.
void KeepAlive();
void SetKeepAlive(std::function<void()> keepAlive);

// Sleeps for ms milliseconds through the installed sleep (the window
// system's), or a plain sleep of the thread when none is installed.
void EngineSleep(int ms);
void SetSleepHandler(std::function<void(int ms)> sleep);

// Appends one line to "Log.txt" in the writable directory. Safe to call from
// a loading thread.
void LogLine(const std::string& text);

// Logging is on in the game; fuzzing and benchmarks switch it off.
void SetLoggingEnabled(bool enabled);

// Deletes "Log.txt" and starts it anew with the line "Game log:".
void StartLog();

// Ends the program. First the stop rescue runs (the game saves a score the
// player has earned); then "DxClose launched" goes to the log; when a message
// is given, "Error.rep" is created anew holding it and it is shown to the
// player in a plain window; then the program ends, with exit code 1 when
// there was a message and 0 otherwise. A stop during a stop ends at once.
[[noreturn]] void FatalStop(const std::string& message = std::string());

// What FatalStop runs before anything else. It must not stop the program.
void SetStopRescue(std::function<void()> rescue);
// Shows FatalStop's message to the player and returns when it was read
// (the platform's plain window). Without one the message is only written.
void SetFatalMessageHandler(std::function<void(const std::string& message)> show);

// Text stored in the DOS Cyrillic code page (866) as UTF-8, for the console,
// the log and the player's eyes.
std::string Cp866ToUtf8(const std::string& text);

// Ends the program with an exit code. Every way out of the engine goes
// through here, so tests can replace the ending with an exception.
[[noreturn]] void EndProgram(int exitCode, const std::string& reason);

// The engine is driven from the thread that made its Content (the main
// thread). Loads may run ahead on a thread of their own (the start screen's
// pictures while the window is being made); there FatalStop and EndProgram
// stop nothing: they throw StoppedOffMainThread, and whoever started the
// thread does the work again on the main thread, where the stop is made and
// shown to the player.
struct StoppedOffMainThread : std::runtime_error {
    using std::runtime_error::runtime_error;
};
bool OnMainThread();
// For work left to the main thread (drawing text and reading pictures with
// the window system's libraries, which may not be ready yet): off it, gives
// up by throwing StoppedOffMainThread.
void MainThreadOnly(const char* what);

// Installs what EndProgram does instead of ending the process. The handler
// must not return (tests throw); when it returns the process ends anyway.
void SetEndProgramHandler(std::function<void(int exitCode, const std::string& reason)> handler);

// The program's two base directories: writable (logs, scores, written files)
// and read-only content. Either may be empty (not used).
void SetBaseDirectories(const std::string& writableDir, const std::string& contentDir);
const std::string& WritableDirectory();
const std::string& ContentDirectory();

// Converts a game file name ("Modes\Main\buttons.inf") to a path in the
// writable directory, creating no directories. Separators become "/".
std::string WritablePath(const std::string& name);

// Finds an existing plain file by its game name, ignoring case in every
// component; the writable directory wins over the content directory.
std::optional<std::string> FindReadFile(const std::string& name);

// True when FindReadFile finds the file.
bool PlainFileExists(const std::string& name);

// Reads a whole file found with FindReadFile. Empty optional when missing.
std::optional<std::vector<uint8_t>> ReadGameFile(const std::string& name);

// Reads a text file found with FindReadFile into lines (CR, LF or CRLF end a
// line). Empty optional when missing.
std::optional<std::vector<std::string>> ReadGameTextLines(const std::string& name);
// Lines of a text held in memory: CR, LF or CR LF end a line; a last line without an end counts.
std::vector<std::string> SplitTextLines(const std::vector<uint8_t>& data);

// Writes a file in the writable directory with WriteFileSafely: the old file
// stays whole unless the new one is completely on the disk.
WriteResult WriteGameFile(const std::string& name, const std::vector<uint8_t>& bytes);

// Upper-cases ASCII letters only (names and keywords are 8-bit text).
std::string UpperAscii(std::string s);
std::string LowerAscii(std::string s);

// Reads leading integers separated by blanks/tabs/commas from a line. A value
// that is not a number ends the program with a run-time error report, as a
// malformed data file does.
std::vector<int> ParseIntegers(const std::string& line, size_t expected, const std::string& fileName);
// The same without ending the program: false, with the message ParseIntegers
// would stop with, when the line does not start with `expected` numbers.
bool TryParseIntegers(const std::string& line, size_t expected, const std::string& fileName, std::vector<int>& values,
                      std::string& problem);

} // namespace glimmerock::engine
