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

constexpr float SlideStep = 0.2f;
constexpr float SlideEnd = 9.f;
constexpr int ChooseZoomFrames = 20;
constexpr int BannerFrames = 120;
constexpr int HelpPieces = 69;
constexpr int LevelUpStep = 20;
constexpr int ShownPictureSlots = 3;
constexpr int PictureSlideFrames = 21;

// Signed distance from a to b on the wrapping millisecond tick.
std::int32_t ticksUntil(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(to - from); }

// A number of milliseconds from seconds, held within what the tick can express.
std::uint32_t secondsToTicks(long long seconds)
{
    const long long ms = std::clamp(seconds * 1000, -static_cast<long long>(std::numeric_limits<std::int32_t>::max()),
                                    static_cast<long long>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(ms));
}

bool canOpen(const std::string& path)
{
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

} // namespace

GameFlow::GameFlow(const FlowServices& services)
    : board(services.sound, services.particles, services.random), services_(services)
{
}

void GameFlow::startUp()
{
    maxLevelReached = records::readPlayerLevel(services_.paths.writePath(GamePaths::playerLevel()), 1);
    const std::string scores = services_.paths.writePath(GamePaths::highScores());
    records::WriteResult created;
    highScores = records::loadHighScores(scores, &created);
    noteWrite(created, "the high-score table", scores, false);
    readScriptFile(services_.paths.readPath(GamePaths::helpScript()), helpScript);
    shownPictures.clear();
    countPuzzles();
    checkLayouts();
    services_.sound.play(SoundCue::Intro);
}

void GameFlow::checkLayouts()
{
    brokenLayouts.clear();
    for (int n = 1; n < std::numeric_limits<int>::max() - 1; ++n) {
        const std::string path = services_.paths.readPath(GamePaths::chainLevel(n));
        LevelHeader header;
        const LevelData data = readModeLevel(path, false, n, header);
        if (!data.opened)
            break;
        if (data.broken())
            brokenLayouts.push_back({path, data.problem});
    }
    board.clearPieceList();
    board.piecesSize = 0;
}

LevelData GameFlow::readModeLevel(const std::string& path, bool puzzle, int level, LevelHeader& header)
{
    LevelData data = readLevelFile(path, header, board);
    if (data.opened && data.problem.empty())
        data.problem = puzzle ? puzzleProblem(data, header, board.pieces.data(), board.piecesSize)
                              : chainLayoutProblem(data, level);
    if (data.broken()) {
        board.clearPieceList();
        board.piecesSize = 0;
    }
    return data;
}

void GameFlow::noteWrite(const records::WriteResult& result, const std::string& what, const std::string& path,
                         bool playersRecord)
{
    if (!result.ok)
        services_.dialogs.recordNotSaved({what, path, result.reason, playersRecord});
}

void GameFlow::countPuzzles()
{
    puzzleCount = 1;
    for (int n = 1; n < std::numeric_limits<int>::max() - 1; ++n) {
        if (!canOpen(services_.paths.readPath(GamePaths::puzzleLevel(n))))
            break;
        ++puzzleCount;
    }
}

bool GameFlow::menuOnScreen() const
{
    return screen == Screen::Choose || transition == WelcomeToMenu || transition == GameToMenu || transition == GameOverToMenu;
}

std::uint32_t GameFlow::modeDeadline() const { return board.puzzleMode ? puzzleDeadline : dropDeadline; }

void GameFlow::setModeDeadline(std::uint32_t value)
{
    if (board.puzzleMode)
        puzzleDeadline = value;
    else
        dropDeadline = value;
}

void GameFlow::storeRemaining() { savedRemaining = modeDeadline() - now(); }

bool GameFlow::steadyDrops() const { return !board.puzzleMode && goal.timeLimit > 0; }

void GameFlow::resetDropDeadline()
{
    // A chain layout that gives a time drops a box at that steady beat, whatever
    // the player does; otherwise the wait is 25 seconds less one per level and
    // starts again with every box the player places.
    if (steadyDrops())
        dropDeadline = now() + secondsToTicks(goal.timeLimit);
    else
        dropDeadline = now() - static_cast<std::uint32_t>(board.level) * 1000u + 25000u;
}

