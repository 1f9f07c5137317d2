#include "LevelCheck.h"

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

// Answers the level dialog with level 1 and the question after a solution with "No!".
class CheckerDialogs final : public DefaultDialogs {};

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

LevelCheckResult checkLevel(const std::string& levelPath, const std::string& solutionPath, std::ostream* trace, int traceEvery)
{
    LevelCheckResult result;
    ScratchDir scratch;
    const fs::path content = scratch.path() / "content";
    const fs::path data = scratch.path() / "data";
    std::error_code ec;
    fs::create_directories(content / "Levels/Puzzle/Solutions", ec);
    fs::create_directories(data, ec);
    if (!fs::is_regular_file(levelPath, ec) || !fs::copy_file(levelPath, content / GamePaths::puzzleLevel(1), ec)) {
        result.error = "the level file " + levelPath + " could not be read";
        return result;
    }
    const bool withSolution = !solutionPath.empty();
    if (withSolution
        && (!fs::is_regular_file(solutionPath, ec) || !fs::copy_file(solutionPath, content / GamePaths::solution(1), ec))) {
        result.error = "the solution file " + solutionPath + " could not be read";
        return result;
    }
    // Three tries recorded, so the solve button works.
    records::writeTryCount((data / GamePaths::tryCount(1)).string(), 3);

    ManualClock clock;
    SilentSound sound;
    NoParticles particles;
    StdRandom random(1);
    CheckerDialogs dialogs;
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
    if (flow.screen != Screen::Playing) {
        result.error = "the game did not reach the puzzle";
        return result;
    }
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
        out << "solved: no\nerror: " << (r.error.empty() ? std::string("the level could not be loaded") : r.error) << "\n";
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
