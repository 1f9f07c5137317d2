#include "LevelCheck.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cubrix/GameFlow.h"
#include "cubrix/RecordFiles.h"

namespace cubrix {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t FrameMs = 30;

// A scratch directory removed when the check ends.
class ScratchDir {
public:
    ScratchDir()
    {
        static std::atomic<unsigned> serial{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / ("cubrix-levelcheck-" + std::to_string(stamp) + "-" + std::to_string(serial++));
        fs::create_directories(path_);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Answers the level dialog with the level under check and the question after a
// solution with "No!".
class CheckerDialogs final : public DefaultDialogs {
public:
    explicit CheckerDialogs(int level) : level_(level) {}
    LevelChoice chooseLevel(int) override { return {true, true, level_}; }
    void showBrokenLevel(const std::string& path, const std::string& reason) override
    {
        brokenPath = path;
        brokenReason = reason;
    }
    std::string brokenPath, brokenReason;

private:
    int level_;
};

constexpr int HighestLevel = 1000;

const char* outcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Solved: return "solved";
    case Outcome::TimeUp: return "time up";
    case Outcome::PiecesDone: return "pieces used up";
    case Outcome::Replay: return "replay";
    default: return "unfinished";
    }
}

} // namespace

std::string boardPicture(const BoardGame& board)
{
    static const char singles[] = "?rgbymc";
    static const char larges[] = "?RGBYMC";
    std::string out;
    for (int y = 0; y < BoardGame::Size; ++y) {
        for (int x = BoardGame::Size - 1; x >= 0; --x) {
            const Cell& c = board.cell(x, y);
            const int colour = toInt(c.colour);
            const bool known = colour >= 1 && colour <= 6;
            char ch = '.';
            if (c.phase == CellPhase::Falling)
                ch = known ? larges[colour] : '*';
            else if (c.state == CellState::Blocked)
                ch = '#';
            else if (c.state == CellState::Single)
                ch = known ? singles[colour] : '?';
            else if (c.state == CellState::Anchor)
                ch = known ? larges[colour] : '?';
            else if (c.state == CellState::Member)
                ch = '+';
            else if (c.state != CellState::Empty)
                ch = '?';
            out.push_back(ch);
        }
        out.push_back('\n');
    }
    return out;
}

int levelNumberFromName(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    const std::string prefix = "Level", suffix = ".box";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 1;
    const int n = std::stoi(digits);
    return n >= 1 && n <= HighestLevel ? n : 1;
}

LevelCheckResult checkLevel(const std::string& levelPath, const std::string& solutionPath, int level,
                            std::ostream* trace, int traceEvery)
{
    LevelCheckResult result;
    auto fail = [&result](const std::string& file, const std::string& why) {
        result.errorFile = file;
        result.error = why;
        return result;
    };
    std::error_code ec;
    if (!fs::is_regular_file(levelPath, ec))
        return fail(levelPath, fs::exists(levelPath, ec) ? "not a file" : "no such file");
    const LevelData parsed = checkPuzzleFile(levelPath);
    if (!parsed.opened)
        return fail(levelPath, "cannot be read");
    if (parsed.broken())
        return fail(levelPath, parsed.problem);
    const bool withSolution = !solutionPath.empty();
    if (withSolution && !fs::is_regular_file(solutionPath, ec))
        return fail(solutionPath, fs::exists(solutionPath, ec) ? "not a file" : "no such file");
    level = std::clamp(level, 1, HighestLevel);

    ScratchDir scratch;
    const fs::path content = scratch.path() / "content";
    const fs::path data = scratch.path() / "data";
    fs::create_directories(content / "Levels/Puzzle/Solutions", ec);
    fs::create_directories(data, ec);
    // The puzzles before it are copies, so that the game counts up to it.
    for (int n = 1; n <= level; ++n)
        if (!fs::copy_file(levelPath, content / GamePaths::puzzleLevel(n), ec))
            return fail(levelPath, "cannot be copied: " + ec.message());
    if (withSolution && !fs::copy_file(solutionPath, content / GamePaths::solution(level), ec))
        return fail(solutionPath, "cannot be copied: " + ec.message());
    // The level reached, and three tries recorded so that the solve button works.
    records::writePlayerLevel((data / GamePaths::playerLevel()).string(), level);
    records::writeTryCount((data / GamePaths::tryCount(level)).string(), 3);

    ManualClock clock;
    SilentSound sound;
    NoParticles particles;
    StdRandom random(1);
    CheckerDialogs dialogs(level);
    GameFlow flow({clock, sound, particles, random, dialogs, dialogs, GamePaths{content.string(), data.string()}});
    flow.startUp();

    auto frame = [&] {
        clock.advance(FrameMs);
        flow.stepFlow(1.f);
        ++result.frames;
    };
    // Welcome, menu, puzzle option, the slide into the game.
    flow.clickAnywhere();
    for (int i = 0; i < 60 && flow.transition != NoTransition; ++i)
        frame();
    flow.clickOption(1);
    for (int i = 0; i < 200 && flow.screen != Screen::Playing; ++i)
        frame();
    if (!dialogs.brokenPath.empty())
        return fail(dialogs.brokenPath, dialogs.brokenReason);
    if (flow.screen != Screen::Playing || flow.board.level != level)
        return fail(levelPath, "the game did not reach the puzzle");
    result.loaded = true;
    result.timeLimit = flow.goal.timeLimit;
    result.needRed = flow.goal.needRed;
    result.needGreen = flow.goal.needGreen;
    result.needBlue = flow.goal.needBlue;

    flow.clickAnywhere(); // the first click starts the level
    if (withSolution) {
        flow.clickSolveButton();
        flow.clickAnywhere();
    }
    const std::uint32_t start = clock.nowMs();
    const long long limitFrames = static_cast<long long>(std::max(flow.goal.timeLimit, 0)) * 1000 / FrameMs + 400;
    for (long long i = 0; i < limitFrames; ++i) {
        frame();
        if (trace && traceEvery > 0 && i % traceEvery == 0)
            *trace << "t=" << (clock.nowMs() - start) << " score " << flow.board.score << " counts " << flow.board.redCount
                   << "/" << flow.board.greenCount << "/" << flow.board.blueCount << "\n"
                   << boardPicture(flow.board);
        const Outcome o = flow.outcome;
        if (o == Outcome::Solved || o == Outcome::TimeUp || o == Outcome::PiecesDone || o == Outcome::Replay) {
            result.outcome = outcomeName(o);
            result.solved = o == Outcome::Solved;
            break;
        }
    }
    if (result.outcome.empty())
        result.outcome = outcomeName(flow.outcome);
    result.score = flow.board.score;
    result.redCount = flow.board.redCount;
    result.greenCount = flow.board.greenCount;
    result.blueCount = flow.board.blueCount;
    result.secondsUsed = static_cast<double>(clock.nowMs() - start) / 1000.0;
    return result;
}

std::string describe(const LevelCheckResult& r)
{
    std::ostringstream out;
    if (!r.loaded) {
        out << "error: " << r.errorFile << ": " << (r.error.empty() ? std::string("cannot be loaded") : r.error) << "\n";
        return out.str();
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", r.secondsUsed);
    out << "solved: " << (r.solved ? "yes" : "no") << "\n"
        << "outcome: " << r.outcome << "\n"
        << "score: " << r.score << "\n"
        << "red: " << r.redCount << "/" << r.needRed << "\n"
        << "green: " << r.greenCount << "/" << r.needGreen << "\n"
        << "blue: " << r.blueCount << "/" << r.needBlue << "\n"
        << "seconds: " << seconds << " of " << r.timeLimit << "\n";
    return out.str();
}

} // namespace cubrix

namespace cubrix {

int runLevelCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const char* const usage = "usage: cubrix-levelcheck [--trace] [--level N] LEVEL.box [SOLUTION.box]\n";
    bool trace = false;
    int level = 0;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--trace") {
            trace = true;
        } else if (args[i] == "--level") {
            const std::string n = i + 1 < args.size() ? args[++i] : std::string();
            if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1
                || std::stoi(n) > HighestLevel) {
                err << "cubrix-levelcheck: --level takes a number from 1 to " << HighestLevel << "\n" << usage;
                return 2;
            }
            level = std::stoi(n);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty() || files.size() > 2) {
        err << usage;
        return 2;
    }
    if (level == 0)
        level = levelNumberFromName(files[0]);
    // --trace: a picture of the board every second of game time, for designing levels.
    const LevelCheckResult result = checkLevel(files[0], files.size() > 1 ? files[1] : "", level, trace ? &out : nullptr, 33);
    out << describe(result);
    if (!result.loaded)
        return 2;
    return result.solved ? 0 : 1;
}

} // namespace cubrix