void GameFlow::updateTitle()
{
    if (transition != NoTransition) {
        title_ = "Please Wait...";
        return;
    }
    switch (screen) {
    case Screen::Welcome: title_ = "Welcome!"; break;
    case Screen::Choose: title_ = "Choose It GOOD!"; break;
    case Screen::Playing: {
        // Built in place: the title is refreshed every frame and must not allocate.
        char text[48];
        std::snprintf(text, sizeof text, "%s%s", board.puzzleMode ? "Puzzle Number " : "Chain Level ",
                      numberText(board.level).c_str());
        title_.assign(text);
        break;
    }
    case Screen::Help: title_ = "Guidly Helps!"; break;
    case Screen::GameOver: title_ = "Try Again!"; break;
    case Screen::Result: break;
    }
}

void GameFlow::stepFlow(float f)
{
    updateTitle();

    // 1. The chosen menu option zooms, then the game slides in.
    if (menuOnScreen() && choice >= 1) {
        ++chooseFrames;
        if (chooseFrames > ChooseZoomFrames) {
            services_.sound.stop(SoundCue::MenuMusic);
            transition = MenuToGame;
            if (choice == 1) {
                board.randomPieces = false;
                board.puzzleMode = true;
            } else if (choice == 2) {
                board.randomPieces = true;
                board.puzzleMode = false;
            } else if (choice == 3) {
                board.randomPieces = false;
                helpMode = true;
            }
            chooseFrames = 0;
            choice = -choice;
        }
    }

    // 2. Welcome to menu.
    if (transition == WelcomeToMenu) {
        slide += SlideStep * f;
        if (slide >= SlideEnd) {
            slide = 0;
            transition = NoTransition;
        }
    }

    // 3. The play block.
    if (screen == Screen::Playing || screen == Screen::Help || (transition >= MenuToGame && transition <= IntoGameOver))
        stepPlayBlock(f);

    // 4. Ends of slides.
    stepSlides(f);

    // 5. The running deadline is held while paused or waiting.
    if (runState == RunState::Paused || runState == RunState::WaitingToBegin)
        setModeDeadline(now() + savedRemaining);
}

void GameFlow::stepPlayBlock(float f)
{
    board.busy = false;

    stepSolution();

    if (!board.puzzleMode && board.redCount + board.greenCount + board.blueCount >= board.level * LevelUpStep) {
        services_.sound.play(SoundCue::NewLevel);
        ++board.level;
        loadLevel();
        newLevelBanner = true;
        bannerFrames = 0;
    }

    testPuzzleSuccess();

    board.findSquares();
    if (board.boardFull() && screen == Screen::Playing && !board.puzzleMode) {
        transition = IntoGameOver;
        slide = 0;
        screen = Screen::GameOver;
    }

    updateStatus();

    if (transition == NoTransition) {
        const std::uint32_t t = now();
        if (board.puzzleMode) {
            const std::int32_t left = ticksUntil(t, puzzleDeadline);
            timeLeft = static_cast<float>(std::max(left, 0)) / 1000.f;
            if (left < 0) {
                slide = 0;
                outcome = Outcome::TimeUp;
                transition = GameToResult;
            }
        } else {
            const std::int32_t left = ticksUntil(t, dropDeadline);
            timeLeft = static_cast<float>(std::max(left, 0)) / 1000.f;
            if (ticksUntil(t + 50u, dropDeadline) <= 0) {
                if (screen == Screen::Playing)
                    timedDropAtRandom();
                ++board.placedCount;
                resetDropDeadline();
                beatPlacements = 0;
            }
        }
    }

    board.stepCells(f);
    board.spinQueue(f);

    if (newLevelBanner) {
        if (bannerFrames >= BannerFrames)
            newLevelBanner = false;
        else
            ++bannerFrames;
    }

    if (board.puzzleMode && screen == Screen::Playing && !board.busy && board.piecePos >= board.piecesSize + 15
        && outcome == Outcome::Open) {
        outcome = Outcome::PiecesDone;
        transition = GameToResult;
        slide = 0;
    }

    if (screen == Screen::Help)
        stepHelp();
}

