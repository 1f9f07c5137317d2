// Command-line conventions of the content tools (glimmerock-pack,
// glimmerock-fontmaker, glimmerock-aafont):
// - --help or -h anywhere prints the tool's help on standard output, status 0;
// - a refused argument is one line on standard error that names it and says
//   why ("glimmerock-pack: --method zip: not one of ..."), status 2;
// - a failure while working (a file that cannot be read or written) is one
//   line naming the file, status 1;
// - a warning ("glimmerock-pack: warning: ...") says where the file format
//   changes what was asked; it never changes the status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ToolCli {
public:
    ToolCli(std::string program, std::string help) : program_(std::move(program)), help_(std::move(help)) {}

    // Prints the help and ends the program when any argument asks for it.
    void HelpIfAsked(int argc, char** argv) const;

    [[noreturn]] void Refuse(const std::string& argument, const std::string& reason) const;
    [[noreturn]] void Fail(const std::string& file, const std::string& reason) const;
    void Warn(const std::string& text) const;

    // The whole number in text, refused (naming `option text`) unless it lies
    // in lo..hi. Decimal, or hexadecimal after 0x.
    long Number(const std::string& option, const std::string& text, long lo, long hi) const;

    // The value after option argv[i] (i moves to it), refused when missing.
    std::string Value(int argc, char** argv, int& i, const std::string& what) const;

    // Refuses an output path that cannot be a file (a directory), before
    // any work is done.
    void CheckOutput(const std::string& path) const;

    // Writes the file whole (temporary file, renamed over the old one);
    // fails naming the file and the reason.
    void WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes) const;

    const std::string& Program() const { return program_; }

private:
    std::string program_;
    std::string help_;
};

// An option's text with quotes when it is empty or holds a space, for messages.
std::string Quoted(const std::string& text);

// The file name of a path, lower-cased, to compare with the names the game loads.
std::string LowerFileName(const std::string& path);
