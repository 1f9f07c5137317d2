// The real window on a real OpenGL context (run under Xvfb): picking, the
// menus, the panels, the music switch and frames behind dialogs.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "CubrixApp.h"
#include "LevelDialog.h"
#include "MainFrame.h"
#include "QuestionDialog.h"
#include "SoundBoard.h"
#include "StatusPanel.h"

using namespace cubrix_ui;
using cubrix::RunState;
using cubrix::Screen;

namespace {

QString stagedContent()
{
    const QByteArray env = qgetenv("STUDIO_STAGE");
    return QString::fromLocal8Bit(env.isEmpty() ? QByteArray(CUBRIX_TEST_STAGE) : env) + "/share/cubrix";
}

bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    return QTest::qWaitFor(done, ms);
}

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data_.isValid());
        cubrix::GamePaths paths;
        paths.contentDir = stagedContent().toStdString();
        paths.dataDir = data_.path().toStdString();
        sound_ = std::make_unique<SoundBoard>(stagedContent() + "/Sounds", [this](const QString& m) { reports_ << m; });
        frame_ =
            std::make_unique<MainFrame>(paths, stagedContent(), *sound_, [this](const QString& m) { reports_ << m; });
        frame_->resize(960, 640);
        frame_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
        ASSERT_TRUE(waitFor([this] { return view()->sceneReady(); })) << reports_.join(" | ").toStdString();
    }

    void TearDown() override
    {
        frame_.reset();
        sound_.reset();
    }

    CubrixView* view() const { return frame_->view(); }
    cubrix::GameFlow& flow() const { return view()->flow(); }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(view(), button, {}, at); }

    // From the welcome screen to the settled menu.
    void toMenu()
    {
        click(view()->rect().center());
        ASSERT_TRUE(waitFor(
            [this] { return flow().screen() == Screen::Choose && flow().transition() == cubrix::Transition::None; }));
    }

    QPoint optionPoint(int option) const
    {
        const float y[3] = {-0.78f, -1.775f, -2.775f};
        return view()->scenePoint(-0.8f, y[option - 1]);
    }

    // From the welcome screen into a running chain game.
    void toRunningChainGame()
    {
        toMenu();
        fromMenuToRunningChainGame();
    }

    void fromMenuToRunningChainGame()
    {
        click(optionPoint(2));
        ASSERT_TRUE(waitFor(
            [this] { return flow().screen() == Screen::Playing && flow().transition() == cubrix::Transition::None; }));
        if (flow().runState() == RunState::WaitingToBegin)
            click(view()->scenePoint(0, 0));
        ASSERT_EQ(flow().runState(), RunState::Running);
    }

    QTemporaryDir data_;
    QStringList reports_;
    std::unique_ptr<SoundBoard> sound_;
    std::unique_ptr<MainFrame> frame_;
};

} // namespace

TEST_F(Window, StartsOnTheWelcomeScreenWithoutErrors)
{
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(" | ").toStdString();
    EXPECT_EQ(flow().screen(), Screen::Welcome);
    ASSERT_TRUE(waitFor([this] { return frame_->windowTitle() == "Welcome! - Cubrix"; }));
    EXPECT_TRUE(sound_->isActive(cubrix::SoundCue::Intro));
    // The panels stay hidden until a game starts.
    EXPECT_FALSE(view()->panel(CubrixView::ScorePanel)->isVisible());
    // Pictures load when first drawn: the welcome screen needs only the background.
    EXPECT_TRUE(view()->scene().textureLoaded(TexBackground));
    for (int id : {TexMenuPuzzle, TexGameOver, TexParticle, TexDigit0})
        EXPECT_FALSE(view()->scene().textureLoaded(id)) << "texture " << id;
}

TEST_F(Window, FirstFrameRunsAtSpeedOneAndAStallIsCapped)
{
    view()->frameClock().start();
    view()->runFrameAt(100000);
    EXPECT_DOUBLE_EQ(view()->lastSpeedFactor(), 1.0);
    view()->runFrameAt(100200);
    EXPECT_DOUBLE_EQ(view()->lastSpeedFactor(), 2.75);
}

