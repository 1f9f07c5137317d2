#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cubrix/BoardGame.h"
#include "cubrix/FlowDialogs.h"
#include "cubrix/GamePaths.h"
#include "cubrix/HighScoreTable.h"
#include "cubrix/LevelFile.h"
#include "cubrix/Outlets.h"
#include "cubrix/Platform.h"
#include "cubrix/RecordFiles.h"
#include "cubrix/ScriptEntry.h"

namespace cubrix {

enum class Screen { Welcome = 0, Choose = 1, Playing = 2, Help = 3, Result = 4, GameOver = 5 };

// The slide under way between two screens.
enum class Transition {
    None = 0,
    WelcomeToMenu = 1,
    MenuToGame = 2,
    GameToMenu = 3,
    GameToResult = 4,
    ResultToGame = 5,
    IntoGameOver = 6,
    GameOverToMenu = 7,
};

enum class RunState { Running = 0, Paused = 1, WaitingToBegin = 2 };

enum class Outcome {
    Open = 0,
    ShowingSolution = 1,
    AskingAfterSolution = 2,
    Solved = 3,
    TimeUp = 4,
    PiecesDone = -3,
    Replay = -4
};

// Texts for the status panels, refreshed every frame of the play block.
struct StatusValues {
    std::string score, chain, red, green, blue, level, time;
    std::string redLabel = "Red Count", greenLabel = "Green Count", blueLabel = "Blue Count";
};

// Everything the flow uses from outside; all references must outlive the flow.
struct FlowServices {
    TickClock& clock;
    SoundOutlet& sound;
    ParticleOutlet& particles;
    RandomSource& random;
    FlowDialogs& dialogs;
    FlowPanels& panels;
    GamePaths paths;
};

// The screens, the game modes and their progression, advanced once per frame by
// stepFlow. The scene and the window read the state through the accessors; it
// changes only through the methods. Methods may be re-entered from frames that
// run while a dialog the flow opened is showing.
class GameFlow {
public:
    explicit GameFlow(const FlowServices& services);

    // Start-up, once the window exists: reads the player level, the high scores and
    // the help script, counts the puzzles, checks the chain-mode layouts
    // (brokenLayouts) and plays the Intro cue.
    void startUp();

    // One frame of logic (the frame routine calls it once per frame); f is the
    // speed factor, 1 to 2.75.
    void stepFlow(float f);

    // The New command (F2); also starts games after a menu choice and after game over.
    void newGame();
    // Loads level `level` of the current mode. False when the puzzle file opened
    // but is broken: nothing of it is used, the board is left empty, and
    // brokenLevel() names the file and what is wrong. A chain-mode layout that is
    // broken counts as missing.
    bool loadLevel();
    // The file and the reason of the last broken puzzle loadLevel met.
    const std::string& brokenLevelPath() const { return brokenPath_; }
    const std::string& brokenLevelReason() const { return brokenReason_; }

    // Left clicks, after picking. clickCell, the buttons and clickAnywhere on the
    // Playing screen first honour the pause and the wait for the first click.
    void clickCell(int x, int y); // a cell of the playing screen was hit
    void clickOption(int option); // menu option 1 puzzle, 2 chain, 3 help was hit
    void clickFastButton();
    void clickSlowButton();
    void clickSolveButton();
    // A click that hit nothing in particular: the whole meaning of a click on the
    // Welcome, Help, Result and GameOver screens; on Playing it only starts a waiting level.
    void clickAnywhere();

    // Key P or the Pause menu item; acts only on the Playing screen.
    void togglePause();
    // Any other key: while paused, stores the remaining time again.
    void otherKey();

    // The Reset Scores command after "Yes": default table, file rewritten.
    void resetHighScores();

    // Counts the consecutive puzzle files from Level1 (start-up): puzzleCount.
    void countPuzzles();

    // ---- what is on screen

    // The window title decided at the start of the last frame.
    const std::string& titleText() const { return title_; }
    // A slide brings the menu in: from the welcome, from a game or from game over.
    bool slidingToMenu() const;
    // The menu is on screen: the Choose screen, or a slide that brings it in.
    bool menuOnScreen() const { return screen_ == Screen::Choose || slidingToMenu(); }
    // The board and its queue are on screen: Playing, Help, or a slide into or out of a game.
    bool playBlockOnScreen() const;
    // The result picture is on screen: the Result screen or the slide onto it.
    bool resultOnScreen() const;
    // The title's cubes are on screen and turning: the welcome screen and the menu.
    bool titleOnScreen() const { return screen_ == Screen::Welcome || menuOnScreen(); }
    // The pause or waiting picture covers the board of the Playing screen.
    bool boardCovered() const { return screen_ == Screen::Playing && runState_ != RunState::Running; }
    // The solve button is shown and works from the third try of a puzzle.
    bool solveAvailable() const { return tryCount_ >= 3; }
    // Large boxes of a colour (Red, Green, Blue) the puzzle still needs fired;
    // below 1 when that part of the goal is met.
    int stillNeeded(BoxColour colour) const;
    // The help picture drawn large at the centre, or null.
    const ScriptEntry* currentHelpPicture() const;

    // ---- the state, read-only