void GameFlow::testPuzzleSuccess()
{
    if (transition != NoTransition || !board.puzzleMode)
        return;
    if (goal.needRed - board.redCount >= 1 || goal.needGreen - board.greenCount >= 1 || goal.needBlue - board.blueCount >= 1)
        return;
    if (outcome == Outcome::ShowingSolution) {
        // Set before the dialog opens, so frames running behind it do not ask again.
        outcome = Outcome::AskingAfterSolution;
        if (services_.dialogs.askRestartPuzzle()) {
            outcome = Outcome::Replay;
        } else {
            services_.sound.play(SoundCue::NewLevel);
            outcome = Outcome::Solved;
            ++board.level;
        }
    } else if (outcome != Outcome::AskingAfterSolution) {
        services_.sound.play(SoundCue::NewLevel);
        outcome = Outcome::Solved;
        ++board.level;
    }
    if (outcome == Outcome::Solved || outcome == Outcome::TimeUp || outcome == Outcome::Replay) {
        notePlayerLevel();
        transition = GameToResult;
        slide = 0;
    }
}

void GameFlow::notePlayerLevel()
{
    if (board.level > maxLevelReached) {
        maxLevelReached = board.level;
        const std::string path = services_.paths.writePath(GamePaths::playerLevel());
        noteWrite(records::writePlayerLevel(path, maxLevelReached), "the highest puzzle you reached", path, true);
    }
}

void GameFlow::updateStatus()
{
    status.score = numberText(board.score);
    status.chain = numberText(board.maxChain);
    if (board.puzzleMode) {
        auto need = [](int need, int count) {
            const long long left = static_cast<long long>(need) - count;
            return left < 1 ? std::string("None!") : numberText(static_cast<double>(left));
        };
        status.red = need(goal.needRed, board.redCount);
        status.green = need(goal.needGreen, board.greenCount);
        status.blue = need(goal.needBlue, board.blueCount);
    } else {
        status.red = numberText(board.redCount);
        status.green = numberText(board.greenCount);
        status.blue = numberText(board.blueCount);
    }
    status.level = numberText(board.level);
    status.time = numberText(timeLeft);
}

void GameFlow::setColourLabels()
{
    if (board.puzzleMode) {
        status.redLabel = "Need Red";
        status.greenLabel = "Need Green";
        status.blueLabel = "Need Blue";
    } else {
        status.redLabel = "Red Count";
        status.greenLabel = "Green Count";
        status.blueLabel = "Blue Count";
    }
}

void GameFlow::stepSlides(float f)
{
    if (transition == IntoGameOver || transition == GameOverToMenu) {
        slide += SlideStep * f;
        if (slide >= SlideEnd) {
            if (transition == GameOverToMenu) {
                services_.sound.play(SoundCue::MenuMusic);
                services_.sound.stop(SoundCue::GameMusic);
                screen = Screen::Choose;
            }
            transition = NoTransition;
            slide = 0;
        }
    }
    if (transition == MenuToGame || transition == ResultToGame) {
        slide += SlideStep * f;
        if (slide >= SlideEnd) {
            if (transition == ResultToGame) {
                // Set before a dialog can open, so frames running behind it show the game.
                screen = Screen::Playing;
                slide = 0;
                transition = NoTransition;
                if (board.level >= puzzleCount) {
                    loadLevel();
                    transition = IntoGameOver;
                    screen = Screen::GameOver;
                } else {
                    enterPuzzle(false);
                }
            } else {
                startGame();
            }
        }
    }
    if (transition == GameToMenu || transition == GameToResult) {
        slide += SlideStep * f;
        if (slide >= SlideEnd) {
            if (transition == GameToMenu) {
                slide = 0;
                transition = NoTransition;
                screen = Screen::Choose;
                services_.sound.stop(SoundCue::GameMusic);
                services_.sound.play(SoundCue::MenuMusic);
            } else {
                board.resetBoard();
                slide = 0;
                transition = NoTransition;
                screen = Screen::Result;
            }
        }
    }
}

