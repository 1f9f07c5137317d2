// The flow: screens, modes, outcomes, tries, deadlines, help and solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "cubrix/GameFlow.h"
#include "cubrix/RecordFiles.h"

namespace cubrix {
namespace {

using test::readBytes;

// A level file from ten rows in screen order ('.' free, R G B boxes, '#' or a digit as is).
std::string levelText(const std::vector<std::string>& rows, int time, int red, int green, int blue,
                      const std::string& pieces)
{
    std::string out;
    for (int r = 0; r < 10; ++r) {
        // Rows that the caller leaves out are free, so levelText({}, ...) describes an empty board
        // and the file still has its 100 cells.
        const std::string row = r < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r)] : "..........";
        for (char ch : row) {
            switch (ch) {
            case 'R': out += "1 "; break;
            case 'G': out += "2 "; break;
            case 'B': out += "3 "; break;
            case '#': out += "9 "; break;
            case '.': out += "0 "; break;
            default: out += std::string(1, ch) + " ";
            }
        }
        out += "\n";
    }
    out += std::to_string(time) + "\n" + std::to_string(red) + " " + std::to_string(green) + " " +
           std::to_string(blue) + "\n";
    // Every letter other than R and G is written as blue, so a typing mistake in the piece text
    // does not show up here.
    for (char ch : pieces)
        out += std::string(ch == 'R' ? "1" : ch == 'G' ? "2" : "3") + " ";
    return out + "\n";
}

// Tests drive a real GameFlow with a clock set by hand, scripted dialogs and two temporary
// folders: content for the game's files, data for the player's records. Counters in sound and
// dialogs run on through a whole test unless the test resets them.
class FlowTest : public ::testing::Test {
protected:
    // Puzzle n asks for n large red boxes, so the goal tells which puzzle was loaded. Chain layout
    // 2 has a single wall at its first value, which is cell (9, 0); layout 1 has none.
    void SetUp() override
    {
        for (int n = 1; n <= 3; ++n)
            content.write(GamePaths::puzzleLevel(n), levelText({}, 60, n, 0, 0, "RRGGBBRRGGBBRRGGBBRR"));
        content.write(GamePaths::chainLevel(1), levelText({}, 0, 0, 0, 0, "RGB"));
        content.write(GamePaths::chainLevel(2), levelText({"9........."}, 0, 0, 0, 0, "RGB"));
    }