TEST_F(Window, MenuOptionsPickTheirChoice)
{
    toMenu();
    for (int option = 1; option <= 3; ++option)
        EXPECT_EQ(view()->pickAt(optionPoint(option), false), option) << "option " << option;
    for (int id : {TexMenuPuzzle, TexMenuChain, TexMenuHelp})
        EXPECT_TRUE(view()->scene().textureLoaded(id)) << "texture " << id;
    // Away from the words nothing is picked.
    EXPECT_EQ(view()->pickAt(view()->scenePoint(0, 2.5f), false), PickNothing);
    click(optionPoint(3));
    EXPECT_EQ(flow().choice(), 3);
    ASSERT_TRUE(
        waitFor([this] { return flow().screen() == Screen::Help && flow().transition() == cubrix::Transition::None; }));
}

TEST_F(Window, ClicksPickCellsAndGridLinesPickANeighbour)
{
    toRunningChainGame();
    struct Case {
        int x, y;
    } cells[] = {{0, 0}, {9, 0}, {4, 5}, {9, 9}};
    for (const Case& c : cells)
        EXPECT_EQ(view()->pickAt(view()->cellCentre(c.x, c.y), false), c.y * 10 + c.x + 1);
    // The line between columns x = 4 and x = 5 lies at scene x = 0; row 4
    // spans scene y 0 to 0.6.
    const int onLine = view()->pickAt(view()->scenePoint(0.f, 0.3f), false);
    const int left = 4 * 10 + 5 + 1, right = 4 * 10 + 4 + 1;
    EXPECT_TRUE(onLine == left || onLine == right) << onLine;
    // A real click drops the queue head into the cell.
    const auto head = flow().board().queue()[0];
    click(view()->cellCentre(3, 4));
    const cubrix::Cell& cell = flow().board().cell(3, 4);
    EXPECT_EQ(cell.phase, cubrix::CellPhase::Falling);
    EXPECT_EQ(cell.colour, head);
    ASSERT_TRUE(waitFor([&] { return cell.state == cubrix::CellState::Single; }));
}

TEST_F(Window, RightClickFillsTheCoordinatesPanel)
{
    frame_->coordinatesAction()->trigger();
    const StatusPanel* panel = view()->panel(CubrixView::CoordsPanel);
    // Right clicks pick cells on every screen, here the welcome screen.
    click(view()->cellCentre(9, 0), Qt::RightButton);
    EXPECT_EQ(panel->label(), "0");
    EXPECT_EQ(panel->value(), "0");
    click(view()->cellCentre(0, 0), Qt::RightButton);
    EXPECT_EQ(panel->label(), "9");
    EXPECT_EQ(panel->value(), "0");
    click(view()->cellCentre(2, 7), Qt::RightButton);
    EXPECT_EQ(panel->label(), "7");
    EXPECT_EQ(panel->value(), "7");
}

TEST_F(Window, MusicCheckMarkStopsAndRestartsTheMenuMusic)
{
    toMenu();
    ASSERT_TRUE(sound_->isActive(cubrix::SoundCue::MenuMusic));
    frame_->musicAction()->trigger();
    EXPECT_FALSE(frame_->musicAction()->isChecked());
    EXPECT_FALSE(sound_->isActive(cubrix::SoundCue::MenuMusic));
    frame_->musicAction()->trigger();
    EXPECT_TRUE(frame_->musicAction()->isChecked());
    EXPECT_TRUE(sound_->isActive(cubrix::SoundCue::MenuMusic));
    EXPECT_FALSE(sound_->isActive(cubrix::SoundCue::GameMusic));
}

