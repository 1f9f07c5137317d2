/*
 * Builds the inputs the core tests run on: throwaway directories, whole-file reads, puzzle texts
 * and the path of the source tree. The broken puzzles mostly reuse the same row of 100 cell values
 * as the good one, so each goes wrong at the spot its reason names. Those reasons must follow the
 * reader's wording.
 */
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iterator>

namespace cubrix::test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter separates two directories made within one clock tick, where the time stamp alone
    // would repeat.
    path_ = fs::temp_directory_path() / ("cubrix-core-test-" + std::to_string(stamp) + "-" + std::to_string(serial++));
    fs::create_directories(path_);
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may have taken write permission from the directory, which would block deleting its
    // entries. The error code keeps the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& content) const
{
    const fs::path p = path_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
// Joins values with single spaces: a count of 3 and a first value of "7" give "7 0 0", and a count
// of 0 gives an empty string.
std::string cellValues(int count, const std::string& first = "0")
{
    std::string s = count > 0 ? first : "";
    for (int i = 1; i < count; ++i)
        s += " 0";
    return s;
}
} // namespace

std::string wholeLevel()
{
    return cellValues(100) + "\n60\n1 0 0\n1 2 3\n";
}

std::vector<BrokenLevel> brokenLevels()
{
    std::string random;
    std::uint32_t r = 12345;
    for (int i = 0; i < 300; ++i) {
        // The fixed seed and wrapping unsigned arithmetic repeat the same 300 bytes on every run.
        r = r * 1103515245u + 12345u;
        random.push_back(static_cast<char>(r >> 24));
    }
    // Newlines stay, so the 100 comma-joined cells form one long word, which the reason quotes
    // shortened.
    std::string csv = wholeLevel();
    for (char& ch : csv)
        if (ch == ' ')
            ch = ',';
    const std::string board = cellValues(100) + "\n";
    // After the cells come the time, three goals and the boxes: in "60 1 0 0 1 4" the boxes are 1
    // and 4, so box 2 is the bad one.
    return {
        {"empty", "", "the file is empty"},
        {"random bytes", random, "cell 1 of 100 is not a number"},
        {"cut inside the cells", cellValues(57), "the board ends after 57 of its 100 cells"},
        {"byte-order mark", "\xEF\xBB\xBF" + wholeLevel(), "cell 1 of 100 is not a number: \"???0\""},
        {"comma-separated", csv, "cell 1 of 100 is not a number: \"0,0,0,0,0,0,0,0,...\""},
        {"no time limit", board, "the time limit is missing"},
        {"time limit not a number", board + "sixty 1 0 0 1", "the time limit is not a number: \"sixty\""},
        {"goals cut short", board + "60 1 0", "the blue goal is missing"},
        {"goal not a number", board + "60 1 x 0 1", "the green goal is not a number: \"x\""},
        {"box not a number", board + "60 1 0 0 1 2 three", "box 3 of the list is not a number: \"three\""},
        {"cell value", cellValues(100, "7") + " 60 1 0 0 1", "the cell at row 1, column 1 holds 7"},
        {"no time", board + "0 1 0 0 1", "the time limit is 0 seconds"},
        {"negative goal", board + "60 -1 1 0 1", "the red goal is -1"},
        {"nothing to do", board + "60 0 0 0 1", "the goal asks for no large box at all"},
        {"box colour", board + "60 1 0 0 1 4", "box 2 of the list is 4"},
    };
}

fs::path sourceDir()
{
    if (const char* env = std::getenv("STUDIO_SOURCE_DIR"))
        return env;
    return CUBRIX_SOURCE_DIR;
}

} // namespace cubrix::test
