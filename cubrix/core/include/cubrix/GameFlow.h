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

// Slides between screens; 0 none.
enum Transition : int {
    NoTransition = 0,
    WelcomeToMenu = 1,
    MenuToGame = 2,
    GameToMenu = 3,
    GameToResult = 4,
    ResultToGame = 5,
    IntoGameOver = 6,
    GameOverToMenu = 7,
};

enum class RunState { Running = 0, Paused = 1, WaitingToBegin = 2 };

enum class Outcome { Open = 0, ShowingSolution = 1, AskingAfterSolution = 2, Solved = 3, TimeUp = 4, PiecesDone = -3, Replay = -4 };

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
// stepFlow. State is plain public data that the scene draws from; change it only
// through the methods. Methods may be re-entered from frames that run while a
// dialog the flow opened is showing.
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
    void clickCell(int x, int y);    // a cell of the playing screen was hit
    void clickOption(int option);    // menu option 1 puzzle, 2 chain, 3 help was hit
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

    // The window title decided at the start of the last frame.
    const std::string& titleText() const { return title_; }

    // True while the pause or waiting picture covers the board.
    bool boardHidden() const { return runState != RunState::Running; }
    // The solve button is shown and works from the third try of a puzzle.
    bool solveAvailable() const { return tryCount >= 3; }
    // The help picture drawn large at the centre, or null.
    const ScriptEntry* currentHelpPicture() const;
    // Whole seconds left as shown, never below zero.
    double timeLeftSeconds() const { return timeLeft; }

    BoardGame board;

    Screen screen = Screen::Welcome;
    int transition = NoTransition;
    float slide = 0;
    RunState runState = RunState::WaitingToBegin;
    int choice = 0;
    int chooseFrames = 0;
    Outcome outcome = Outcome::Open;
    bool helpMode = false;
    int puzzleCount = 1;
    int maxLevelReached = 1;
    int tryCount = 0;
    LevelHeader goal;              // time limit and needs of the loaded level
    std::uint32_t puzzleDeadline = 0, dropDeadline = 0, savedRemaining = 0;
    float timeLeft = 0;
    double helpStart = 0, solutionStart = 0;
    int beatPlacements = 0;        // the player's boxes since the last steady drop (chain mode)
    bool newLevelBanner = false;
    int bannerFrames = 0;
    Script helpScript, solutionScript;
    std::vector<ScriptEntry> shownPictures; // slot 1..3
    HighScoreTable highScores;
    StatusValues status;
    // Chain-mode layout files found broken at start-up (each then counts as missing),
    // for the window to name once it shows.
    struct BrokenFile {
        std::string path, reason;
    };
    std::vector<BrokenFile> brokenLayouts;

private:
    std::uint32_t now() { return services_.clock.nowMs(); }
    bool menuOnScreen() const;
    void updateTitle();
    std::uint32_t modeDeadline() const;
    void setModeDeadline(std::uint32_t value);
    void storeRemaining();
    void resetDropDeadline();
    bool steadyDrops() const;
    void enterHighScore();
    void readTryCount();
    void writeTryCount();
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
    std::string tryCountPath() const;
    std::string tryCountName() const;
    void noteWrite(const records::WriteResult& result, const std::string& what, const std::string& path,
                   bool playersRecord);
    void stepPlayBlock(float f);
    void stepSlides(float f);
    void stepSolution();
    void stepHelp();
    void testPuzzleSuccess();
    void updateStatus();
    void timedDropAtRandom();
    void setColourLabels();
    bool clickStartsPlay();

    FlowServices services_;
    std::string title_ = "Game";
    std::string brokenPath_, brokenReason_;
};

} // namespace cubrix
