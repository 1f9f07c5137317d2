/*
 * Moves the game between its screens and runs the play on them. stepFlow is called once per frame
 * and drives the rest, while the click and key handlers change the state it works from. That state
 * is shared: screen_ is where the player is, transition_ and slide_ are the running slide and its
 * progress, runState_ tells whether the clock runs, and outcome_ how a puzzle stands. Game and
 * level changes mostly happen in stepSlides, when a slide reaches its end. startUp must come
 * first, because the puzzle count it works out decides which levels exist.
 */
#include "cubrix/GameFlow.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <limits>

#include "cubrix/NumberText.h"
#include "cubrix/RecordFiles.h"
#include "cubrix/ScriptFile.h"

namespace cubrix {

namespace {

// At f = 1 a slide takes about 45 frames, as 9 / 0.2 = 45.
constexpr float SlideStep = 0.2f;
constexpr float SlideEnd = 9.f;
// The zoom, banner and picture counts are in whole frames and, unlike slides, are not scaled by f.
constexpr int ChooseZoomFrames = 20;
constexpr int BannerFrames = 120;
constexpr int HelpPieces = 69;
// Multiplied by the level and compared with the total of all three colours, so level 3 ends at 60
// boxes.
constexpr int LevelUpStep = 20;
constexpr int ShownPictureSlots = 3;
constexpr int PictureSlideFrames = 21;

// Signed distance from a to b on the wrapping millisecond tick.
std::int32_t ticksUntil(std::uint32_t from, std::uint32_t to)
{
    // Unsigned subtraction wraps, and the cast reads the result as signed: from 0xFFFFFFF0 to 0x10
    // gives 32, not a huge number. This holds only while the two ticks are less than 2^31 ms
    // apart, about 24 days.
    return static_cast<std::int32_t>(to - from);
}

// A number of milliseconds from seconds, held within what the tick can express.
std::uint32_t secondsToTicks(long long seconds)
{
    // The limit is about 2,147,483 seconds. Beyond it, ticksUntil would read a far deadline as one
    // already past.
    const long long ms = std::clamp(seconds * 1000, -static_cast<long long>(std::numeric_limits<std::int32_t>::max()),
                                    static_cast<long long>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(ms));
}

bool canOpen(const std::string& path)
{
    if (path.empty())
        return false;
    // Opening the file is the whole test; the stream closes it again on return.
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

} // namespace

GameFlow::GameFlow(const FlowServices& services)
    : services_(services), board_(services.sound, services.particles, services.random)
{}

void GameFlow::startUp()
{
    // The second argument, 1, is the lowest level a player can have reached.
    maxLevelReached_ = records::readPlayerLevel(services_.paths.writePath(GamePaths::playerLevel()), 1);
    const std::string scores = services_.paths.writePath(GamePaths::highScores());
    records::WriteResult created;
    highScores_ = records::loadHighScores(scores, &created);
    noteWrite(created, "the high-score table", scores, false);
    readScriptFile(services_.paths.readPath(GamePaths::helpScript()), helpScript_);
    shownPictures_.clear();
    countPuzzles();
    checkLayouts();
    services_.sound.play(SoundCue::Intro);
}

// Tries the chain files from 1 upwards and stops at the first that does not open, so a gap in the
// numbers hides the files after it. Broken ones are only listed here and do not stop the walk.
void GameFlow::checkLayouts()
{
    brokenLayouts_.clear();
    for (int n = 1; n < std::numeric_limits<int>::max() - 1; ++n) {
        const std::string path = services_.paths.readPath(GamePaths::chainLevel(n));
        LevelHeader header;
        const LevelData data = readModeLevel(path, false, n, header);
        if (!data.opened)
            break;
        if (data.broken())
            brokenLayouts_.push_back({path, data.problem});
    }
    // Reading a level also fills the board's piece list, so what the last file left is cleared
    // before a game begins.
    board_.emptyPieceList();
}

LevelData GameFlow::readModeLevel(const std::string& path, bool puzzle, int level, LevelHeader& header)
{
    // A problem found while reading is kept; the check for the mode runs only on a file that
    // opened and read without one. A missing file therefore gets no check.
    LevelData data = board_.readLevelFile(path, header);
    if (data.opened && data.problem.empty())
        data.problem = puzzle ? puzzleProblem(data, header, board_.pieces().data(), board_.piecesSize())
                              : chainLayoutProblem(data, level);
    if (data.broken())
        board_.emptyPieceList();
    return data;
}

// Silent on success. playersRecord is false for files created while reading and true when a record
// is being saved, so the dialog can tell the two apart.
void GameFlow::noteWrite(const records::WriteResult& result, const std::string& what, const std::string& path,
                         bool playersRecord)
{
    if (!result.ok)
        services_.dialogs.recordNotSaved({what, path, result.reason, playersRecord});
}

void GameFlow::countPuzzles()
{
    // Starts at 1, so the result is one more than the number of files: 30 puzzles give 31. Tests
    // of the form level >= puzzleCount_ therefore mean "past the last puzzle", and with no files
    // even level 1 is past it.
    puzzleCount_ = 1;
    for (int n = 1; n < std::numeric_limits<int>::max() - 1; ++n) {
        if (!canOpen(services_.paths.readPath(GamePaths::puzzleLevel(n))))
            break;
        ++puzzleCount_;
    }
}

bool GameFlow::slidingToMenu() const
{
    return transition_ == Transition::WelcomeToMenu || transition_ == Transition::GameToMenu ||
           transition_ == Transition::GameOverToMenu;
}

// The board also keeps moving during the slides listed here, so boxes do not freeze while the game
// slides in or out.
bool GameFlow::playBlockOnScreen() const
{
    if (screen_ == Screen::Playing || screen_ == Screen::Help)
        return true;
    switch (transition_) {
    case Transition::MenuToGame:
    case Transition::GameToMenu:
    case Transition::GameToResult:
    case Transition::ResultToGame:
    case Transition::IntoGameOver: return true;
    default: return false;
    }
}

bool GameFlow::resultOnScreen() const
{
    return screen_ == Screen::Result || transition_ == Transition::GameToResult;
}

// Drops below zero when more than enough is cleared: a need of 10 with 12 counted gives -2.
// Callers therefore compare with 1 and not with 0.
int GameFlow::stillNeeded(BoxColour colour) const
{
    switch (colour) {
    case BoxColour::Red: return goal_.needRed - board_.redCount();
    case BoxColour::Green: return goal_.needGreen - board_.greenCount();
    case BoxColour::Blue: return goal_.needBlue - board_.blueCount();
    default: return 0;
    }
}

// Does not reset slide_ at the end; the caller must set it to 0, or the next slide set up without
// startSlide would end at once.
bool GameFlow::advanceSlide(float f)
{
    slide_ += SlideStep * f;
    return slide_ >= SlideEnd;
}

void GameFlow::startSlide(Transition transition)
{
    transition_ = transition;
    slide_ = 0;
}

// Each mode has its own deadline, and pausing touches only the one of the current mode.
std::uint32_t GameFlow::modeDeadline() const
{
    return board_.puzzleMode() ? puzzleDeadline_ : dropDeadline_;
}

void GameFlow::setModeDeadline(std::uint32_t value)
{
    if (board_.puzzleMode())
        puzzleDeadline_ = value;
    else
        dropDeadline_ = value;
}

void GameFlow::storeRemaining()
{
    // A deadline already past wraps to a large unsigned value, but adding it to now() later wraps
    // back to the same distance.
    savedRemaining_ = modeDeadline() - now();
}

bool GameFlow::steadyDrops() const
{
    return !board_.puzzleMode() && goal_.timeLimit > 0;
}

void GameFlow::resetDropDeadline()
{
    // A chain layout that gives a time drops a box at that steady beat, whatever
    // the player does; otherwise the wait is 25 seconds less one per level and
    // starts again with every box the player places.
    if (steadyDrops())
        dropDeadline_ = now() + secondsToTicks(goal_.timeLimit);
    else
        dropDeadline_ = now() - static_cast<std::uint32_t>(board_.level()) * 1000u + 25000u;
}

void GameFlow::updateTitle()
{
    // A running slide takes precedence over the screen, because screen_ may already name the place
    // the slide leads to.
    if (transition_ != Transition::None) {
        title_ = "Please Wait...";
        return;
    }
    switch (screen_) {
    case Screen::Welcome: title_ = "Welcome!"; break;
    case Screen::Choose: title_ = "Choose It GOOD!"; break;
    case Screen::Playing: {
        // Built in place: the title is refreshed every frame and must not allocate.
        char text[48];
        std::snprintf(text, sizeof text, "%s%s", board_.puzzleMode() ? "Puzzle Number " : "Chain Level ",
                      numberText(board_.level()).c_str());
        title_.assign(text);
        break;
    }
    case Screen::Help: title_ = "Guidly Helps!"; break;
    case Screen::GameOver: title_ = "Try Again!"; break;
    case Screen::Result: break;
    }
}

// f scales the slides and the motion of the board. The numbered steps depend on their order: the
// board moves before slides end, and the deadline is held last, after any step that may have
// changed runState_.
void GameFlow::stepFlow(float f)
{
    updateTitle();

    // 1. The chosen menu option zooms, then the game slides in.
    if (menuOnScreen() && choice_ >= 1) {
        ++chooseFrames_;
        // The counter is raised first, so the slide begins on the 21st frame after the click.
        if (chooseFrames_ > ChooseZoomFrames) {
            services_.sound.stop(SoundCue::MenuMusic);
            transition_ = Transition::MenuToGame;
            if (choice_ == 1) {
                board_.setRandomPieces(false);
                board_.setPuzzleMode(true);
            } else if (choice_ == 2) {
                board_.setRandomPieces(true);
                board_.setPuzzleMode(false);
            } else if (choice_ == 3) {
                // Puzzle mode is left as it is here; startGame turns it off for the help once the
                // slide has ended.
                board_.setRandomPieces(false);
                helpMode_ = true;
            }
            chooseFrames_ = 0;
            // The sign tells the stages apart: 3 is zooming, -3 is sliding in, 0 is no choice.
            // Negating it stops this block from running again and still lets startGame see which
            // option was taken.
            choice_ = -choice_;
        }
    }

    // 2. Welcome to menu.
    if (transition_ == Transition::WelcomeToMenu) {
        if (advanceSlide(f)) {
            slide_ = 0;
            transition_ = Transition::None;
        }
    }

    // 3. The play block.
    if (playBlockOnScreen())
        stepPlayBlock(f);

    // 4. Ends of slides.
    stepSlides(f);

    // 5. The running deadline is held while paused or waiting.
    if (runState_ == RunState::Paused || runState_ == RunState::WaitingToBegin)
        setModeDeadline(now() + savedRemaining_);
}

void GameFlow::stepPlayBlock(float f)
{
    // Cleared at the start and asked again after stepCells, so busy() speaks of this frame alone.
    board_.clearBusy();

    stepSolution();

    if (!board_.puzzleMode() &&
        board_.redCount() + board_.greenCount() + board_.blueCount() >= board_.level() * LevelUpStep) {
        services_.sound.play(SoundCue::NewLevel);
        // The level goes up before loadLevel, which builds the file path from it. Counts carry on
        // in chain mode, so the next threshold is higher by 20 and this does not fire again on the
        // same total.
        board_.setLevel(board_.level() + 1);
        loadLevel();
        newLevelBanner_ = true;
        bannerFrames_ = 0;
    }

    testPuzzleSuccess();

    board_.findSquares();
    // Setting screen_ to GameOver at once keeps this test from starting the slide again on the
    // next frame.
    if (board_.boardFull() && screen_ == Screen::Playing && !board_.puzzleMode()) {
        startSlide(Transition::IntoGameOver);
        screen_ = Screen::GameOver;
    }

    updateStatus();

    // No deadline is tested while something slides, so time cannot run out in the middle of a
    // change of screen.
    if (transition_ == Transition::None) {
        const std::uint32_t t = now();
        if (board_.puzzleMode()) {
            const std::int32_t left = ticksUntil(t, puzzleDeadline_);
            timeLeft_ = static_cast<float>(std::max(left, 0)) / 1000.f;
            if (left < 0) {
                slide_ = 0;
                outcome_ = Outcome::TimeUp;
                transition_ = Transition::GameToResult;
            }
        } else {
            const std::int32_t left = ticksUntil(t, dropDeadline_);
            timeLeft_ = static_cast<float>(std::max(left, 0)) / 1000.f;
            // Fires up to 50 ms early: with 40 ms left the distance is -10, which counts as due.
            if (ticksUntil(t + 50u, dropDeadline_) <= 0) {
                // In the help no random box falls, but the placement is still counted and the wait
                // starts again.
                if (screen_ == Screen::Playing)
                    timedDropAtRandom();
                board_.countPlacement();
                resetDropDeadline();
                beatPlacements_ = 0;
            }
        }
    }

    board_.stepCells(f);
    board_.spinQueue(f);

    if (newLevelBanner_) {
        if (bannerFrames_ >= BannerFrames)
            newLevelBanner_ = false;
        else
            ++bannerFrames_;
    }

    // The puzzle ends unsolved once the position is 15 past the list (20 pieces end it at 35) and
    // nothing on the board is busy, so the last boxes can still complete the goal. Requiring Open
    // leaves solution playback and decided puzzles alone.
    if (board_.puzzleMode() && screen_ == Screen::Playing && !board_.busy() &&
        board_.piecePos() >= board_.piecesSize() + 15 && outcome_ == Outcome::Open) {
        outcome_ = Outcome::PiecesDone;
        startSlide(Transition::GameToResult);
    }

    if (screen_ == Screen::Help)
        stepHelp();
}

// Succeeds when no colour is still needed. A player's own success is solved at once. After a
// playback the player is asked: yes gives Replay on the same level, no counts as solved and moves
// on.
void GameFlow::testPuzzleSuccess()
{
    if (transition_ != Transition::None || !board_.puzzleMode())
        return;
    if (stillNeeded(BoxColour::Red) >= 1 || stillNeeded(BoxColour::Green) >= 1 || stillNeeded(BoxColour::Blue) >= 1)
        return;
    if (outcome_ == Outcome::ShowingSolution) {
        // Set before the dialog opens, so frames running behind it do not ask again.
        outcome_ = Outcome::AskingAfterSolution;
        if (services_.dialogs.askRestartPuzzle())
            outcome_ = Outcome::Replay;
        else
            solvePuzzle();
    } else if (outcome_ != Outcome::AskingAfterSolution) {
        solvePuzzle();
    }
    // AskingAfterSolution matches none of these, so frames running behind the dialog start no
    // slide.
    if (outcome_ == Outcome::Solved || outcome_ == Outcome::TimeUp || outcome_ == Outcome::Replay) {
        notePlayerLevel();
        startSlide(Transition::GameToResult);
    }
}

void GameFlow::solvePuzzle()
{
    services_.sound.play(SoundCue::NewLevel);
    outcome_ = Outcome::Solved;
    // Raised before the result screen shows, so leaving that screen loads the next puzzle. Solving
    // 4 makes it 5, and solving the last one puts the level one past the files.
    board_.setLevel(board_.level() + 1);
}

void GameFlow::notePlayerLevel()
{
    // After a solved puzzle the level is already the next one, so that is what gets saved.
    // Replaying an earlier puzzle writes nothing.
    if (board_.level() > maxLevelReached_) {
        maxLevelReached_ = board_.level();
        const std::string path = services_.paths.writePath(GamePaths::playerLevel());
        noteWrite(records::writePlayerLevel(path, maxLevelReached_), "the highest puzzle you reached", path, true);
    }
}

void GameFlow::updateStatus()
{
    status_.score = numberText(board_.score());
    status_.chain = numberText(board_.maxChain());
    if (board_.puzzleMode()) {
        auto need = [this](BoxColour colour) {
            const int left = stillNeeded(colour);
            // Surplus and exact matches both read "None!", so a negative number is not shown.
            return left < 1 ? std::string("None!") : numberText(static_cast<double>(left));
        };
        status_.red = need(BoxColour::Red);
        status_.green = need(BoxColour::Green);
        status_.blue = need(BoxColour::Blue);
    } else {
        status_.red = numberText(board_.redCount());
        status_.green = numberText(board_.greenCount());
        status_.blue = numberText(board_.blueCount());
    }
    status_.level = numberText(board_.level());
    // timeLeft_ is worked out later in stepPlayBlock, so this text shows the value of the frame
    // before.
    status_.time = numberText(timeLeft_);
}

// Called from newGame and not per frame, so the mode must be settled by then.
void GameFlow::setColourLabels()
{
    if (board_.puzzleMode()) {
        status_.redLabel = "Need Red";
        status_.greenLabel = "Need Green";
        status_.blueLabel = "Need Blue";
    } else {
        status_.redLabel = "Red Count";
        status_.greenLabel = "Green Count";
        status_.blueLabel = "Blue Count";
    }
}

void GameFlow::stepSlides(float f)
{
    // screen_ was set to GameOver when IntoGameOver began, so its end only clears the slide.
    if (transition_ == Transition::IntoGameOver || transition_ == Transition::GameOverToMenu) {
        if (advanceSlide(f)) {
            if (transition_ == Transition::GameOverToMenu) {
                services_.sound.play(SoundCue::MenuMusic);
                services_.sound.stop(SoundCue::GameMusic);
                screen_ = Screen::Choose;
            }
            transition_ = Transition::None;
            slide_ = 0;
        }
    }
    if (transition_ == Transition::MenuToGame || transition_ == Transition::ResultToGame) {
        if (advanceSlide(f)) {
            if (transition_ == Transition::ResultToGame) {
                // Set before a dialog can open, so frames running behind it show the game.
                screen_ = Screen::Playing;
                // Cleared before the level loads, because enterPuzzle may start a slide of its own
                // back to the menu, and clearing afterwards would cancel it.
                slide_ = 0;
                transition_ = Transition::None;
                // Past the last puzzle there is nothing to play, so game over slides in. With 30
                // files this happens at level 31.
                if (board_.level() >= puzzleCount_) {
                    loadLevel();
                    transition_ = Transition::IntoGameOver;
                    screen_ = Screen::GameOver;
                } else {
                    enterPuzzle(false);
                }
            } else {
                startGame();
            }
        }
    }
    if (transition_ == Transition::GameToMenu || transition_ == Transition::GameToResult) {
        if (advanceSlide(f)) {
            if (transition_ == Transition::GameToMenu) {
                slide_ = 0;
                transition_ = Transition::None;
                screen_ = Screen::Choose;
                services_.sound.stop(SoundCue::GameMusic);
                services_.sound.play(SoundCue::MenuMusic);
            } else {
                // The board is emptied only when the slide is over, so the player sees it until it
                // has gone.
                board_.resetBoard();
                slide_ = 0;
                transition_ = Transition::None;
                screen_ = Screen::Result;
            }
        }
    }
}

void GameFlow::startGame()
{
    // Read first, since choice_ is cleared at the end. Puzzle mode must be off before newGame,
    // which picks the first file by mode.
    const bool help = choice_ == -3;
    if (help)
        board_.setPuzzleMode(false);
    newGame();
    outcome_ = Outcome::Open;
    screen_ = Screen::Playing;
    services_.sound.play(SoundCue::GameMusic);
    // newGame has put the level back to 1, so this holds only when there is no puzzle file at all.
    if (board_.puzzleMode() && board_.level() >= puzzleCount_) {
        runState_ = RunState::Running;
        screen_ = Screen::GameOver;
    }
    slide_ = 0;
    // The slide ends before the level is chosen, so that one started by leaveToMenu survives.
    transition_ = Transition::None;
    if (board_.puzzleMode() && board_.level() == 1)
        enterPuzzle(true);
    if (help) {
        services_.sound.stop(SoundCue::GameMusic);
        screen_ = Screen::Help;
        board_.setRandomPieces(false);
        board_.setPuzzleMode(false);
    }
    choice_ = 0;
}

// Loops until a level loads or the player gives up on a broken one. True means the level asked for
// loaded at the first try with no question; clickSolveButton relies on this to know that its
// puzzle is still the current one.
bool GameFlow::enterPuzzle(bool ask)
{
    for (bool first = true;; first = false) {
        bool accepted = false;
        if (ask) {
            // Levels reached that have a puzzle file: after the last puzzle the highest
            // level reached is one beyond it, which would load an empty board.
            const int highest = std::max(1, std::min(maxLevelReached_, puzzleCount_ - 1));
            const LevelChoice picked = services_.dialogs.chooseLevel(highest);
            accepted = picked.accepted;
            int level = 1;
            // An untouched spin control, or a level of 0, means level 1. A pick above the highest
            // is held to it: 12 with a highest of 7 gives 7.
            if (picked.spinUsed)
                level = picked.level == 0 ? 1 : picked.level;
            board_.setLevel(std::clamp(level, 1, highest));
        }
        if (loadLevel())
            return first && !ask;
        services_.dialogs.showBrokenLevel(brokenPath_, brokenReason_);
        // A cancelled dialog still tries level 1; only if that is broken too does the player go
        // back to the menu. An accepted pick that is broken leads to another question.
        if (ask && !accepted) {
            leaveToMenu();
            return false;
        }
        ask = true;
    }
}

void GameFlow::leaveToMenu()
{
    board_.setPuzzleMode(false);
    screen_ = Screen::Choose;
    startSlide(Transition::GameToMenu);
    services_.panels.hidePanels();
}

// Built from the board's current level, so a count must be read or written while the level is the
// one meant.
std::string GameFlow::tryCountPath() const
{
    return services_.paths.writePath(GamePaths::tryCount(board_.level()));
}

std::string GameFlow::tryCountName() const
{
    return "the tries of puzzle " + std::to_string(board_.level());
}

void GameFlow::readTryCount()
{
    records::WriteResult created;
    tryCount_ = records::readTryCount(tryCountPath(), &created);
    noteWrite(created, tryCountName(), tryCountPath(), false);
}

void GameFlow::writeTryCount()
{
    noteWrite(records::writeTryCount(tryCountPath(), tryCount_), tryCountName(), tryCountPath(), true);
}

void GameFlow::enterHighScore()
{
    const int score = board_.score();
    const int rank = highScores_.rankFor(score);
    // A score that earns no place is left standing; one that was entered is cleared at the end, so
    // it cannot be entered twice.
    if (rank < 0)
        return;
    const std::string name = services_.dialogs.askHighScoreName();
    highScores_.insert(rank, HighScoreTable::fitName(name, HighScoreTable::MaxEnteredName * 4), score);
    services_.dialogs.showHighScores(highScores_);
    const std::string path = services_.paths.writePath(GamePaths::highScores());
    noteWrite(records::saveHighScores(path, highScores_), "your high score", path, true);
    board_.clearScore();
}

void GameFlow::countTry()
{
    if (tryCount_ < std::numeric_limits<int>::max())
        ++tryCount_;
    writeTryCount();
}

// Serves both the start from the menu and New during play. Unless a puzzle is restarted, it ends
// with a fresh game behind the menu. While a puzzle slides to its result it does nothing, so the
// result is kept.
void GameFlow::newGame()
{
    if (transition_ == Transition::GameToResult)
        return;
    readScriptFile(services_.paths.readPath(GamePaths::helpScript()), helpScript_);
    shownPictures_.clear();
    // Read for the level still on the board, because countTry below may add to it before the reset
    // returns to level 1.
    readTryCount();

    // Both are noted before the score dialog and the changes to screen_ below.
    const bool onPlaying = screen_ == Screen::Playing;
    const bool inGame = screen_ == Screen::Playing || screen_ == Screen::Help;
    if (board_.score() > 0) {
        if (onPlaying) {
            enterHighScore();
            runState_ = RunState::Running;
        } else {
            runState_ = RunState::WaitingToBegin;
        }
    } else {
        runState_ = onPlaying ? RunState::Running : RunState::WaitingToBegin;
    }
    if (board_.level() >= puzzleCount_)
        runState_ = RunState::Running;

    bool restarted = false;
    if (inGame) {
        if (board_.puzzleMode() && board_.level() > 1) {
            if (services_.dialogs.askRestartPuzzle()) {
                // Counted before enterPuzzle, which may end on another level if the file is
                // broken; the try belongs to this one.
                countTry();
                enterPuzzle(false);
                restarted = true;
            } else {
                // This also turns puzzle mode off, so the reset below reads the first chain
                // layout.
                leaveToMenu();
            }
        } else {
            screen_ = Screen::Choose;
            startSlide(Transition::GameToMenu);
            // Only a puzzle counts a try: the level number of a chain game or the
            // help is not a puzzle's, and its count would unlock that solution.
            if (board_.puzzleMode())
                countTry();
            services_.panels.hidePanels();
        }
    }

    // A restarted puzzle is already loaded, and the reset here would throw it away for level 1.
    if (!restarted) {
        screen_ = Screen::Choose;
        std::string path;
        LevelData data = resetLevel(true, path);
        if (data.broken())
            data = LevelData{}; // a broken first file counts as missing: none of it is used
        board_.applyStartLayout(data);
        // Must come before fillQueue, so that the queue is made up from the help's own boxes.
        if (helpMode_)
            board_.usePiecesOf(helpScript_, HelpPieces);
        board_.fillQueue();

        // On the way to the menu the panels have just been hidden, and laying them out would undo
        // that.
        if (transition_ != Transition::GameToMenu)
            services_.panels.layoutPanels();
        resetDropDeadline();
        puzzleDeadline_ = now() + secondsToTicks(goal_.timeLimit);
        helpStart_ = now();
    }

    setColourLabels();
    // Must follow the new deadlines, or the hold in stepFlow would bring back the time of the game
    // before.
    if (runState_ == RunState::WaitingToBegin)
        storeRemaining();
}

// The level reset that New and every level load share. New starts the whole
// game afresh (level 1, score 0, every count 0); a puzzle level clears the board
// and the level's counts; a chain level keeps its board and its counts. Chain
// mode and the help charge at the slow rate: the fast and slow buttons belong to
// puzzles. Then the file of the level is read for the mode: its path is given
// back, and a file that reads whole becomes the goal. A broken file leaves an
// empty piece list and the goal as it was; the caller decides what it means.
LevelData GameFlow::resetLevel(bool newGame, std::string& path)
{
    if (newGame)
        board_.resetGame();
    else if (board_.puzzleMode())
        board_.resetLevel();
    if (!board_.puzzleMode())
        board_.setChargeRate(BoardGame::SlowCharge);
    const int level = board_.level();
    path = services_.paths.readPath(board_.puzzleMode() ? GamePaths::puzzleLevel(level) : GamePaths::chainLevel(level));
    // The file is read into a copy, so a broken one cannot leave goal_ half changed.
    LevelHeader header = goal_;
    LevelData data = readModeLevel(path, board_.puzzleMode(), level, header);
    if (!data.broken())
        goal_ = header;
    return data;
}

// Loads the level set on the board and returns false only for a broken puzzle file. In that case
// it leaves before any deadline is set, and brokenPath_ and brokenReason_ tell enterPuzzle what to
// show.
bool GameFlow::loadLevel()
{
    runState_ = RunState::WaitingToBegin;
    // Only the first chain level waits for a click; later ones follow on in the middle of play and
    // must not stop.
    if (board_.level() >= puzzleCount_ || (!board_.puzzleMode() && board_.level() > 1))
        runState_ = RunState::Running;
    services_.panels.layoutPanels();

    if (board_.puzzleMode()) {
        // The outcome opens again for a new try, except while the result screen stands still and
        // is showing it.
        if (!(screen_ == Screen::Result && transition_ == Transition::None))
            outcome_ = Outcome::Open;
        readTryCount();
    }
    std::string path;
    LevelData data = resetLevel(false, path);
    if (data.broken() && board_.puzzleMode()) {
        // Nothing of a broken puzzle is used: an empty board with no boxes to come.
        brokenPath_ = path;
        brokenReason_ = data.problem;
        board_.emptyQueue();
        return false;
    }
    if (data.broken())
        data = LevelData{}; // a broken layout counts as missing
    board_.applyLevelLayout(data);

    // A random queue runs on across levels; only a listed one has to be filled again.
    if (!board_.randomPieces())
        board_.fillQueue();

    if (board_.puzzleMode()) {
        puzzleDeadline_ = now() + secondsToTicks(goal_.timeLimit);
        // A limit of 90 keeps 90000 ms in hand until the first click. The chain branch sets no new
        // deadline, so what was left of the wait carries over into the next level.
        savedRemaining_ = puzzleDeadline_ - now();
    } else {
        savedRemaining_ = dropDeadline_ - now();
    }
    helpStart_ = now();
    return true;
}

void GameFlow::timedDropAtRandom()
{
    // Only cells with x and y from 1 to 9 are candidates. When all of them are
    // taken the drop is skipped (the top row and right column may still be free).
    int free = 0;
    for (int y = 1; y < BoardGame::Size; ++y)
        for (int x = 1; x < BoardGame::Size; ++x)
            if (board_.cell(x, y).state == CellState::Empty)
                ++free;
    if (free == 0)
        return;
    // Random tries give each free cell the same chance. They can keep missing on a nearly full
    // board, so after 4096 the scan below picks one by its number instead.
    for (int attempt = 0; attempt < 4096; ++attempt) {
        const int x = 1 + static_cast<int>(services_.random.next() % 9u);
        const int y = 1 + static_cast<int>(services_.random.next() % 9u);
        if (board_.cell(x, y).state == CellState::Empty) {
            board_.timedDrop(x, y);
            return;
        }
    }
    int pick = static_cast<int>(services_.random.next() % static_cast<std::uint32_t>(free));
    for (int y = 1; y < BoardGame::Size; ++y)
        for (int x = 1; x < BoardGame::Size; ++x)
            if (board_.cell(x, y).state == CellState::Empty && pick-- == 0) {
                board_.timedDrop(x, y);
                return;
            }
}

// Works on one entry at a time: its box drops on the first frame the entry is current, then the
// cursor waits until the entry's due time, counted in ms from solutionStart_. Each box after the
// first thus falls when the one before it is due.
void GameFlow::stepSolution()
{
    if (outcome_ != Outcome::ShowingSolution || solutionScript_.atEnd())
        return;
    ScriptEntry& e = solutionScript_.entries[solutionScript_.cursor];
    if (e.kind == ScriptEntry::Placement && !e.done) {
        e.done = true;
        // The colour comes from the front of the queue, so the drop must happen before the queue
        // advances.
        board_.dropBox(e.x, e.y, board_.queue()[0]);
        board_.advanceQueue();
    }
    if (static_cast<double>(now()) > solutionStart_ + e.due) {
        e.done = true;
        ++solutionScript_.cursor;
    }
}

void GameFlow::stepHelp()
{
    board_.holdPiecesSize(HelpPieces);
    // The help does not wait for a click, so its deadline is not held.
    runState_ = RunState::Running;
    for (ScriptEntry& shown : shownPictures_)
        if (shown.slideFrames < PictureSlideFrames)
            ++shown.slideFrames;
    if (helpScript_.atEnd())
        return;
    ScriptEntry& e = helpScript_.entries[helpScript_.cursor];
    const double t = static_cast<double>(now());
    if (!e.done) {
        if (e.kind == ScriptEntry::Placement) {
            // The box takes its colour from the script and not from the queue, so here the queue
            // may advance first.
            board_.advanceQueue();
            board_.dropBox(e.x, e.y, e.colour);
            e.done = true;
        } else if (t + 500 > helpStart_ + e.due) {
            // Half a second before it is due, a picture joins the shown ones: the others move down
            // a slot and slide again. Slots 1, 2 and 3 become 2, 3 and 4, the one in 4 is dropped,
            // and the new one takes slot 1.
            for (ScriptEntry& shown : shownPictures_) {
                ++shown.slot;
                shown.slideFrames = 1;
            }
            std::erase_if(shownPictures_, [](const ScriptEntry& s) { return s.slot > ShownPictureSlots; });
            e.done = true;
            // A copy, because slot and slide count change while it is shown and the script's entry
            // should not.
            ScriptEntry copy = e;
            copy.slot = 1;
            copy.slideFrames = 0;
            shownPictures_.push_back(copy);
        }
    }
    if (t > helpStart_ + e.due) {
        e.done = true;
        ++helpScript_.cursor;
    }
}

// Gives the picture only until stepHelp moves it to the shown ones. The pointer leads into
// helpScript_, so it must not be kept after the script is read again.
const ScriptEntry* GameFlow::currentHelpPicture() const
{
    if (screen_ != Screen::Help || helpScript_.atEnd())
        return nullptr;
    const ScriptEntry& e = helpScript_.entries[helpScript_.cursor];
    return e.kind == ScriptEntry::Picture && !e.done ? &e : nullptr;
}

// Tells whether a click may act on the game. The first click of a waiting game only starts the
// clock and is used up, so it returns false and places no box.
bool GameFlow::clickStartsPlay()
{
    if (screen_ != Screen::Playing || runState_ == RunState::Paused)
        return false;
    if (runState_ == RunState::WaitingToBegin) {
        runState_ = RunState::Running;
        return false;
    }
    return true;
}

void GameFlow::clickCell(int x, int y)
{
    // Requiring Open keeps the player from placing boxes during a solution playback or after the
    // puzzle is decided.
    if (!clickStartsPlay() || outcome_ != Outcome::Open)
        return;
    if (board_.placeBox(x, y)) {
        services_.sound.play(SoundCue::Place);
        if (!board_.puzzleMode() && !steadyDrops())
            resetDropDeadline();
        // To the beat, one box of the player's own is free; each more before the
        // next beat brings an extra box down at random.
        if (steadyDrops() && ++beatPlacements_ > 1) {
            timedDropAtRandom();
            // The extra box counts as a placement too, just as a drop on the beat does.
            board_.countPlacement();
        }
    } else {
        services_.sound.play(SoundCue::Refused);
    }
}

void GameFlow::clickFastButton()
{
    // The order of the test matters: a click here also starts a waiting game, even in chain mode
    // where the rate stays as it is.
    if (clickStartsPlay() && board_.puzzleMode())
        board_.setChargeRate(BoardGame::FastCharge);
}

void GameFlow::clickSlowButton()
{
    if (clickStartsPlay() && board_.puzzleMode())
        board_.setChargeRate(BoardGame::SlowCharge);
}

void GameFlow::clickSolveButton()
{
    if (!clickStartsPlay() || !board_.puzzleMode() || !solveAvailable())
        return;
    // A puzzle file broken since it was loaded: named, and another level chosen.
    if (!enterPuzzle(false))
        return;
    // The click on the button starts the level: the playback is watched from its
    // first box rather than behind the picture that waits for a click.
    runState_ = RunState::Running;
    solutionStart_ = static_cast<double>(now());
    readScriptFile(services_.paths.readPath(GamePaths::solution(board_.level())), solutionScript_);
    // The list is read again from the start, so the playback gets the boxes in the order of the
    // file.
    board_.clearPieceList();
    board_.readPieceList(services_.paths.readPath(GamePaths::puzzleLevel(board_.level())));
    board_.restartQueue();
    // Set after the reload, because loadLevel puts the outcome back to Open.
    outcome_ = Outcome::ShowingSolution;
    helpMode_ = false;
}

void GameFlow::clickOption(int option)
{
    // Once the zoom has begun or a slide is under way the choice is fixed and further clicks are
    // ignored.
    if (screen_ != Screen::Choose || slide_ != 0.f || chooseFrames_ != 0 || option < 1 || option > 3)
        return;
    choice_ = option;
    chooseFrames_ = 0;
}

void GameFlow::clickAnywhere()
{
    switch (screen_) {
    case Screen::GameOver:
        // The screen stays GameOver during the slide, so without this a second click would start
        // another new game.
        if (transition_ == Transition::GameOverToMenu)
            return;
        enterHighScore();
        newGame();
        // newGame has set the screen to Choose; it is put back so that game over stays in view
        // until the slide ends.
        screen_ = Screen::GameOver;
        startSlide(Transition::GameOverToMenu);
        break;
    case Screen::Result:
        if (transition_ == Transition::ResultToGame)
            return;
        startSlide(Transition::ResultToGame);
        break;
    case Screen::Help:
        if (!helpScript_.atEnd())
            helpStart_ = static_cast<double>(now()) - 50.0 - helpScript_.entries[helpScript_.cursor].due;
        break;
    case Screen::Welcome:
        transition_ = Transition::WelcomeToMenu;
        screen_ = Screen::Choose;
        services_.sound.stop(SoundCue::Intro);
        services_.sound.play(SoundCue::MenuMusic);
        break;
    case Screen::Playing: clickStartsPlay(); break;
    case Screen::Choose: break;
    }
}

void GameFlow::togglePause()
{
    if (screen_ != Screen::Playing)
        return;
    if (runState_ == RunState::Running) {
        runState_ = RunState::Paused;
        // The time left must be taken at the moment of pausing, since stepFlow sets the deadline
        // from it on each paused frame. A game still waiting for its first click is left alone.
        storeRemaining();
        services_.panels.setPauseChecked(true);
    } else if (runState_ == RunState::Paused) {
        runState_ = RunState::Running;
        services_.panels.setPauseChecked(false);
    }
}

void GameFlow::otherKey()
{
    // stepFlow keeps moving the deadline along, so measuring again changes the time left by no
    // more than what has passed since the last frame.
    if (runState_ == RunState::Paused)
        storeRemaining();
}

void GameFlow::resetHighScores()
{
    // The table in memory changes first, so the defaults hold for this run even if the save fails
    // and is reported.
    highScores_ = HighScoreTable::defaults();
    const std::string path = services_.paths.writePath(GamePaths::highScores());
    noteWrite(records::saveHighScores(path, highScores_), "the reset high scores", path, true);
}

} // namespace cubrix