void GameFlow::startGame()
{
    const bool help = choice == -3;
    if (help)
        board.puzzleMode = false;
    newGame();
    outcome = Outcome::Open;
    screen = Screen::Playing;
    services_.sound.play(SoundCue::GameMusic);
    if (board.puzzleMode && board.level >= puzzleCount) {
        runState = RunState::Running;
        screen = Screen::GameOver;
    }
    slide = 0;
    transition = NoTransition;
    if (board.puzzleMode && board.level == 1)
        enterPuzzle(true);
    if (help) {
        services_.sound.stop(SoundCue::GameMusic);
        screen = Screen::Help;
        board.randomPieces = false;
        board.puzzleMode = false;
    }
    choice = 0;
}

bool GameFlow::enterPuzzle(bool ask)
{
    for (bool first = true;; first = false) {
        bool accepted = false;
        if (ask) {
            // Levels reached that have a puzzle file: after the last puzzle the highest
            // level reached is one beyond it, which would load an empty board.
            const int highest = std::max(1, std::min(maxLevelReached, puzzleCount - 1));
            const LevelChoice picked = services_.dialogs.chooseLevel(highest);
            accepted = picked.accepted;
            int level = 1;
            if (picked.spinUsed)
                level = picked.level == 0 ? 1 : picked.level;
            board.level = std::clamp(level, 1, highest);
        }
        if (loadLevel())
            return first && !ask;
        services_.dialogs.showBrokenLevel(brokenPath_, brokenReason_);
        if (ask && !accepted) {
            leaveToMenu();
            return false;
        }
        ask = true;
    }
}

void GameFlow::leaveToMenu()
{
    board.puzzleMode = false;
    screen = Screen::Choose;
    transition = GameToMenu;
    slide = 0;
    services_.panels.hidePanels();
}

std::string GameFlow::tryCountPath() const { return services_.paths.writePath(GamePaths::tryCount(board.level)); }

std::string GameFlow::tryCountName() const { return "the tries of puzzle " + std::to_string(board.level); }

void GameFlow::readTryCount()
{
    records::WriteResult created;
    tryCount = records::readTryCount(tryCountPath(), &created);
    noteWrite(created, tryCountName(), tryCountPath(), false);
}

void GameFlow::writeTryCount()
{
    noteWrite(records::writeTryCount(tryCountPath(), tryCount), tryCountName(), tryCountPath(), true);
}

void GameFlow::enterHighScore()
{
    const int score = board.score;
    const int rank = highScores.rankFor(score);
    if (rank < 0)
        return;
    const std::string name = services_.dialogs.askHighScoreName();
    highScores.insert(rank, HighScoreTable::fitName(name, HighScoreTable::MaxEnteredName * 4), score);
    services_.dialogs.showHighScores(highScores);
    const std::string path = services_.paths.writePath(GamePaths::highScores());
    noteWrite(records::saveHighScores(path, highScores), "your high score", path, true);
    board.score = 0;
}

