/*
 * Turns command-line text into checked values and ends the process at the first one that does not
 * pass. Refuse and Fail do not return, so the other methods report no error to their caller, and
 * code after a call can rely on its result. Both leave through std::exit, which does not run the
 * destructors of the callers' local objects.
 */
#include "ToolCli.h"

#include "engine/RecordWriter.h"
#include "engine/Runtime.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

using namespace glimmerock::engine;

void ToolCli::HelpIfAsked(int argc, char** argv) const
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << help_;
            std::exit(0);
        }
    }
}

void ToolCli::Refuse(const std::string& argument, const std::string& reason) const
{
    std::cerr << program_ << ": " << argument << ": " << reason << " (see " << program_ << " --help)\n";
    std::exit(2);
}

void ToolCli::Fail(const std::string& file, const std::string& reason) const
{
    std::cerr << program_ << ": " << file << ": " << reason << "\n";
    std::exit(1);
}

void ToolCli::Warn(const std::string& text) const
{
    std::cerr << program_ << ": warning: " << text << "\n";
}

long ToolCli::Number(const std::string& option, const std::string& text, long lo, long hi) const
{
    const std::string shown = option.empty() ? Quoted(text) : option + " " + Quoted(text);
    const std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    errno = 0;
    char* end = nullptr;
    // The base is chosen here, not left to strtol, so a leading zero does not mean octal: "010" is
    // 10 and "0x10" is 16.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const long v = std::strtol(text.c_str(), &end, hex ? 16 : 10);
    // strtol skips leading blanks and reads empty text as 0, so both are tested separately. "12k"
    // stops at the k, and ERANGE catches overflow, which strtol would return as the largest or
    // smallest long.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || *end != '\0' || errno == ERANGE)
        Refuse(shown, "not a number; give " + range);
    if (v < lo || v > hi)
        Refuse(shown, "out of range; give " + range);
    return v;
}

// Moving i past the value keeps the caller's loop from reading it as an option.
std::string ToolCli::Value(int argc, char** argv, int& i, const std::string& what) const
{
    if (i + 1 >= argc)
        Refuse(argv[i], "needs " + what + " after it");
    return argv[++i];
}

void ToolCli::CheckOutput(const std::string& path) const
{
    std::error_code ec;
    if (path.empty())
        Refuse("''", "an empty name; give the file to write");
    // With ec given, a path that does not exist yet yields false instead of throwing.
    if (std::filesystem::is_directory(path, ec))
        Refuse(path, "is a directory; give the file to write");
}

void ToolCli::WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) const
{
    CheckOutput(path);
    const WriteResult r = WriteFileSafely(path, bytes.data(), bytes.size());
    if (!r)
        Fail(path, "cannot write (" + r.Describe() + ")");
}

std::string Quoted(const std::string& text)
{
    if (text.empty() || text.find(' ') != std::string::npos)
        return "'" + text + "'";
    return text;
}

std::string LowerFileName(const std::string& path)
{
    return LowerAscii(std::filesystem::path(path).filename().string());
}