    const BoardGame& board() const { return board_; }
    // The board's own operations (dropping boxes, stepping); the flow's rules
    // about it are kept by the flow's methods.
    BoardGame& board() { return board_; }
    Screen screen() const { return screen_; }
    Transition transition() const { return transition_; }
    // Progress of the transition, 0 up to 9 board units.
    float slide() const { return slide_; }
    RunState runState() const { return runState_; }
    // The menu option picked (1 puzzle, 2 chain, 3 help), negative once acted on, 0 none.
    int choice() const { return choice_; }
    // Frames since the choice was clicked, 0 to 21.
    int chooseFrames() const { return chooseFrames_; }
    Outcome outcome() const { return outcome_; }
    bool helpMode() const { return helpMode_; }
    // 1 plus the number of puzzle files; a level at or beyond it means no puzzle is left.
    int puzzleCount() const { return puzzleCount_; }
    int maxLevelReached() const { return maxLevelReached_; }
    int tryCount() const { return tryCount_; }
    // Time limit and needs of the loaded level.
    const LevelHeader& goal() const { return goal_; }
    std::uint32_t puzzleDeadline() const { return puzzleDeadline_; }
    std::uint32_t dropDeadline() const { return dropDeadline_; }
    // Seconds left as shown, never below zero.
    float timeLeft() const { return timeLeft_; }
    bool newLevelBanner() const { return newLevelBanner_; }
    int bannerFrames() const { return bannerFrames_; }
    const Script& helpScript() const { return helpScript_; }
    const Script& solutionScript() const { return solutionScript_; }
    // Pictures the help script has shown, in slots 1..3.
    const std::vector<ScriptEntry>& shownPictures() const { return shownPictures_; }
    const HighScoreTable& highScores() const { return highScores_; }
    const StatusValues& status() const { return status_; }
    // Chain-mode layout files found broken at start-up (each then counts as missing),
    // for the window to name once it shows.
    struct BrokenFile {
        std::string path, reason;
    };
    const std::vector<BrokenFile>& brokenLayouts() const { return brokenLayouts_; }

    // ---- set-up for tests and tools (screenshots, benchmarks, fuzzing): a
    // state put in place directly. The game never calls these.

    void stageScreen(Screen screen) { screen_ = screen; }
    void stageTransition(Transition transition) { transition_ = transition; }
    void stageRunState(RunState state) { runState_ = state; }
    void stageOutcome(Outcome outcome) { outcome_ = outcome; }
    void stageTryCount(int tries) { tryCount_ = tries; }
    void stageMaxLevelReached(int level) { maxLevelReached_ = level; }
    void stageGoal(const LevelHeader& goal) { goal_ = goal; }
    void stagePuzzleDeadline(std::uint32_t tick) { puzzleDeadline_ = tick; }
    void stageDropDeadline(std::uint32_t tick) { dropDeadline_ = tick; }
    void stageHelpScript(const Script& script) { helpScript_ = script; }
    void stageSolutionScript(const Script& script) { solutionScript_ = script; }
    void stageHighScores(const HighScoreTable& table) { highScores_ = table; }

private:
    std::uint32_t now() { return services_.clock.nowMs(); }
    void updateTitle();
    std::uint32_t modeDeadline() const;
    void setModeDeadline(std::uint32_t value);
    void storeRemaining();
    void resetDropDeadline();
    bool steadyDrops() const;
    void enterHighScore();
    void readTryCount();
    void writeTryCount();
    void countTry();
    void notePlayerLevel();
    void startGame();
    // Loads puzzle `level`, first asking for it when ask is set. While the file
    // is broken it is named and the level dialog asks again; a broken level
    // chosen by Cancel leads back to the menu. True when the level first meant
    // loaded without a dialog.
    bool enterPuzzle(bool ask);
    void leaveToMenu();
    void checkLayouts();
    // Reads a level file of one mode; its values are checked for that mode, and a
    // broken file leaves the piece list empty.
    LevelData readModeLevel(const std::string& path, bool puzzle, int level, LevelHeader& header);
    // The level reset that New and level loads share (see GameFlow.cpp).
    LevelData resetLevel(bool newGame, std::string& path);
    // The clocks of a freshly loaded puzzle level.
    void startPuzzleClock();
    std::string tryCountPath() const;
    std::string tryCountName() const;
    void noteWrite(const records::WriteResult& result, const std::string& what, const std::string& path,
                   bool playersRecord);
    void stepPlayBlock(float f);
    void stepSlides(float f);
    void stepSolution();
    void stepHelp();
    void testPuzzleSuccess();
    void solvePuzzle();
    void updateStatus();
    void timedDropAtRandom();
    void setColourLabels();
    bool clickStartsPlay();
    // A slide starts from 0.
    void startSlide(Transition transition);
    // The slide under way moves on by 0.2 f; true once it has reached its end.
    bool advanceSlide(float f);

    FlowServices services_;
    BoardGame board_;

    Screen screen_ = Screen::Welcome;
    Transition transition_ = Transition::None;
    float slide_ = 0;
    RunState runState_ = RunState::WaitingToBegin;
    int choice_ = 0;
    int chooseFrames_ = 0;
    Outcome outcome_ = Outcome::Open;
    bool helpMode_ = false;
    int puzzleCount_ = 1;
    int maxLevelReached_ = 1;
    int tryCount_ = 0;
    LevelHeader goal_;
    std::uint32_t puzzleDeadline_ = 0, dropDeadline_ = 0, savedRemaining_ = 0;
    float timeLeft_ = 0;
    double helpStart_ = 0, solutionStart_ = 0;
    int beatPlacements_ = 0; // the player's boxes since the last steady drop (chain mode)
    bool newLevelBanner_ = false;
    int bannerFrames_ = 0;
    Script helpScript_, solutionScript_;
    std::vector<ScriptEntry> shownPictures_;
    HighScoreTable highScores_;
    StatusValues status_;
    std::vector<BrokenFile> brokenLayouts_;

    std::string title_ = "Game";
    std::string brokenPath_, brokenReason_;
};

} // namespace cubrix