TEST_F(Window, PauseKeyAndMenuItemShareTheCheckMark)
{
    toRunningChainGame();
    QTest::keyClick(view(), Qt::Key_P);
    EXPECT_EQ(flow().runState(), RunState::Paused);
    EXPECT_TRUE(frame_->pauseAction()->isChecked());
    frame_->pauseAction()->trigger();
    EXPECT_EQ(flow().runState(), RunState::Running);
    EXPECT_FALSE(frame_->pauseAction()->isChecked());
    // The panels are laid out over the playing screen.
    const StatusPanel* time = view()->panel(CubrixView::TimePanel);
    EXPECT_TRUE(time->isVisible());
    EXPECT_EQ(time->geometry(), QRect(view()->rect().center().x() - 65, 0, 130, 14));
    // New (F2, typed in the game's window) while paused leaves the pause: the
    // check mark goes with it.
    QTest::keyClick(view(), Qt::Key_P);
    ASSERT_TRUE(frame_->pauseAction()->isChecked());
    QTest::keyClick(view(), Qt::Key_F2);
    EXPECT_EQ(flow().screen(), Screen::Choose);
    EXPECT_NE(flow().runState(), RunState::Paused);
    EXPECT_TRUE(waitFor([this] { return !frame_->pauseAction()->isChecked(); }));
}

TEST_F(Window, ResetScoresAnsweredNoLeavesTheTable)
{
    cubrix::HighScoreTable kept = flow().highScores();
    kept.insert(0, "Keep", 99999);
    flow().stageHighScores(kept);
    const cubrix::HighScoreTable before = flow().highScores();
    QTimer::singleShot(0, [] {
        if (auto* q = qobject_cast<QuestionDialog*>(QApplication::activeModalWidget()))
            QTest::mouseClick(q->noButton(), Qt::LeftButton);
    });
    frame_->resetScores();
    EXPECT_EQ(flow().highScores(), before);
}

TEST_F(Window, FramesRunBehindTheLevelDialogOpenedFromAFrame)
{
    toMenu();
    int framesWhileOpen = -1;
    bool sawPlaying = false;
    // The level dialog opens inside the frame that ends the slide into the game.
    std::function<void()> answer = [&] {
        auto* d = qobject_cast<LevelDialog*>(QApplication::activeModalWidget());
        if (!d) {
            QTimer::singleShot(20, answer);
            return;
        }
        const long frames = view()->framesRun();
        // Frames come every 30 ms; a loaded machine may take longer over each.
        (void)QTest::qWaitFor([&] { return view()->framesRun() - frames >= 3; }, 5000);
        // The game start left the menu before asking (the game-over screen
        // when no puzzle files are installed).
        sawPlaying = flow().screen() != Screen::Choose && flow().transition() == cubrix::Transition::None;
        framesWhileOpen = static_cast<int>(view()->framesRun() - frames);
        d->spin(1);
        d->accept();
    };
    QTimer::singleShot(0, answer);
    click(optionPoint(1));
    ASSERT_TRUE(waitFor([&] { return framesWhileOpen >= 0; }));
    EXPECT_TRUE(sawPlaying);
    EXPECT_GE(framesWhileOpen, 3) << "frames go on behind the dialog";
}

