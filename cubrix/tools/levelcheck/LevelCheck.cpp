/*
 * Judges a puzzle file by playing it through the game's own GameFlow on a hand-advanced clock, in
 * a temporary game tree. checkLevel first validates the files, then plays one run with the solve
 * button (or with nobody playing) and, when there is a solution, a second run that clicks the same
 * placements at a slower pace. Both runs are PuzzleRun objects, whose frame() moves the clock, the
 * game and the reaction counter together. The figures gather in a LevelCheckResult, which
 * difficulty and describe turn into a score and a report. runLevelCheck is the command line around
 * this, and solvedByRandomPlay reuses the same tree and run with random clicks.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cubrix/GameFlow.h"
#include "cubrix/RecordFiles.h"
#include "cubrix/ScriptFile.h"

namespace cubrix {

namespace fs = std::filesystem;

namespace {

// Game time passed by one PuzzleRun::frame(). The frame limits divide by it, and the trace
// interval of 33 frames used by runLevelCheck comes to 990 ms.
constexpr std::uint32_t FrameMs = 30;

// A scratch directory removed when the check ends.
class ScratchDir {
public:
    // The serial keeps two directories apart when one process creates both within the same clock
    // tick. Failure to create the directory throws, so a constructed ScratchDir has its folder.
    ScratchDir()
    {
        static std::atomic<unsigned> serial{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ =
            fs::temp_directory_path() / ("cubrix-levelcheck-" + std::to_string(stamp) + "-" + std::to_string(serial++));
        fs::create_directories(path_);
    }
    ~ScratchDir()
    {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do; a directory that cannot be removed is left behind.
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
    // Keeps the complaint instead of showing it. PuzzleRun::enter takes a non-empty brokenPath as
    // the sign that the game rejected the level.
    void showBrokenLevel(const std::string& path, const std::string& reason) override
    {
        brokenPath = path;
        brokenReason = reason;
    }
    std::string brokenPath, brokenReason;

private:
    int level_;
};

// Also bounds the work of prepareTree, which makes one copy of the level file for each number up
// to the chosen one.
constexpr int HighestLevel = 1000;
// A player's pace: one placement in this many milliseconds at the most.
constexpr double HumanPaceMs = 1200;

// The four outcomes named here are the ones PuzzleRun::finished() accepts as an end; a run stopped
// by its frame limit reads "unfinished".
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

// Draws one text line per row. Falling is tested before the state, so a falling box shows as a
// capital or '*' whatever its cell state is. Colour 1 gives 'r' for a single box and 'R' for an
// anchor; a colour outside 1 to 6 must not index the letter tables and becomes '?' or '*'.
std::string boardPicture(const BoardGame& board)
{
    static const char singles[] = "?rgbymc";
    static const char larges[] = "?RGBYMC";
    std::string out;
    for (int y = 0; y < BoardGame::Size; ++y) {
        // Columns run from high to low, so x = 0 is at the right edge of the picture.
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

// Takes the number out of a name such as "Level12.box": 11 characters less 5 and 4 leave the
// digits "12". Anything else, including "Level.box", "Level0.box" and "Level1001.box", gives 1.
int levelNumberFromName(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    const std::string prefix = "Level", suffix = ".box";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 1;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // At most four digits, so std::stoi below can neither throw nor overflow.
    if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
        return 1;
    const int n = std::stoi(digits);
    return n >= 1 && n <= HighestLevel ? n : 1;
}

namespace {

// Watches the large boxes of a reaction as they are set off: how many at each
// depth of the chain (0 for a mixed box that charges by itself).
class ReactionWatch {
public:
    // Must run after every game step, since a box is counted only if it is seen while it is set
    // off. Each anchor counts once; one that is not yet set off stays unmarked and is looked at
    // again on the next frame.
    void frame(const BoardGame& board)
    {
        for (int i = 0; i < BoardGame::CellCount; ++i) {
            const Cell& c = board.cells()[static_cast<std::size_t>(i)];
            if (c.state != CellState::Anchor) {
                // Once the anchor is gone the cell is free to count again, for a later large box
                // in the same place.
                seen_[i] = false;
                continue;
            }
            if (seen_[i])
                continue;
            int depth = -1;
            if (c.hit == 1)
                depth = c.chain;
            else if (isMixed(c.colour) && c.phase == CellPhase::Formed)
                depth = 0;
            if (depth < 0)
                continue;
            seen_[i] = true;
            // Depths can first appear out of order, so any skipped ones are filled with zero.
            if (depth >= static_cast<int>(atDepth_.size()))
                atDepth_.resize(static_cast<std::size_t>(depth) + 1, 0);
            ++atDepth_[static_cast<std::size_t>(depth)];
        }
    }
    int boxes() const
    {
        int n = 0;
        for (int k : atDepth_)
            n += k;
        return n;
    }
    // Index of the deepest step reached. No reaction at all and a mixed box that set off nothing
    // both give 0.
    int depth() const { return atDepth_.empty() ? 0 : static_cast<int>(atDepth_.size()) - 1; }
    // Where one firing set off more boxes than the step before it had: the forks.
    int forks() const
    {
        // Sums only the increases from step to step: counts of 1, 3, 2, 4 give 2 + 0 + 2 = 4.
        int n = 0;
        for (std::size_t d = 0; d + 1 < atDepth_.size(); ++d)
            n += std::max(0, atDepth_[d + 1] - atDepth_[d]);
        return n;
    }

private:
    bool seen_[BoardGame::CellCount] = {};
    std::vector<int> atDepth_;
};

// One game of the puzzle under check, in its scratch tree.
class PuzzleRun {
public:
    PuzzleRun(const fs::path& content, const fs::path& data, int level, std::uint32_t seed)
        : random_(seed), dialogs_(level),
          flow_({clock_, sound_, particles_, random_, dialogs_, dialogs_, GamePaths{content.string(), data.string()}})
    {
        flow_.startUp();
    }

    // Welcome, menu, puzzle option, the slide into the game; false with the
    // reason in `why` when the puzzle was not reached.
    bool enter(int level, std::string& why)
    {
        // Both waits are bounded, at 60 frames (1.8 s of game time) and 200 frames (6 s), so a
        // game that gets stuck ends in a reason and not in an endless loop.
        flow_.clickAnywhere();
        for (int i = 0; i < 60 && flow_.transition() != cubrix::Transition::None; ++i)
            frame();
        flow_.clickOption(1);
        for (int i = 0; i < 200 && flow_.screen() != Screen::Playing; ++i)
            frame();
        // Tested before the screen and level, because the loader's own reason says more than the
        // general message below.
        if (!dialogs_.brokenPath.empty()) {
            why = dialogs_.brokenReason;
            return false;
        }
        if (flow_.screen() != Screen::Playing || flow_.board().level() != level) {
            why = "the game did not reach the puzzle";
            return false;
        }
        return true;
    }

    void frame()
    {
        // The clock moves first so that the step sees the new time, and the watch looks last so
        // that it sees the board the step produced.
        clock_.advance(FrameMs);
        flow_.stepFlow(1.f);
        watch_.frame(flow_.board());
        ++frames_;
    }
    bool finished() const
    {
        const Outcome o = flow_.outcome();
        return o == Outcome::Solved || o == Outcome::TimeUp || o == Outcome::PiecesDone || o == Outcome::Replay;
    }
    // Frames until the puzzle ends or the limit (its time and a margin) passes.
    void runOut(std::ostream* trace = nullptr, int traceEvery = 0)
    {
        // The limit counts from this call, not from the start of the level. A 60 s level gives
        // 2000 + 400 = 2400 frames, a margin of 12 s; a negative time limit counts as 0 and leaves
        // the 400 frames.
        const std::uint32_t start = clock_.nowMs();
        const long long limit = static_cast<long long>(std::max(flow_.goal().timeLimit, 0)) * 1000 / FrameMs + 400;
        for (long long i = 0; i < limit && !finished(); ++i) {
            frame();
            if (trace && traceEvery > 0 && i % traceEvery == 0)
                *trace << "t=" << (clock_.nowMs() - start) << " score " << flow_.board().score() << " counts "
                       << flow_.board().redCount() << "/" << flow_.board().greenCount() << "/"
                       << flow_.board().blueCount() << "\n"
                       << boardPicture(flow_.board());
        }
    }

    GameFlow& flow() { return flow_; }
    ManualClock& clock() { return clock_; }
    RandomSource& random() { return random_; }
    const ReactionWatch& watch() const { return watch_; }
    int frames() const { return frames_; }

private:
    // Members are constructed in the order declared, so everything handed to flow_ has to stay
    // above it.
    ManualClock clock_;
    SilentSound sound_;
    NoParticles particles_;
    StdRandom random_;
    CheckerDialogs dialogs_;
    GameFlow flow_;
    ReactionWatch watch_;
    int frames_ = 0;
};

// The scratch game tree for one check: the puzzle as number `level` (the ones
// before it copies of it), its solution, the level reached and three tries.
bool prepareTree(const fs::path& root, const std::string& levelPath, const std::string& solutionPath, int level,
                 std::string& why)
{
    std::error_code ec;
    const fs::path content = root / "content", data = root / "data";
    fs::create_directories(content / "Levels/Puzzle/Solutions", ec);
    fs::create_directories(data, ec);
    for (int n = 1; n <= level; ++n)
        if (!fs::copy_file(levelPath, content / GamePaths::puzzleLevel(n), ec)) {
            // The first copy that fails ends the preparation; the caller gets the system's message
            // through why.
            why = "cannot be copied: " + ec.message();
            return false;
        }
    if (!solutionPath.empty() && !fs::copy_file(solutionPath, content / GamePaths::solution(level), ec)) {
        why = "cannot be copied: " + ec.message();
        return false;
    }
    records::writePlayerLevel((data / GamePaths::playerLevel()).string(), level);
    // The solve button shows the solution only from the third try, and checkLevel relies on that
    // button for its playback.
    records::writeTryCount((data / GamePaths::tryCount(level)).string(), 3);
    return true;
}

} // namespace

LevelCheckResult checkLevel(const std::string& levelPath, const std::string& solutionPath, int level,
                            std::ostream* trace, int traceEvery)
{
    LevelCheckResult result;
    // For the checks made before loaded is set: describe then prints the file and reason, and
    // runLevelCheck returns 2.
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

    // Declared before the runs so that it is destroyed after them; the tree exists for as long as
    // a game uses it.
    ScratchDir scratch;
    std::string why;
    if (!prepareTree(scratch.path(), levelPath, solutionPath, level, why))
        return fail(levelPath, why);
    const fs::path content = scratch.path() / "content", data = scratch.path() / "data";

    // The solve button's playback of the solution, or nobody playing.
    PuzzleRun run(content, data, level, 1);
    if (!run.enter(level, why))
        return fail(levelPath, why);
    GameFlow& flow = run.flow();
    result.loaded = true;
    result.timeLimit = flow.goal().timeLimit;
    result.needRed = flow.goal().needRed;
    result.needGreen = flow.goal().needGreen;
    result.needBlue = flow.goal().needBlue;
    flow.clickAnywhere(); // the first click starts the level
    if (withSolution) {
        flow.clickSolveButton();
        flow.clickAnywhere();
    }
    // Taken after the opening clicks, so secondsUsed leaves out the way through the menu.
    const std::uint32_t start = run.clock().nowMs();
    run.runOut(trace, traceEvery);
    result.outcome = outcomeName(flow.outcome());
    result.solved = flow.outcome() == Outcome::Solved;
    result.score = flow.board().score();
    result.redCount = flow.board().redCount();
    result.greenCount = flow.board().greenCount();
    result.blueCount = flow.board().blueCount();
    result.secondsUsed = static_cast<double>(run.clock().nowMs() - start) / 1000.0;
    // Counts from the start of the run, menu frames included, so it covers more time than
    // secondsUsed.
    result.frames = run.frames();
    result.largeBoxes = run.watch().boxes();
    result.chainDepth = run.watch().depth();
    result.branching = run.watch().forks();
    if (!withSolution)
        return result;

    // The same placements clicked at a player's pace: no faster than one a
    // HumanPaceMs, and never sooner than the solution waits for its reactions.
    Script solution;
    readScriptFile(solutionPath, solution);
    PuzzleRun human(content, data, level, 1);
    if (!human.enter(level, why))
        return fail(levelPath, why);
    GameFlow& play = human.flow();
    play.clickAnywhere();
    const std::uint32_t humanStart = human.clock().nowMs();
    // Due times in ms since the human run's start. With entries due at 500, 1000 and 4000, the
    // gaps are 500, 500 and 3000; the first click comes at 0, the second at 1200 and the third at
    // 2400, and due ends at 5400.
    double due = 0, previousDue = 0;
    bool refused = false;
    for (const ScriptEntry& e : solution.entries) {
        // previousDue stays as it was for a skipped entry, so its time falls into the gap of the
        // next placement.
        if (e.kind != ScriptEntry::Placement)
            continue;
        while (static_cast<double>(human.clock().nowMs() - humanStart) < due && !human.finished())
            human.frame();
        if (human.finished())
            break;
        const int before = play.board().placedCount();
        play.clickCell(e.x, e.y);
        // A click that leaves the placed count unchanged was not accepted. One such click is
        // enough to deny humanSolved, even if the puzzle ends solved.
        refused = refused || play.board().placedCount() == before;
        ++result.placements;
        // The solution's gap after this placement (its due time less the one
        // before), stretched to a player's pace.
        due += std::max(HumanPaceMs, e.due - previousDue);
        previousDue = e.due;
    }
    human.runOut();
    result.humanSolved = play.outcome() == Outcome::Solved && !refused;
    result.humanSeconds = static_cast<double>(human.clock().nowMs() - humanStart) / 1000.0;
    return result;
}

// False means either that the puzzle was not solved or that it could not be prepared or entered.
// The clicks draw from the same random source as the game, so an added or removed draw changes the
// rest of the run for a given seed.
bool solvedByRandomPlay(const std::string& levelPath, int level, std::uint32_t seed)
{
    ScratchDir scratch;
    std::string why;
    if (!prepareTree(scratch.path(), levelPath, "", level, why))
        return false;
    PuzzleRun run(scratch.path() / "content", scratch.path() / "data", level, seed);
    if (!run.enter(level, why))
        return false;
    GameFlow& flow = run.flow();
    flow.clickAnywhere();
    // A click on a free cell every few frames until the boxes run out.
    const long long limit = static_cast<long long>(std::max(flow.goal().timeLimit, 0)) * 1000 / FrameMs + 400;
    for (long long i = 0; i < limit && !run.finished(); ++i) {
        // The divisor, 2 to 21, is drawn anew on each frame. Frame 0 clicks whatever is drawn,
        // frame 60 clicks for 9 of the 20 divisors, and frame 61, a prime above 21, for none.
        if (i % (2 + static_cast<long long>(run.random().next() % 20)) == 0) {
            std::vector<int> free;
            for (int k = 0; k < BoardGame::CellCount; ++k)
                if (flow.board().cells()[static_cast<std::size_t>(k)].state == CellState::Empty)
                    free.push_back(k);
            if (!free.empty()) {
                const int k = free[run.random().next() % free.size()];
                // The index counts cells row after row, so the remainder is x and the quotient is
                // y.
                flow.clickCell(k % BoardGame::Size, k / BoardGame::Size);
            }
        }
        run.frame();
    }
    return flow.outcome() == Outcome::Solved;
}

// For 10 placements, branching 2, chain depth 3 and 45 s of a 60 s limit: 10 + 4 + 6 + 7.5 = 27.5.
// A limit of 0 counts as no time share, which avoids the division.
double difficulty(const LevelCheckResult& r)
{
    const double share = r.timeLimit > 0 ? r.humanSeconds / r.timeLimit : 0;
    return r.placements + 2.0 * r.branching + 2.0 * r.chainDepth + 10.0 * share;
}

std::string describe(const LevelCheckResult& r)
{
    std::ostringstream out;
    if (!r.loaded) {
        out << "error: " << r.errorFile << ": " << (r.error.empty() ? std::string("cannot be loaded") : r.error)
            << "\n";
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
    // Without a clicked solution these figures have no meaning, so the block is left out.
    if (r.placements > 0) {
        char line[160];
        // snprintf cuts the text to fit the buffer, and the difficulty line, being last, would be
        // lost first; enlarge the buffer when adding lines.
        std::snprintf(line, sizeof line,
                      "placements: %d\nlarge-boxes: %d\nchain-depth: %d\nbranching: %d\n"
                      "human-seconds: %.2f (%s)\ntime-share: %.0f%%\ndifficulty: %.1f\n",
                      r.placements, r.largeBoxes, r.chainDepth, r.branching, r.humanSeconds,
                      r.humanSolved ? "solved" : "not solved",
                      r.timeLimit > 0 ? 100.0 * r.humanSeconds / r.timeLimit : 0.0, difficulty(r));
        out << line;
    }
    return out.str();
}

} // namespace cubrix

namespace cubrix {

// Expects the arguments without the program name. Returns 0 when the first run solved the puzzle,
// 1 when it was played but not solved, and 2 for wrong usage or a puzzle that did not load. The
// slower run does not affect the code.
int runLevelCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const char* const usage = "usage: cubrix-levelcheck [--trace] [--level N] LEVEL.box [SOLUTION.box]\n";
    bool trace = false;
    // 0 stands for "not given", which is unambiguous because --level accepts nothing below 1.
    int level = 0;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--trace") {
            trace = true;
        } else if (args[i] == "--level") {
            const std::string n = i + 1 < args.size() ? args[++i] : std::string();
            // The length and digit tests come first so that std::stoi is only reached with a
            // number it can convert; a missing value arrives here as an empty string.
            if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(n) < 1 || std::stoi(n) > HighestLevel) {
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
    const LevelCheckResult result =
        checkLevel(files[0], files.size() > 1 ? files[1] : "", level, trace ? &out : nullptr, 33);
    out << describe(result);
    if (!result.loaded)
        return 2;
    return result.solved ? 0 : 1;
}

} // namespace cubrix