void GameFlow::newGame()
{
    if (transition == GameToResult)
        return;
    readScriptFile(services_.paths.readPath(GamePaths::helpScript()), helpScript);
    shownPictures.clear();
    readTryCount();

    const bool onPlaying = screen == Screen::Playing;
    const bool inGame = screen == Screen::Playing || screen == Screen::Help;
    if (board.score > 0) {
        if (onPlaying) {
            enterHighScore();
            runState = RunState::Running;
        } else {
            runState = RunState::WaitingToBegin;
        }
    } else {
        runState = onPlaying ? RunState::Running : RunState::WaitingToBegin;
    }
    if (board.level >= puzzleCount)
        runState = RunState::Running;

    bool restarted = false;
    if (inGame) {
        if (board.puzzleMode && board.level > 1) {
            if (services_.dialogs.askRestartPuzzle()) {
                if (tryCount < std::numeric_limits<int>::max())
                    ++tryCount;
                writeTryCount();
                enterPuzzle(false);
                restarted = true;
            } else {
                board.puzzleMode = false;
                screen = Screen::Choose;
                transition = GameToMenu;
                slide = 0;
                services_.panels.hidePanels();
            }
        } else {
            screen = Screen::Choose;
            transition = GameToMenu;
            slide = 0;
            // Only a puzzle counts a try: the level number of a chain game or the
            // help is not a puzzle's, and its count would unlock that solution.
            if (board.puzzleMode) {
                if (tryCount < std::numeric_limits<int>::max())
                    ++tryCount;
                writeTryCount();
            }
            services_.panels.hidePanels();
        }
    }

    if (!restarted) {
        board.resetBoard();
        screen = Screen::Choose;
        board.level = 1;
        board.score = 0;
        board.clearPieceList();
        board.maxChain = 0;
        board.placedCount = 0;
        board.redCount = board.greenCount = board.blueCount = 0;
        board.piecePos = 0;
        // The fast and slow buttons belong to puzzles; a chain game and the help
        // charge at the slow rate, as every later chain level does.
        if (!board.puzzleMode)
            board.chargeRate = BoardGame::SlowCharge;

        // A broken first file counts as missing: none of it is used.
        const std::string first = board.puzzleMode ? GamePaths::puzzleLevel(1) : GamePaths::chainLevel(1);
        LevelHeader header = goal;
        LevelData data = readModeLevel(services_.paths.readPath(first), board.puzzleMode, 1, header);
        if (data.broken())
            data = LevelData{};
        else
            goal = header;
        for (int y = 0; y < BoardGame::Size; ++y)
            for (int x = 0; x < BoardGame::Size; ++x)
                if (data.hasCell(x, y)) {
                    const long long state = 9LL * data.cells[x][y];
                    board.cell(x, y).state = static_cast<CellState>(std::clamp<long long>(
                        state, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
                }

        if (helpMode) {
            int i = 0;
            for (const ScriptEntry& e : helpScript.entries)
                if (e.kind == ScriptEntry::Placement && i < BoardGame::MaxPieces)
                    board.pieces[static_cast<std::size_t>(i++)] = e.colour;
            board.piecesSize = std::max(board.piecesSize, HelpPieces);
        }
        board.fillQueue();

        if (transition != GameToMenu)
            services_.panels.layoutPanels();
        resetDropDeadline();
        puzzleDeadline = now() + secondsToTicks(goal.timeLimit);
        helpStart = now();
    }

    setColourLabels();
    if (runState == RunState::WaitingToBegin)
        storeRemaining();
}

bool GameFlow::loadLevel()
{
    runState = RunState::WaitingToBegin;
    if (board.level >= puzzleCount || (!board.puzzleMode && board.level > 1))
        runState = RunState::Running;
    services_.panels.layoutPanels();

    std::string file;
    if (board.puzzleMode) {
        if (!(screen == Screen::Result && transition == NoTransition))
            outcome = Outcome::Open;
        readTryCount();
        board.resetBoard();
        board.clearPieceList();
        board.placedCount = 0;
        board.redCount = board.greenCount = board.blueCount = 0;
        board.piecePos = 0;
        file = GamePaths::puzzleLevel(board.level);
    } else {
        file = GamePaths::chainLevel(board.level);
        board.chargeRate = BoardGame::SlowCharge;
    }

    const std::string path = services_.paths.readPath(file);
    LevelHeader header = goal;
    LevelData data = readModeLevel(path, board.puzzleMode, board.level, header);
    if (data.broken() && board.puzzleMode) {
        // Nothing of a broken puzzle is used: an empty board with no boxes to come.
        brokenPath_ = path;
        brokenReason_ = data.problem;
        board.queue.fill(BoxColour::None);
        return false;
    }
    if (data.broken())
        data = LevelData{}; // a broken layout counts as missing
    else
        goal = header;
    if (!data.opened) {
        for (auto& column : board.levelLayout)
            for (int& v : column)
                v = 0;
    }
    for (int y = 0; y < BoardGame::Size && data.opened; ++y)
        for (int x = 0; x < BoardGame::Size; ++x) {
            Cell& c = board.cell(x, y);
            if (!data.hasCell(x, y)) {
                board.levelLayout[x][y] = 0;
                continue;
            }
            const int v = data.cells[x][y];
            if (board.puzzleMode) {
                if (v == 9) {
                    c.state = CellState::Blocked;
                    c.colour = static_cast<BoxColour>(0);
                } else if (v > 0) {
                    c.state = CellState::Single;
                    c.colour = static_cast<BoxColour>(v);
                }
                continue;
            }
            board.levelLayout[x][y] = v;
            if (v == 9) {
                switch (c.state) {
                case CellState::Anchor:
                    c.dissolving = 1;
                    c.timer = -1.f;
                    break;
                case CellState::Member: c.dissolving = 1; break;
                case CellState::Single:
                    c.hit = 1;
                    c.timer = -1.f;
                    c.dissolving = 1;
                    if (!c.activationSounded) {
                        services_.sound.play(SoundCue::Activate);
                        c.activationSounded = 1;
                    }
                    break;
                case CellState::Empty: c.state = CellState::Blocked; break;
                default: break;
                }
            } else if (v == 0 && c.state == CellState::Blocked) {
                c.state = CellState::Empty;
            }
        }

    if (!board.randomPieces)
        board.fillQueue();

    if (board.puzzleMode) {
        puzzleDeadline = now() + secondsToTicks(goal.timeLimit);
        savedRemaining = puzzleDeadline - now();
    } else {
        savedRemaining = dropDeadline - now();
    }
    helpStart = now();
    return true;
}

void GameFlow::timedDropAtRandom()
{
    // Only cells with x and y from 1 to 9 are candidates. When all of them are
    // taken the drop is skipped (the top row and right column may still be free).
    int free = 0;
    for (int y = 1; y < BoardGame::Size; ++y)
        for (int x = 1; x < BoardGame::Size; ++x)
            if (board.cell(x, y).state == CellState::Empty)
                ++free;
    if (free == 0)
        return;
    for (int attempt = 0; attempt < 4096; ++attempt) {
        const int x = 1 + static_cast<int>(services_.random.next() % 9u);
        const int y = 1 + static_cast<int>(services_.random.next() % 9u);
        if (board.cell(x, y).state == CellState::Empty) {
            board.timedDrop(x, y);
            return;
        }
    }
    int pick = static_cast<int>(services_.random.next() % static_cast<std::uint32_t>(free));
    for (int y = 1; y < BoardGame::Size; ++y)
        for (int x = 1; x < BoardGame::Size; ++x)
            if (board.cell(x, y).state == CellState::Empty && pick-- == 0) {
                board.timedDrop(x, y);
                return;
            }
}

void GameFlow::stepSolution()
{
    if (outcome != Outcome::ShowingSolution || solutionScript.atEnd())
        return;
    ScriptEntry& e = solutionScript.entries[solutionScript.cursor];
    if (e.kind == ScriptEntry::Placement && !e.done) {
        e.done = true;
        board.dropBox(e.x, e.y, board.queue[0]);
        board.advanceQueue();
    }
    if (static_cast<double>(now()) > solutionStart + e.due) {
        e.done = true;
        ++solutionScript.cursor;
    }
}

void GameFlow::stepHelp()
{
    board.piecesSize = HelpPieces;
    runState = RunState::Running;
    for (ScriptEntry& shown : shownPictures)
        if (shown.slideFrames < PictureSlideFrames)
            ++shown.slideFrames;
    if (helpScript.atEnd())
        return;
    ScriptEntry& e = helpScript.entries[helpScript.cursor];
    const double t = static_cast<double>(now());
    if (!e.done) {
        if (e.kind == ScriptEntry::Placement) {
            board.advanceQueue();
            board.dropBox(e.x, e.y, e.colour);
            e.done = true;
        } else if (t + 500 > helpStart + e.due) {
            for (ScriptEntry& shown : shownPictures) {
                ++shown.slot;
                shown.slideFrames = 1;
            }
            std::erase_if(shownPictures, [](const ScriptEntry& s) { return s.slot > ShownPictureSlots; });
            e.done = true;
            ScriptEntry copy = e;
            copy.slot = 1;
            copy.slideFrames = 0;
            shownPictures.push_back(copy);
        }
    }
    if (t > helpStart + e.due) {
        e.done = true;
        ++helpScript.cursor;
    }
}

const ScriptEntry* GameFlow::currentHelpPicture() const
{
    if (screen != Screen::Help || helpScript.atEnd())
        return nullptr;
    const ScriptEntry& e = helpScript.entries[helpScript.cursor];
    return e.kind == ScriptEntry::Picture && !e.done ? &e : nullptr;
}

bool GameFlow::clickStartsPlay()
{
    if (screen != Screen::Playing || runState == RunState::Paused)
        return false;
    if (runState == RunState::WaitingToBegin) {
        runState = RunState::Running;
        return false;
    }
    return true;
}

void GameFlow::clickCell(int x, int y)
{
    if (!clickStartsPlay() || outcome != Outcome::Open)
        return;
    if (board.placeBox(x, y)) {
        services_.sound.play(SoundCue::Place);
        if (!board.puzzleMode && !steadyDrops())
            resetDropDeadline();
        // To the beat, one box of the player's own is free; each more before the
        // next beat brings an extra box down at random.
        if (steadyDrops() && ++beatPlacements > 1) {
            timedDropAtRandom();
            ++board.placedCount;
        }
    } else {
        services_.sound.play(SoundCue::Refused);
    }
}

void GameFlow::clickFastButton()
{
    if (clickStartsPlay() && board.puzzleMode)
        board.chargeRate = BoardGame::FastCharge;
}

void GameFlow::clickSlowButton()
{
    if (clickStartsPlay() && board.puzzleMode)
        board.chargeRate = BoardGame::SlowCharge;
}

void GameFlow::clickSolveButton()
{
    if (!clickStartsPlay() || !board.puzzleMode || !solveAvailable())
        return;
    // A puzzle file broken since it was loaded: named, and another level chosen.
    if (!enterPuzzle(false))
        return;
    // The click on the button starts the level: the playback is watched from its
    // first box rather than behind the picture that waits for a click.
    runState = RunState::Running;
    solutionStart = static_cast<double>(now());
    readScriptFile(services_.paths.readPath(GamePaths::solution(board.level)), solutionScript);
    board.clearPieceList();
    readPieceList(services_.paths.readPath(GamePaths::puzzleLevel(board.level)), board);
    board.piecePos = 0;
    board.fillQueue();
    outcome = Outcome::ShowingSolution;
    helpMode = false;
    board.piecePos = BoardGame::QueueLength;
}

void GameFlow::clickOption(int option)
{
    if (screen != Screen::Choose || slide != 0.f || chooseFrames != 0 || option < 1 || option > 3)
        return;
    choice = option;
    chooseFrames = 0;
}

void GameFlow::clickAnywhere()
{
    switch (screen) {
    case Screen::GameOver:
        if (transition == GameOverToMenu)
            return;
        enterHighScore();
        newGame();
        screen = Screen::GameOver;
        transition = GameOverToMenu;
        slide = 0;
        break;
    case Screen::Result:
        if (transition == ResultToGame)
            return;
        transition = ResultToGame;
        slide = 0;
        break;
    case Screen::Help:
        if (!helpScript.atEnd())
            helpStart = static_cast<double>(now()) - 50.0 - helpScript.entries[helpScript.cursor].due;
        break;
    case Screen::Welcome:
        transition = WelcomeToMenu;
        screen = Screen::Choose;
        services_.sound.stop(SoundCue::Intro);
        services_.sound.play(SoundCue::MenuMusic);
        break;
    case Screen::Playing: clickStartsPlay(); break;
    case Screen::Choose: break;
    }
}

void GameFlow::togglePause()
{
    if (screen != Screen::Playing)
        return;
    if (runState == RunState::Running) {
        runState = RunState::Paused;
        storeRemaining();
        services_.panels.setPauseChecked(true);
    } else if (runState == RunState::Paused) {
        runState = RunState::Running;
        services_.panels.setPauseChecked(false);
    }
}

void GameFlow::otherKey()
{
    if (runState == RunState::Paused)
        storeRemaining();
}

void GameFlow::resetHighScores()
{
    highScores = HighScoreTable::defaults();
    const std::string path = services_.paths.writePath(GamePaths::highScores());
    noteWrite(records::saveHighScores(path, highScores), "the reset high scores", path, true);
}

} // namespace cubrix