namespace {

// What the screen shows in a rectangle of the view (logical pixels).
QImage onScreen(CubrixView* view, const QRect& area)
{
    const QPoint origin = view->mapToGlobal(area.topLeft());
    return view->screen()
        ->grabWindow(0, origin.x(), origin.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Share of pixels that differ clearly between two pictures of one size.
double differs(const QImage& a, const QImage& b)
{
    int differ = 0, total = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            differ +=
                std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 90;
            ++total;
        }
    return total ? static_cast<double>(differ) / total : 1.0;
}

} // namespace

TEST_F(Window, PanelsHiddenForTheMenuLeaveNothingOnTheScreen)
{
    // The top of the settled menu before any game: the background alone, taken
    // once frames drawn after the menu settled have reached the screen and it
    // shows them steadily (a loaded machine may be slow to show frames).
    toMenu();
    const long settled = view()->framesRun();
    ASSERT_TRUE(waitFor([&] { return view()->framesRun() - settled >= 3; }));
    const QRect time(view()->rect().center().x() - 65, 0, 130, 14);
    QImage background;
    ASSERT_TRUE(waitFor([&] {
        const QImage before = onScreen(view(), time);
        QTest::qWait(150);
        background = onScreen(view(), time);
        return differs(before, background) == 0.0 && background.pixelColor(0, 0) != background.pixelColor(64, 7);
    }));
    fromMenuToRunningChainGame();
    ASSERT_TRUE(view()->panel(CubrixView::TimePanel)->isVisible());
    ASSERT_EQ(view()->panel(CubrixView::TimePanel)->geometry(), time);
    EXPECT_TRUE(waitFor([&] { return differs(background, onScreen(view(), time)) > 0.1; }))
        << "the panel shows over the game";
    frame_->newAction()->trigger();
    ASSERT_TRUE(waitFor(
        [this] { return flow().screen() == Screen::Choose && flow().transition() == cubrix::Transition::None; }));
    EXPECT_FALSE(view()->panel(CubrixView::TimePanel)->isVisible());
    EXPECT_TRUE(waitFor([&] { return differs(background, onScreen(view(), time)) < 0.01; }))
        << "the panel is gone from the menu: " << differs(background, onScreen(view(), time));
}

TEST_F(Window, ABrokenPuzzleIsNamedAndTheLevelDialogAsksAgain)
{
    // The player's folder is read first: a damaged copy of puzzle 2 there.
    QDir(data_.path()).mkpath("Levels/Puzzle");
    QFile broken(data_.path() + "/Levels/Puzzle/Level2.box");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("0 0 0 0 0\n");
    broken.close();
    flow().stageMaxLevelReached(2);
    toMenu();
    QString message, details, secondStart;
    int dialogs = 0;
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<LevelDialog*>(w)) {
            if (++dialogs == 1) {
                d->spin(1);
            } else {
                secondStart = d->field()->text();
                d->spin(-1);
            }
            d->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            message = box->text();
            details = box->informativeText();
            box->accept();
        }
    });
    answerer.start();
    click(optionPoint(1));
    ASSERT_TRUE(waitFor([&] {
        return dialogs == 2 && flow().screen() == Screen::Playing && flow().transition() == cubrix::Transition::None;
    }));
    EXPECT_EQ(message, "Puzzle 2 cannot be played: its file is damaged.");
    EXPECT_TRUE(details.contains(broken.fileName())) << details.toStdString();
    EXPECT_TRUE(details.contains("The board ends after 5 of its 100 cells.")) << details.toStdString();
    EXPECT_EQ(secondStart, "2"); // the dialog came back with the choice the player made
    EXPECT_EQ(flow().board().level(), 1);
    EXPECT_EQ(flow().maxLevelReached(), 2);
}

TEST_F(Window, ARecordThatCannotBeSavedIsToldOnce)
{
    // The records' folder turns into a file: nothing can be written there.
    QDir(data_.path() + "/Levels").removeRecursively();
    QFile blocker(data_.path() + "/Levels");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString message, details;
    int boxes = 0;
    // The message shows from the event loop, after the question has closed.
    QTimer answerer;
    answerer.setInterval(20);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* q = qobject_cast<QuestionDialog*>(w)) {
            QTest::mouseClick(q->yesButton(), Qt::LeftButton);
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            ++boxes;
            message = box->text();
            details = box->informativeText();
            box->accept();
        }
    });
    answerer.start();
    for (int round = 0; round < 2; ++round) {
        frame_->resetScores();
        QTest::qWait(300);
    }
    EXPECT_EQ(boxes, 1) << "told once only";
    EXPECT_TRUE(view()->pendingNotices().isEmpty());
    EXPECT_EQ(message, "Cubrix could not save the reset high scores.");
    EXPECT_TRUE(details.contains(data_.path() + "/Levels")) << details.toStdString();
    EXPECT_TRUE(details.contains("It is kept until you close the game.")) << details.toStdString();
}