    // A second call builds a new flow, but the clock, the dialogs and the files in data stay. What
    // an earlier play stored is therefore read again, as after a restart of the program.
    void start()
    {
        flow = std::make_unique<GameFlow>(FlowServices{clock, sound, particles, random, dialogs, dialogs,
                                                       GamePaths{content.path().string(), data.path().string()}});
        flow->startUp();
    }
    // The clock moves before the step, so the step sees a time 30 ms later than the test did. The
    // deadline tests count on this order.
    void frame(float f = 1.f)
    {
        clock.advance(30);
        flow->stepFlow(f);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // The limit keeps a slide that does not end from hanging the test. No failure is reported
    // here, so the caller has to check the screen it expects.
    void untilSettled(int limit = 400)
    {
        for (int i = 0; i < limit && flow->transition() != cubrix::Transition::None; ++i)
            frame();
    }
    // From start-up through the welcome screen and the menu into the chosen mode.
    void play(int option)
    {
        start();
        flow->clickAnywhere();
        untilSettled();
        flow->clickOption(option);
        // Both conditions are needed: the screen can already have changed while the slide is still
        // running. After 100 frames the loop gives up and leaves it to the test to notice.
        for (int i = 0; i < 100 && (flow->screen() == Screen::Choose || flow->transition() != cubrix::Transition::None);
             ++i)
            frame();
    }

    test::TempDir content, data;
    ManualClock clock;
    test::RecordingSound sound;
    test::RecordingParticles particles;
    StdRandom random{3};
    test::ScriptedDialogs dialogs;
    // It is declared last and so destroyed first, while the clock, sound, particles and dialogs
    // handed to it still exist.
    std::unique_ptr<GameFlow> flow;
};

TEST_F(FlowTest, TitlesFollowTheScreens)
{
    start();
    // The title is checked after a step in each place here, because a click alone need not have
    // brought the new text yet.
    frame();
    EXPECT_EQ(flow->titleText(), "Welcome!");
    EXPECT_EQ(sound.played.front(), SoundCue::Intro);
    flow->clickAnywhere();
    frame();
    EXPECT_EQ(flow->titleText(), "Please Wait...");
    untilSettled();
    frame();
    EXPECT_EQ(flow->titleText(), "Choose It GOOD!");
    flow->clickOption(1);
    for (int i = 0; i < 100 && flow->screen() != Screen::Playing; ++i)
        frame();
    frame();
    EXPECT_EQ(flow->titleText(), "Puzzle Number 1");
    EXPECT_EQ(flow->status().redLabel, "Need Red");

    play(2);
    frame();
    EXPECT_EQ(flow->titleText(), "Chain Level 1");
    EXPECT_EQ(flow->status().redLabel, "Red Count");
    play(3);
    frame();
    EXPECT_EQ(flow->screen(), Screen::Help);
    EXPECT_EQ(flow->titleText(), "Guidly Helps!");
}

TEST_F(FlowTest, SlidesScaleWithTheSpeedFactor)
{
    for (float f : {1.f, 2.f}) {
        start();
        flow->clickAnywhere();
        int n = 0;
        while (flow->transition() != cubrix::Transition::None && n < 100) {
            clock.advance(30);
            flow->stepFlow(f);
            ++n;
        }
        // 9 board units at 0.2 f a frame: about 45 frames, half as many at f = 2.
        if (f == 1.f) {
            // 9 / 0.2 is 45, but 0.2 has no exact binary form, so the running sum may fall just
            // short of 9 and take one more frame.
            EXPECT_GE(n, 45);
            EXPECT_LE(n, 46);
        } else {
            // 9 / 0.4 is 22.5, so the slide ends in the 23rd frame.
            EXPECT_EQ(n, 23);
        }
        EXPECT_EQ(flow->screen(), Screen::Choose);
    }
}

TEST_F(FlowTest, SolvingAPuzzleOpensTheNextAndRemembersIt)
{
    play(1);
    ASSERT_EQ(flow->screen(), Screen::Playing);
    EXPECT_EQ(dialogs.levelDialogs, 1);
    EXPECT_EQ(flow->runState(), RunState::WaitingToBegin);
    flow->clickAnywhere();
    EXPECT_EQ(flow->runState(), RunState::Running);
    // The counts are set directly instead of playing boxes. Green and blue are passed back
    // unchanged because stageCounts sets all three, and the goal is judged in the next frame.
    flow->board().stageCounts(1, flow->board().greenCount(), flow->board().blueCount());
    frame();
    EXPECT_EQ(flow->outcome(), Outcome::Solved);
    // The level rises and is stored in the very frame that solves the puzzle, before the result
    // screen appears. Code that runs on that screen already sees the next level number.
    EXPECT_EQ(flow->board().level(), 2);
    EXPECT_EQ(flow->maxLevelReached(), 2);
    EXPECT_EQ(readBytes(data.file(GamePaths::playerLevel())), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(sound.count(SoundCue::NewLevel), 1);
    untilSettled();
    EXPECT_EQ(flow->screen(), Screen::Result);
    flow->clickAnywhere();
    untilSettled();
    EXPECT_EQ(flow->screen(), Screen::Playing);
    EXPECT_EQ(flow->goal().needRed, 2);
    EXPECT_EQ(flow->outcome(), Outcome::Open);
    // The red box that solved puzzle 1 must not count towards puzzle 2, which needs two.
    EXPECT_EQ(flow->board().redCount(), 0);
}

TEST_F(FlowTest, TheDeadlineDecidesBetweenSolvedAndTimeUp)
{
    // Goal met in the last frame before the deadline: solved.
    play(1);
    flow->clickAnywhere();
    // The frame adds 30 ms, so the step runs 1 ms before the deadline. With 29 in the second half
    // it runs 1 ms after it.
    clock.set(flow->puzzleDeadline() - 31);
    flow->board().stageCounts(1, flow->board().greenCount(), flow->board().blueCount());
    frame();
    EXPECT_EQ(flow->outcome(), Outcome::Solved);

    // One frame late: time up, and meeting the goal afterwards changes nothing.
    play(1);
    flow->clickAnywhere();
    clock.set(flow->puzzleDeadline() - 29);
    frame();
    EXPECT_EQ(flow->outcome(), Outcome::TimeUp);
    flow->board().stageCounts(1, flow->board().greenCount(), flow->board().blueCount());
    frame();
    EXPECT_EQ(flow->outcome(), Outcome::TimeUp);
    untilSettled();
    EXPECT_EQ(flow->screen(), Screen::Result);
    EXPECT_EQ(flow->tryCount(), 0); // time up does not count a try
    // After time runs out, the click on the result screen loads the same puzzle again with the
    // outcome back to Open.
    flow->clickAnywhere();
    untilSettled();
    EXPECT_EQ(flow->board().level(), 1);
    EXPECT_EQ(flow->outcome(), Outcome::Open);
}

TEST_F(FlowTest, DeadlineIsHeldWhileWaitingAndPaused)
{
    play(1);
    const float full = 60.f;
    // These 200 frames are 6 seconds, far outside the tolerance of 0.1, so the check below fails
    // if waiting uses up any of the 60 seconds.
    frames(200); // waiting for the first click
    flow->clickAnywhere();
    frame();
    EXPECT_NEAR(flow->timeLeft(), full, 0.1);
    // 100 frames of 30 ms make the 3 seconds subtracted below; the single extra frames around them
    // fall within the tolerance.
    frames(100);
    EXPECT_NEAR(flow->timeLeft(), full - 3.0, 0.1);
    flow->togglePause();
    EXPECT_TRUE(dialogs.pauseChecked);
    EXPECT_EQ(flow->runState(), RunState::Paused);
    flow->clickCell(5, 5); // ignored while paused
    EXPECT_EQ(flow->board().cell(5, 5).phase, CellPhase::Resting);
    frames(1000);
    // Another key must not end the pause. Had it done so, the next togglePause would pause again
    // and leave pauseChecked true.
    flow->otherKey();
    frames(10);
    flow->togglePause();
    EXPECT_FALSE(dialogs.pauseChecked);
    frame();
    EXPECT_NEAR(flow->timeLeft(), full - 3.0, 0.15);
    EXPECT_EQ(flow->outcome(), Outcome::Open);
}

TEST_F(FlowTest, PiecesUsedUpEndsThePuzzle)
{
    content.write(GamePaths::puzzleLevel(1), levelText({}, 60, 1, 0, 0, "RG"));
    play(1);
    flow->clickAnywhere();
    // The piece list has two entries, and the queue shows None after them, so a click can still
    // take something once the real pieces are gone.
    EXPECT_EQ(flow->board().queue()[2], BoxColour::None);
    flow->clickCell(0, 0);
    flow->clickCell(5, 5);
    flow->clickCell(9, 9); // a None box: uses up nothing but a queue entry
    // The outcome is awaited over some frames and need not follow the last click at once. Neither
    // the one red nor the one green piece can form a large box, so the goal stays unmet.
    for (int i = 0; i < 40 && flow->outcome() == Outcome::Open; ++i)
        frame();
    EXPECT_EQ(flow->outcome(), Outcome::PiecesDone);
}

TEST_F(FlowTest, TriesGrowThroughNewAndUnlockTheSolution)
{
    content.write(GamePaths::puzzleLevel(2),
                  levelText({"RR........", "RR........", "..GB......", "..G......."}, 60, 1, 0, 0, "BRGB"));
    // Script column 3 is board x = 9 - 3 = 6, so this entry puts a blue box at (6, 3), the cell
    // checked below.
    content.write(GamePaths::solution(2), "1 3 3 3 500\n");
    dialogs.levelChoice = {true, true, 2};
    // The stored level has to be 2 before play(1), or the choice of puzzle 2 would lie above the
    // highest level the dialog offers.
    records::writePlayerLevel(data.file(GamePaths::playerLevel()), 2);
    play(1);
    ASSERT_EQ(flow->board().level(), 2);
    EXPECT_EQ(dialogs.lastMaxLevel, 2);
    flow->clickAnywhere();
    // With no tries counted the button does nothing. After the three rounds below the same click
    // starts the solution.
    flow->clickSolveButton();
    EXPECT_EQ(flow->outcome(), Outcome::Open);
    for (int t = 1; t <= 3; ++t) {
        // Each New asks whether to restart. The answer must be queued before the call, and yes
        // keeps puzzle 2 on the screen instead of sliding to the menu.
        dialogs.restartAnswers.push_back(true);
        flow->newGame();
        EXPECT_EQ(flow->tryCount(), t);
        EXPECT_EQ(flow->board().level(), 2);
        EXPECT_EQ(flow->screen(), Screen::Playing);
    }
    EXPECT_EQ(readBytes(data.file(GamePaths::tryCount(2))), std::string("\x03\0\0\0", 4));
    flow->clickAnywhere();
    flow->clickSolveButton();
    ASSERT_EQ(flow->outcome(), Outcome::ShowingSolution);
    // The playback is watched from its start: no picture waits for a click over it.
    EXPECT_EQ(flow->runState(), RunState::Running);
    frame();
    EXPECT_EQ(flow->board().cell(6, 3).phase, CellPhase::Falling);
    // The solution takes its boxes from the puzzle's own pieces BRGB: the blue one is falling, so
    // red is now in front.
    EXPECT_EQ(flow->board().queue()[0], BoxColour::Red);
    EXPECT_NEAR(flow->timeLeft(), 60.f, 0.1f);
    flow->clickAnywhere();
    // The question comes up inside a later frame, so its answer is queued before the loop runs.
    dialogs.restartAnswers.push_back(true); // "Restart Puzzle?" after watching
    for (int i = 0; i < 600 && flow->outcome() == Outcome::ShowingSolution; ++i)
        frame();
    EXPECT_EQ(flow->outcome(), Outcome::Replay);
    EXPECT_EQ(flow->board().level(), 2);
    // The one large red box comes from the 2 by 2 red block in the puzzle's first two rows, not
    // from the blue box the solution places.
    EXPECT_EQ(flow->board().redCount(), 1);
}

TEST_F(FlowTest, NewCountsATryOnlyForAPuzzle)
{
    content.write(GamePaths::helpScript(), "1 0 0 1 100\n");
    const std::string le0("\0\0\0\0", 4), le1("\x01\0\0\0", 4);
    struct Case {
        int option, level;
        std::string tries;
    };
    for (const Case& k : {Case{1, 1, le1}, Case{2, 4, le0}, Case{3, 1, le0}}) {
        // The puzzle and the help cases both use level 1, so a count kept from the first would
        // spoil the third. The record files are cleared before each play.
        std::filesystem::remove_all(data.path() / "Levels");
        play(k.option);
        flow->clickAnywhere();
        flow->board().setLevel(k.level);
        flow->newGame();
        EXPECT_EQ(flow->transition(), Transition::GameToMenu) << k.option;
        // For a chain game and the help the file is there with the value 0, because reading a
        // count that has no file writes one.
        EXPECT_EQ(readBytes(data.file(GamePaths::tryCount(k.level))), k.tries) << "option " << k.option;
    }
}

TEST_F(FlowTest, ChainGamesAndTheHelpStartAtTheSlowCharge)
{
    for (int option : {2, 3}) {
        play(1);
        flow->clickAnywhere();
        // Fast charge is switched on in a puzzle, and the next mode is entered in the same flow.
        // With a fresh start() the slow charge would prove nothing.
        flow->clickFastButton();
        ASSERT_EQ(flow->board().chargeRate(), BoardGame::FastCharge);
        flow->newGame();
        untilSettled();
        ASSERT_EQ(flow->screen(), Screen::Choose);
        flow->clickOption(option);
        for (int i = 0; i < 100 && (flow->screen() == Screen::Choose || flow->transition() != cubrix::Transition::None);
             ++i)
            frame();
        EXPECT_EQ(flow->board().chargeRate(), BoardGame::SlowCharge) << "option " << option;
    }
}

TEST_F(FlowTest, LevelDialogChoosesOnlyReachedLevels)
{
    struct Case {
        int reached;
        LevelChoice choice;
        int level;
    };
    // Three puzzle files: a player who has solved them all restarts at the last one.
    for (const Case& k : {Case{3, {true, false, 3}, 1}, Case{3, {true, true, 3}, 3}, Case{3, {true, true, 0}, 1},
                          Case{3, {true, true, 50}, 3}, Case{4, {true, true, 4}, 3}, Case{3, {false, false, 1}, 1}}) {
        // The choice holds OK, whether the spin was used, and the level. Without the spin, OK
        // gives puzzle 1 even with 3 in the field. With it, 0 is raised to 1 and 50 is lowered to
        // 3.
        records::writePlayerLevel(data.file(GamePaths::playerLevel()), k.reached);
        dialogs.levelChoice = k.choice;
        play(1);
        EXPECT_EQ(flow->board().level(), k.level);
        EXPECT_EQ(flow->goal().needRed, k.level);
        EXPECT_EQ(flow->screen(), Screen::Playing);
        // A player who has solved all three has 4 stored, one past the last file, but the dialog
        // must not offer a puzzle that does not exist.
        EXPECT_EQ(dialogs.lastMaxLevel, std::min(k.reached, 3));
    }
}

TEST_F(FlowTest, NewOnTheResultScreenGoesStraightToTheMenu)
{
    play(1);
    flow->clickAnywhere();
    flow->board().stageCounts(1, flow->board().greenCount(), flow->board().blueCount());
    frame();
    ASSERT_EQ(flow->transition(), Transition::GameToResult);
    flow->newGame(); // during the result slide: nothing
    EXPECT_EQ(flow->transition(), Transition::GameToResult);
    untilSettled();
    ASSERT_EQ(flow->screen(), Screen::Result);
    flow->newGame();
    // From the result screen the menu appears at once, without a slide, so there is no
    // untilSettled here.
    EXPECT_EQ(flow->screen(), Screen::Choose);
    EXPECT_EQ(flow->transition(), cubrix::Transition::None);
    // Solving had already raised the level to 2; New takes it back to 1.
    EXPECT_EQ(flow->board().level(), 1);
}

TEST_F(FlowTest, AfterTheLastPuzzleComesGameOver)
{
    dialogs.levelChoice = {true, true, 3};
    records::writePlayerLevel(data.file(GamePaths::playerLevel()), 3);
    play(1);
    // puzzleCount is the first number without a file: with puzzles 1 to 3 it is 4. Solving puzzle
    // 3 raises the level to that number, which is how the end of the puzzles is recognised.
    ASSERT_EQ(flow->puzzleCount(), 4);
    flow->clickAnywhere();
    flow->board().stageCounts(3, flow->board().greenCount(), flow->board().blueCount());
    frame();
    untilSettled();
    ASSERT_EQ(flow->screen(), Screen::Result);
    EXPECT_EQ(flow->board().level(), flow->puzzleCount()); // the all-puzzles-done picture
    flow->clickAnywhere();
    for (int i = 0; i < 100 && flow->screen() != Screen::GameOver; ++i)
        frame();
    EXPECT_EQ(flow->screen(), Screen::GameOver);
}

TEST_F(FlowTest, WithoutPuzzlesTheLevelDialogLeadsToGameOver)
{
    std::filesystem::remove_all(content.path() / "Levels/Puzzle");
    play(1);
    // With no puzzle files the first free number is 1, so the very first level is already past the
    // end. The dialog still appears once before the game is over.
    EXPECT_EQ(flow->puzzleCount(), 1);
    EXPECT_EQ(dialogs.levelDialogs, 1);
    frames(20);
    EXPECT_EQ(flow->screen(), Screen::GameOver);
}

TEST_F(FlowTest, ChainLevelRisesAtTwentyTimesTheLevel)
{
    play(2);
    ASSERT_EQ(flow->screen(), Screen::Playing);
    flow->board().stageCounts(10, flow->board().greenCount(), flow->board().blueCount());
    flow->board().stageCounts(flow->board().redCount(), flow->board().greenCount(), 9);
    // 10 red and 9 blue make 19, one short of 20 * 1. The single green box added next makes 20,
    // and the level rises.
    frame();
    EXPECT_EQ(flow->board().level(), 1);
    flow->board().stageCounts(flow->board().redCount(), 1, flow->board().blueCount());
    frame();
    EXPECT_EQ(flow->board().level(), 2);
    EXPECT_TRUE(flow->newLevelBanner());
    EXPECT_EQ(flow->runState(), RunState::Running);
    EXPECT_EQ(flow->board().cell(9, 0).state, CellState::Blocked); // level 2's wall, top left of the screen
    flow->board().stageCounts(flow->board().redCount(), 20, flow->board().blueCount());
    // The counts run on from level to level: 10 + 20 + 9 = 39 is one short of 20 * 2, and the 21st
    // green box makes 40.
    frame();
    EXPECT_EQ(flow->board().level(), 2);
    flow->board().stageCounts(flow->board().redCount(), 21, flow->board().blueCount());
    frame();
    EXPECT_EQ(flow->board().level(), 3);
    // The banner crosses for 121 frames, then ends.
    frames(121);
    EXPECT_FALSE(flow->newLevelBanner());
}

TEST_F(FlowTest, ANewChainLayoutMeetsTheBoardAsItIs)
{
    play(2);
    BoardGame& b = flow->board();
    // Sets four red singles in a 2 by 2 block with (x, y) as the anchor, then steps the cells
    // until the large box has formed. ASSERT_EQ here leaves the lambda but not the test, so a
    // failure does not stop the steps after it.
    auto largeRed = [&](int x, int y) {
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            Cell& c = b.stageCell(x + dx, y + dy);
            c.state = CellState::Single;
            c.colour = BoxColour::Red;
            c.lift = 0;
        }
        b.findSquares();
        for (int i = 0; i < 40 && b.cell(x, y).phase != CellPhase::Formed; ++i)
            b.stepCells(1.f);
        ASSERT_EQ(b.cell(x, y).state, CellState::Anchor);
    };
    b.stageCell(9, 0).state = CellState::Single; // wall under a single box
    b.stageCell(9, 0).colour = BoxColour::Green;
    b.stageCell(7, 0).state = CellState::Blocked; // a wall that stays
    largeRed(5, 0);                               // wall under the anchor
    largeRed(1, 2);                               // wall under the member (2, 3)
    b.stageCell(4, 5).state = CellState::Blocked; // a wall that goes
    // Screen columns run from x = 9 on the left.
    content.write(GamePaths::chainLevel(2),
                  levelText({"999.9.....", "..........", "..........", ".......9.."}, 0, 0, 0, 0, "RGB"));
    const int activations = sound.count(SoundCue::Activate);
    // The level is set and loaded by hand, so the counts stay at 0 and the check at the end can
    // show that dissolving adds nothing to them.
    b.setLevel(2);
    flow->loadLevel();

    EXPECT_EQ(b.cell(9, 0).hit, 1);
    EXPECT_EQ(b.cell(9, 0).dissolving, 1);
    EXPECT_FLOAT_EQ(b.cell(9, 0).timer, -1.f);
    // Three boxes start to dissolve in this load, yet the cue is played once.
    EXPECT_EQ(sound.count(SoundCue::Activate), activations + 1);
    // This cell was free, so its wall stands at once. Where a box is in the way the wall has to
    // wait until the box is gone.
    EXPECT_EQ(b.cell(8, 0).state, CellState::Blocked);
    EXPECT_EQ(b.cell(7, 0).state, CellState::Blocked);
    EXPECT_EQ(b.cell(5, 0).dissolving, 1);
    EXPECT_FLOAT_EQ(b.cell(5, 0).timer, -1.f);
    EXPECT_EQ(b.cell(2, 3).dissolving, 1);
    EXPECT_EQ(b.cell(1, 2).dissolving, 0); // follows its member at its next step
    EXPECT_EQ(b.cell(4, 5).state, CellState::Empty);
    // levelLayout keeps the values of the file apart from the state of the cells: it already says
    // 9 here while the large box still occupies the cell.
    EXPECT_EQ(b.levelLayout(5, 0), 9);
    EXPECT_EQ(b.levelLayout(6, 0), 0);

    frames(15);
    // When a large box dissolves, the wall appears only in the cell the layout names, be it the
    // anchor (5, 0) or the member (2, 3). The other three cells of each box become free.
    const struct {
        int x, y;
        CellState state;
    } after[] = {
        {9, 0, CellState::Blocked}, {5, 0, CellState::Blocked}, {6, 0, CellState::Empty},
        {6, 1, CellState::Empty},   {5, 1, CellState::Empty},   {2, 3, CellState::Blocked},
        {1, 2, CellState::Empty},   {2, 2, CellState::Empty},   {1, 3, CellState::Empty},
    };
    for (const auto& k : after)
        EXPECT_EQ(b.cell(k.x, k.y).state, k.state) << k.x << "," << k.y;
    EXPECT_EQ(b.redCount(), 0); // dissolving scores and counts nothing
    EXPECT_EQ(b.score(), 0);
}

TEST_F(FlowTest, TimedDropsFallIntoTheInnerCellsAndStopWhenTheyAreFull)
{
    play(2);
    flow->clickAnywhere();
    const int placed = flow->board().placedCount();
    // 23000 / 30 is 766 frames or 22980 ms, just before the first drop. The 36 frames after it
    // bring the time to 24060 ms, just past it.
    frames(23000 / 30);
    EXPECT_EQ(flow->board().placedCount(), placed);
    frames(1100 / 30);
    // One drop raises placedCount by 2, while the loop below finds a single box on the board.
    EXPECT_EQ(flow->board().placedCount(), placed + 2);
    int falling = 0;
    for (const Cell& c : flow->board().cells())
        if (c.phase == CellPhase::Falling || c.state == CellState::Single) {
            ++falling;
            EXPECT_GE(c.x, 1);
            EXPECT_GE(c.y, 1);
        }
    EXPECT_EQ(falling, 1);

    // Every candidate cell taken, the top row free: the drop is skipped.
    for (Cell& c : flow->board().stageCells())
        if (c.x >= 1 && c.y >= 1)
            c.state = CellState::Blocked;
    // The deadline is set to the present moment, so the next frame lies past it and a drop is due
    // with no cell to take it.
    flow->stageDropDeadline(clock.nowMs());
    frame();
    // The cells with x = 0 or y = 0 are still free, so the board is not full and the game goes on.
    // A search that waits for a free inner cell would hang here.
    EXPECT_EQ(flow->screen(), Screen::Playing);
    for (const Cell& c : flow->board().cells()) {
        if (c.x == 0 || c.y == 0) {
            EXPECT_EQ(c.state, CellState::Empty);
        }
    }
}

TEST_F(FlowTest, AFullBoardEndsTheChainGameAndEntersTheScore)
{
    play(2);
    flow->clickAnywhere();
    flow->board().stageScore(5000);
    for (Cell& c : flow->board().stageCells())
        c.state = CellState::Blocked;
    // One frame is enough to find the board full. The score is entered later, with the click on
    // the game-over screen.
    frame();
    EXPECT_EQ(flow->screen(), Screen::GameOver);
    untilSettled();
    flow->clickAnywhere();
    EXPECT_EQ(dialogs.nameDialogs, 1);
    EXPECT_EQ(dialogs.tableDialogs, 1);
    // An equal score ranks below the one already there, so 5000 goes to index 7, behind the
    // default entries of 5000 and more.
    EXPECT_EQ(flow->highScores().entries[7].name, "Tester");
    EXPECT_EQ(flow->highScores().entries[7].score, 5000);
    EXPECT_EQ(flow->board().score(), 0);
    // The table is read back from disk to show that the entry was saved and not just held by the
    // flow.
    const HighScoreTable saved = records::loadHighScores(data.file(GamePaths::highScores()));
    EXPECT_EQ(saved, flow->highScores());
    untilSettled();
    EXPECT_EQ(flow->screen(), Screen::Choose);
}

// New and the load of the next puzzle both start from the one level reset:
// whatever the previous play left on the board and in its counts is gone.
TEST_F(FlowTest, NewAndTheNextPuzzleStartFromTheSameLevelReset)
{
    struct Path {
        const char* name;
        int option;
        std::function<void()> leave; // ends the play that left things behind
        int level;                   // the level the reset leads to
    };
    const Path paths[] = {
        {"New from a chain game", 2, [this] { flow->newGame(); }, 1},
        {"next puzzle", 1,
         [this] {
             BoardGame& b = flow->board();
             b.stageCounts(1, b.greenCount(), b.blueCount()); // puzzle 1 solved
             frame();
             untilSettled();
             flow->clickAnywhere();
             untilSettled();
         },
         2},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // The two plays share one fixture, so answers and counters left by the first are dropped
        // before the second.
        dialogs = test::ScriptedDialogs{};
        play(path.option);
        flow->clickAnywhere();
        for (int x = 2; x < 5; ++x)
            flow->clickCell(x, 6);
        frames(10);
        BoardGame& b = flow->board();
        // Green and blue are given values that the goal does not ask for, so a reset that clears
        // red alone would be noticed.
        b.stageCounts(b.redCount(), 2, 3);
        ASSERT_GT(b.placedCount(), 0);

        path.leave();
        const BoardGame& after = flow->board();
        EXPECT_EQ(after.level(), path.level);
        EXPECT_EQ(after.redCount() + after.greenCount() + after.blueCount(), 0);
        EXPECT_EQ(after.placedCount(), 0);
        EXPECT_EQ(after.maxChain(), 0);
        // Chain layout 1 and puzzle 2 are both empty boards in this fixture, so a cell that is not
        // Empty is left over from the previous play.
        for (const Cell& c : after.cells())
            EXPECT_EQ(c.state, CellState::Empty) << c.x << "," << c.y;
        // Chain layout 1 has a goal of 0 red boxes and puzzle 2 one of 2, with no red box counted
        // after the reset.
        EXPECT_EQ(flow->stillNeeded(BoxColour::Red), path.level == 1 ? 0 : 2); // the goal of the file read
    }
}

TEST_F(FlowTest, NewDuringAChainGameEntersTheScoreAndCountsATry)
{
    play(2);
    flow->clickAnywhere();
    flow->board().stageScore(20000);
    dialogs.name = "";
    flow->newGame();
    EXPECT_EQ(flow->highScores().entries[0].name, "NoNameEntered");
    EXPECT_EQ(flow->highScores().entries[1].name, "Vemokrat!");
    EXPECT_EQ(flow->highScores().entries[1].score, 11000);
    EXPECT_EQ(flow->transition(), Transition::GameToMenu);
    EXPECT_EQ(dialogs.hides, 1);
    untilSettled();
    EXPECT_EQ(flow->screen(), Screen::Choose);
}

TEST_F(FlowTest, AChainGameThroughEveryLayoutEndsWhenTheBoardFills)
{
    // The shipped layouts, walls appearing under boxes and vanishing again.
    const auto shipped = test::sourceDir() / "cubrix/data/Levels/Cont";
    // SetUp has already written layouts 1 and 2, and the copy would fail on those files without
    // overwrite_existing.
    std::filesystem::copy(shipped, content.path() / "Levels/Cont",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    play(2);
    flow->clickAnywhere();
    int dissolved = 0;
    // The bound is 30000 frames, or 900 seconds of game time. Reaching it leaves the screen at
    // Playing, which the check below reports.
    for (int i = 0; i < 30000 && flow->screen() == Screen::Playing; ++i) {
        if (i % 40 == 0)
            flow->clickCell(static_cast<int>(random.next() % 10), static_cast<int>(random.next() % 10));
        // 20 times the level in red alone meets the condition for the next level, so the layouts
        // change every 150 frames whatever the clicks achieve.
        if (i % 150 == 149)
            flow->board().stageCounts(flow->board().level() * 20, flow->board().greenCount(),
                                      flow->board().blueCount()); // on to the next level
        // This adds up cells over frames, so one dissolving box is counted many times. The total
        // tells whether it happened, not how often.
        for (const Cell& c : flow->board().cells())
            dissolved += c.dissolving;
        // Every third frame, starting with the first, is a long one at 2.75, so timers and falls
        // are also stepped past their limits in uneven amounts.
        frame(i % 3 ? 1.f : 2.75f);
    }
    EXPECT_EQ(flow->screen(), Screen::GameOver);
    EXPECT_GT(flow->board().level(), 12);
    EXPECT_GT(dissolved, 0) << "level " << flow->board().level();
    EXPECT_TRUE(flow->board().boardFull());
}

class HelpFlowTest : public FlowTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first: it creates the folder of the chain layouts, which
        // copy_file needs, and its own Level1.box would otherwise overwrite the shipped one.
        FlowTest::SetUp();
        const auto shipped = test::sourceDir() / "cubrix/data";
        std::filesystem::copy(shipped / "Help", content.path() / "Help", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(shipped / "Levels/Cont/Level1.box", content.path() / GamePaths::chainLevel(1),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(HelpFlowTest, TheHelpScriptDemonstratesMergesAndAChain)
{
    play(3);
    ASSERT_EQ(flow->screen(), Screen::Help);
    ASSERT_FALSE(flow->helpScript().entries.empty());
    EXPECT_EQ(flow->board().queue()[0], flow->helpScript().entries[2].colour);
    int placed = 0;
    int maxShown = 0;
    // At most 5000 frames, or 150 seconds, are given to the script; if it has not ended by then,
    // the atEnd check below fails.
    for (int i = 0; i < 5000 && !flow->helpScript().atEnd(); ++i) {
        frame();
        // Pictures come and go during the script, so the highest number seen in any one frame is
        // kept. It matches the three slots.
        maxShown = std::max(maxShown, static_cast<int>(flow->shownPictures().size()));
        for (const ScriptEntry& e : flow->shownPictures()) {
            EXPECT_GE(e.slot, 1);
            EXPECT_LE(e.slot, 3);
            EXPECT_LE(e.slideFrames, 21);
        }
        placed = std::max(placed, flow->board().placedCount());
    }
    EXPECT_TRUE(flow->helpScript().atEnd());
    EXPECT_EQ(maxShown, 3);
    EXPECT_GE(flow->board().redCount(), 1);
    EXPECT_GE(flow->board().greenCount(), 1);
    EXPECT_EQ(flow->runState(), RunState::Running);
    EXPECT_GE(sound.count(SoundCue::Place), 10);
    // No timed drops on the help screen, though its timer runs.
    int boxes = 0;
    for (const Cell& c : flow->board().cells())
        boxes += c.state != CellState::Empty && c.state != CellState::Blocked;
    // 1000 frames are 30 seconds, longer than the roughly 24 seconds after which a chain game gets
    // its first drop.
    frames(30000 / 30);
    int after = 0;
    for (const Cell& c : flow->board().cells())
        after += c.state != CellState::Empty && c.state != CellState::Blocked;
    EXPECT_EQ(after, boxes);
}

TEST_F(HelpFlowTest, AClickBringsTheNextHelpEntryAtOnce)
{
    play(3);
    ASSERT_TRUE(flow->currentHelpPicture() != nullptr);
    const std::size_t cursor = flow->helpScript().cursor;
    flow->clickAnywhere();
    frame();
    // The cursor moves by exactly one: a click makes the waiting entry due but does not run
    // through the ones behind it.
    EXPECT_EQ(flow->helpScript().cursor, cursor + 1);
    EXPECT_EQ(flow->shownPictures().size(), 1u);
}

} // namespace
} // namespace cubrix

namespace cubrix {
namespace {

// The level dialog's answers: OK on a level (with the spin used), or Cancel.
LevelChoice okOn(int level)
{
    return {true, true, level};
}
const LevelChoice cancelled{false, false, 1};

TEST_F(FlowTest, EveryKindOfBrokenPuzzleIsNamedAndTheDialogAsksAgain)
{
    // Puzzle 2 has to be within reach, or the dialog's answer would be lowered to 1 and the broken
    // file would not be opened.
    records::writePlayerLevel(data.file(GamePaths::playerLevel()), 2);
    for (const test::BrokenLevel& broken : test::brokenLevels()) {
        content.write(GamePaths::puzzleLevel(2), broken.text);
        // Old answers and the list of reported levels are dropped for each kind of damage. This
        // has to come before the new answers are queued.
        dialogs = {};
        dialogs.levelChoices = {okOn(2), okOn(1)};
        play(1);
        ASSERT_EQ(dialogs.brokenLevels.size(), 1u) << broken.kind;
        const std::string& told = dialogs.brokenLevels[0];
        // The message is the path, a colon and the reason. Both parts are checked, so the player
        // learns which file is broken and why.
        EXPECT_NE(told.find("Levels/Puzzle/Level2.box: "), std::string::npos) << told;
        EXPECT_NE(told.find(broken.reason), std::string::npos) << broken.kind << ": " << told;
        // Asked again, the player took puzzle 1, which plays as usual.
        EXPECT_EQ(dialogs.levelDialogs, 2) << broken.kind;
        EXPECT_EQ(flow->board().level(), 1);
        EXPECT_EQ(flow->goal().needRed, 1);
        EXPECT_EQ(flow->screen(), Screen::Playing);
        // Neither the broken puzzle nor the step back to puzzle 1 may lower or raise the stored
        // level.
        EXPECT_EQ(readBytes(data.file(GamePaths::playerLevel())), std::string("\x02\0\0\0", 4));
    }
}

TEST_F(FlowTest, ABrokenPuzzleIsNeverSolvedNorRaisesTheStoredLevel)
{
    // A puzzle that asks for nothing would count as solved in its first frame.
    content.write(GamePaths::puzzleLevel(2), levelText({}, 60, 0, 0, 0, "RGB"));
    // The first answer starts puzzle 1. The second is kept for the dialog that comes up when
    // puzzle 2 turns out to be broken.
    dialogs.levelChoices = {okOn(1), cancelled};
    play(1);
    flow->clickAnywhere();
    flow->board().stageCounts(1, flow->board().greenCount(),
                              flow->board().blueCount()); // puzzle 1 solved: on to puzzle 2
    frame();
    untilSettled();
    ASSERT_EQ(flow->screen(), Screen::Result);
    EXPECT_EQ(flow->maxLevelReached(), 2);
    flow->clickAnywhere();
    untilSettled();
    // Puzzle 2 is named; the dialog, answered with Cancel, starts puzzle 1 again.
    ASSERT_EQ(dialogs.brokenLevels.size(), 1u);
    EXPECT_NE(dialogs.brokenLevels[0].find("Level2.box: the goal asks for no large box"), std::string::npos);
    EXPECT_EQ(flow->board().level(), 1);
    EXPECT_EQ(flow->outcome(), Outcome::Open);
    // These frames give a goal that is met by mistake the chance to show: the outcome must stay
    // Open, the stored level 2 and the cue count 1, all from puzzle 1.
    frames(50);
    EXPECT_EQ(flow->outcome(), Outcome::Open);
    EXPECT_EQ(flow->maxLevelReached(), 2);
    EXPECT_EQ(readBytes(data.file(GamePaths::playerLevel())), std::string("\x02\0\0\0", 4));
    EXPECT_EQ(sound.count(SoundCue::NewLevel), 1);
}

TEST_F(FlowTest, CancelOnABrokenFirstPuzzleLeadsBackToTheMenu)
{
    content.write(GamePaths::puzzleLevel(1), "1 2 3");
    dialogs.levelChoices = {cancelled};
    play(1);
    ASSERT_EQ(dialogs.brokenLevels.size(), 1u);
    EXPECT_NE(dialogs.brokenLevels[0].find("Level1.box: the board ends after 3 of its 100 cells"), std::string::npos);
    // Cancel would normally start puzzle 1, but that is the broken one here. The flow must go to
    // the menu and not ask again, or a player who keeps cancelling would be caught in a loop.
    EXPECT_EQ(dialogs.levelDialogs, 1);
    untilSettled();
    EXPECT_EQ(flow->screen(), Screen::Choose);
    EXPECT_FALSE(std::filesystem::exists(data.file(GamePaths::playerLevel())));
}

TEST_F(FlowTest, ABrokenChainLayoutIsNamedAtStartAndCountsAsMissing)
{
    content.write(GamePaths::chainLevel(2), levelText({"9...3....."}, 0, 0, 0, 0, "RGB"));
    start();
    // Layouts are checked during startUp, so the list is filled before any mode is chosen. Rows
    // and columns in the reason count from 1: the 3 at text index 4 is column 5.
    ASSERT_EQ(flow->brokenLayouts().size(), 1u);
    EXPECT_NE(flow->brokenLayouts()[0].path.find("Levels/Cont/Level2.box"), std::string::npos);
    EXPECT_EQ(flow->brokenLayouts()[0].reason,
              "the cell at row 1, column 5 holds 3; a layout cell is 0 (free) or 9 (a wall)");
    play(2);
    flow->clickAnywhere();
    // 20 red boxes meet 20 * 1, and the level still rises to 2. One bad cell discards the whole
    // layout, so its valid wall at the first value is not set either.
    flow->board().stageCounts(20, flow->board().greenCount(), flow->board().blueCount());
    frame();
    ASSERT_EQ(flow->board().level(), 2);
    EXPECT_EQ(flow->board().cell(9, 0).state, CellState::Empty); // the wall of the broken file is not used
}

TEST_F(FlowTest, RecordsThatCannotBeWrittenAreToldAndKeptInMemory)
{
    data.write("Levels", "a file where the folder should be");
    play(1);
    // The default table made at start-up is only logged.
    ASSERT_FALSE(dialogs.notSaved.empty());
    EXPECT_EQ(dialogs.notSaved[0].what, "the high-score table");
    EXPECT_FALSE(dialogs.notSaved[0].playersRecord);
    for (const RecordFailure& f : dialogs.notSaved)
        EXPECT_FALSE(f.playersRecord) << f.what;
    // The failures from start-up are dropped so that the next one in the list belongs to the
    // solved puzzle.
    dialogs.notSaved.clear();

    flow->clickAnywhere();
    flow->board().stageCounts(1, flow->board().greenCount(), flow->board().blueCount());
    frame();
    ASSERT_EQ(flow->outcome(), Outcome::Solved);
    // The level counts for the running game although it could not be stored.
    EXPECT_EQ(flow->maxLevelReached(), 2);
    ASSERT_EQ(dialogs.notSaved.size(), 1u);
    const RecordFailure& level = dialogs.notSaved[0];
    EXPECT_EQ(level.what, "the highest puzzle you reached");
    EXPECT_EQ(level.path, data.file(GamePaths::playerLevel()));
    EXPECT_NE(level.reason.find(data.path().string()), std::string::npos) << level.reason;
    EXPECT_TRUE(level.playersRecord);

    // A high score earned in a chain game.
    play(2);
    // play(2) starts a new flow, whose start-up reports the default table again; those entries
    // would mix with the one looked for below.
    dialogs.notSaved.clear();
    flow->clickAnywhere();
    flow->board().stageScore(20000);
    flow->newGame();
    EXPECT_EQ(flow->highScores().entries[0].score, 20000);
    // Ending the game may report other records as well, so the entry is looked up by its text and
    // not by its position.
    const auto score = std::find_if(dialogs.notSaved.begin(), dialogs.notSaved.end(),
                                    [](const RecordFailure& f) { return f.what == "your high score"; });
    ASSERT_NE(score, dialogs.notSaved.end());
    EXPECT_TRUE(score->playersRecord);
    // The failed writes must not remove or replace the file that stands in their way.
    EXPECT_EQ(readBytes(data.file("Levels")), "a file where the folder should be");
}

} // namespace
} // namespace cubrix