TEST_F(Window, AStillPictureIsNotDrawnAgainWhileTheLogicRuns)
{
    toRunningChainGame();
    // A running game moves (the queue spins): it is drawn frame after frame.
    long run = view()->framesRun(), drawn = view()->framesDrawn();
    ASSERT_TRUE(waitFor([&] { return view()->framesRun() >= run + 10; }));
    EXPECT_GE(view()->framesDrawn(), drawn + 5);
    // Paused, the picture settles (the pause picture comes in, the window
    // system's late requests are answered) and then stands still.
    QTest::keyClick(view(), Qt::Key_P);
    ASSERT_EQ(flow().runState(), RunState::Paused);
    long quietSince = view()->framesRun(), lastDrawn = view()->framesDrawn();
    ASSERT_TRUE(waitFor([&] {
        if (view()->framesDrawn() != lastDrawn) {
            lastDrawn = view()->framesDrawn();
            quietSince = view()->framesRun();
        }
        return view()->framesRun() >= quietSince + 10;
    })) << "the paused picture never stood still for ten frames";
    // Behind the pause picture a chain under way still finishes and its
    // counts change on the panels: those are new pictures, each drawn once.
    auto panels = [this] {
        QStringList shown;
        for (int id = 0; id < CubrixView::PanelCount; ++id)
            if (const StatusPanel* p = view()->panel(CubrixView::PanelId(id)); p->isVisible())
                shown << p->label() + QLatin1Char('=') + p->value();
        return shown;
    };
    run = view()->framesRun();
    drawn = view()->framesDrawn();
    const long asked = view()->repaintsAsked();
    QStringList seen = panels();
    long changes = 0;
    ASSERT_TRUE(waitFor([&] {
        if (const QStringList now = panels(); now != seen) {
            seen = now;
            ++changes;
        }
        return view()->framesRun() >= run + 15;
    }));
    // A picture drawn every frame would be 15 more. Only the window system
    // asks for more (another window on the same screen coming or going): an
    // expose repaints what it shows and has the next frame draw afresh.
    EXPECT_LE(view()->framesDrawn(), drawn + changes + 2 * (view()->repaintsAsked() - asked))
        << "panel changes: " << changes << ", repaints asked: " << view()->repaintsAsked() - asked;
    // The clock still runs behind the picture: the pause holds the drop.
    EXPECT_EQ(flow().runState(), RunState::Paused);
}

TEST_F(Window, MinimisingPausesAGameAndDrawsNothing)
{
    toRunningChainGame();
    frame_->showMinimized();
    ASSERT_TRUE(waitFor([this] { return frame_->isMinimized(); }));
    EXPECT_EQ(flow().runState(), RunState::Paused);
    EXPECT_TRUE(frame_->pauseAction()->isChecked());
    // What was asked for before is drawn; from then on nothing.
    long run = view()->framesRun();
    ASSERT_TRUE(waitFor([&] { return view()->framesRun() >= run + 5; }));
    run = view()->framesRun();
    const long drawn = view()->framesDrawn(), asked = view()->repaintsAsked();
    ASSERT_TRUE(waitFor([&] { return view()->framesRun() >= run + 15; }));
    // Without a window manager the window stays on the screen and answers
    // what the window system asks; the game itself draws nothing.
    EXPECT_LE(view()->framesDrawn(), drawn + 2 * (view()->repaintsAsked() - asked))
        << "repaints asked: " << view()->repaintsAsked() - asked;
    // Shown again, it draws again and waits for the player to play on.
    frame_->showNormal();
    ASSERT_TRUE(waitFor([&] { return view()->framesDrawn() > drawn; }, 5000));
    EXPECT_EQ(flow().runState(), RunState::Paused);
    // Hidden altogether, the same.
    QTest::keyClick(view(), Qt::Key_P);
    ASSERT_EQ(flow().runState(), RunState::Running);
    frame_->hide();
    EXPECT_EQ(flow().runState(), RunState::Paused);
}
