// Plays through the game's screens with the mouse and saves a picture of each:
//   cubrix-screenshots <output directory>
// Pictures are named cubrix-<screen>.png, as in the project's screenshot folder.
// Needs an X display with OpenGL (Xvfb). Used to check the looks of every
// screen; the pictures are not compared with anything.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "CubrixApp.h"
#include "HelpTextDialog.h"
#include "LevelDialog.h"
#include "MainFrame.h"
#include "QuestionDialog.h"
#include "SoundBoard.h"

using namespace cubrix_ui;
using cubrix::RunState;
using cubrix::Screen;

namespace {

struct Player {
    MainFrame& frame;
    QString out;

    CubrixView* view() const { return frame.view(); }
    cubrix::GameFlow& flow() const { return view()->flow(); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(view(), b, {}, p); }
    bool waitFor(const std::function<bool()>& f, int ms = 20000) { return QTest::qWaitFor(f, ms); }
    void settle(int ms) { QTest::qWait(ms); }
    QString file(const char* name) const { return out + "/cubrix-" + name + ".png"; }
    void shot(const char* name)
    {
        // From the screen: the view is an OpenGL window of its own, which a
        // widget's grab does not see.
        const QString path = file(name);
        QGuiApplication::primaryScreen()->grabWindow(0).copy(frame.geometry()).save(path);
        std::printf("%s\n", qPrintable(path));
    }
    // The whole screen, dialogs over the window included.
    void screenShot(const char* name)
    {
        const QString path = file(name);
        QGuiApplication::primaryScreen()->grabWindow(0).copy(frame.geometry()).save(path);
        std::printf("%s\n", qPrintable(path));
    }
    QPoint option(int n) const
    {
        const float y[3] = {-0.78f, -1.775f, -2.775f};
        return view()->scenePoint(-0.8f, y[n - 1]);
    }
    void clickCell(int x, int y) { click(view()->cellCentre(x, y)); }
    void toMenu()
    {
        if (flow().screen() == Screen::Welcome)
            click(view()->rect().center());
        waitFor(
            [this] { return flow().screen() == Screen::Choose && flow().transition() == cubrix::Transition::None; });
    }
    // Answers the next modal dialog with f once it shows.
    void answer(std::function<bool(QWidget*)> f)
    {
        // The pending timer owns the poll; it holds itself only weakly.
        auto poll = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> weak = poll;
        *poll = [f, weak] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !f(w)) {
                if (auto self = weak.lock())
                    QTimer::singleShot(30, [self] { (*self)(); });
            }
        };
        QTimer::singleShot(30, [poll] { (*poll)(); });
    }
};

} // namespace

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cubrix-screenshots <output directory>\n");
        return 2;
    }
    QDir().mkpath(argv[1]);
    QTemporaryDir data;
    const QString content = QStringLiteral(CUBRIX_TEST_STAGE) + "/share/cubrix";
    cubrix::GamePaths paths;
    paths.contentDir = content.toStdString();
    paths.dataDir = data.path().toStdString();
    QDir().mkpath(data.path() + "/Levels/PuzzleData");
    SoundBoard sound(content + "/Sounds", [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    MainFrame frame(paths, content, sound, [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    frame.resize(960, 640);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;
    Player p{frame, QString::fromLocal8Bit(argv[1])};
    p.waitFor([&] { return p.view()->sceneReady(); });

    p.settle(1500);
    p.shot("welcome");
    {
        HelpTextDialog help(&frame);
        help.show();
        QTest::qWait(100);
        help.grab().save(p.file("help-text"));
    }
    p.toMenu();
    p.settle(500);
    p.shot("menu");

    // Puzzle mode: the level dialog opens at the end of the slide.
    p.answer([&](QWidget* w) {
        auto* d = qobject_cast<LevelDialog*>(w);
        if (!d)
            return false;
        QTest::qWait(400);
        d->grab().save(p.file("level-dialog"));
        d->accept();
        return true;
    });
    p.click(p.option(1));
    p.waitFor(
        [&] { return p.flow().screen() == Screen::Playing && p.flow().transition() == cubrix::Transition::None; });
    p.settle(400);
    p.shot("puzzle-waiting");
    p.click(p.view()->scenePoint(0, 0));
    p.settle(300);
    // The speed buttons.
    auto check = [](bool ok, const char* what) {
        if (!ok)
            std::printf("CHECK FAILED: %s\n", what);
    };
    p.click(p.view()->scenePoint(-4.0f, 2.8f));
    check(p.flow().board().chargeRate() == cubrix::BoardGame::FastCharge, "fast button");
    p.settle(200);
    p.shot("puzzle-fast");
    p.click(p.view()->scenePoint(-4.0f, 1.1f));
    check(p.flow().board().chargeRate() == cubrix::BoardGame::SlowCharge, "slow button");
    // From the third try the solve button shows the solution; its end asks
    // whether to restart (inside a frame, so frames run behind the question).
    p.flow().stageTryCount(3);
    p.settle(200);
    p.shot("puzzle-solve-button");
    bool asked = false;
    p.answer([&](QWidget* w) {
        auto* q = qobject_cast<QuestionDialog*>(w);
        if (!q)
            return false;
        asked = true;
        QTest::qWait(300);
        q->grab().save(p.file("restart-question"));
        QTest::mouseClick(q->noButton(), Qt::LeftButton);
        return true;
    });
    p.click(p.view()->scenePoint(-4.0f, -0.05f));
    check(p.flow().outcome() == cubrix::Outcome::ShowingSolution, "solve button");
    p.waitFor([&] { return p.flow().screen() == Screen::Result && p.flow().transition() == cubrix::Transition::None; },
              30000);
    check(asked, "question after the solution");
    check(p.flow().outcome() == cubrix::Outcome::Solved, "solved after the solution");
    p.settle(300);
    p.shot("result-solved");
    // On to level 2.
    p.click(p.view()->rect().center());
    p.waitFor(
        [&] { return p.flow().screen() == Screen::Playing && p.flow().transition() == cubrix::Transition::None; });
    p.click(p.view()->scenePoint(0, 0));
    p.settle(300);
    // A few boxes from the level's list.
    const int cells[][2] = {{4, 4}, {5, 4}, {4, 5}, {5, 5}, {7, 2}, {2, 7}};
    for (auto& c : cells) {
        p.clickCell(c[0], c[1]);
        p.settle(120);
    }
    p.settle(700);
    p.shot("puzzle");
    QTest::keyClick(p.view(), Qt::Key_P);
    p.settle(300);
    p.shot("paused");
    QTest::keyClick(p.view(), Qt::Key_P);

    // Time up: move the deadline into the past and watch the result slide in.
    p.flow().stagePuzzleDeadline(p.view()->nowMs() - 10);
    p.waitFor([&] { return p.flow().screen() == Screen::Result && p.flow().transition() == cubrix::Transition::None; });
    p.settle(300);
    p.shot("result-time-up");

    // Back to the menu with New, then chain mode.
    frame.newAction()->trigger();
    p.toMenu();
    p.click(p.option(2));
    p.waitFor([&] { return p.flow().chooseFrames() >= 14; }, 5000);
    p.shot("menu-choice");
    p.waitFor(
        [&] { return p.flow().screen() == Screen::Playing && p.flow().transition() == cubrix::Transition::None; });
    if (p.flow().runState() == RunState::WaitingToBegin)
        p.click(p.view()->scenePoint(0, 0));
    // Build a chain, box by box as the help script drops them (the drop beat
    // held back meanwhile): large blue boxes around a square that will turn
    // yellow, red ones beyond them and green ones beyond those, and a few blue
    // singles within the yellow's reach.
    auto& board = p.flow().board();
    cubrix::LevelHeader steady = p.flow().goal();
    steady.timeLimit = 600;
    p.flow().stageGoal(steady);
    p.flow().stageDropDeadline(p.view()->nowMs() + 600000);
    auto square = [&](int x, int y, const char* colours) {
        const int cells[4][2] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
        for (int i = 0; i < 4; ++i)
            board.dropBox(cells[i][0], cells[i][1], static_cast<cubrix::BoxColour>(colours[i] - '0'));
        p.settle(120);
    };
    square(2, 4, "3333");
    square(6, 4, "3333");
    square(4, 2, "3333");
    square(0, 4, "1111");
    square(8, 4, "1111");
    square(0, 6, "2222");
    square(8, 2, "2222");
    for (auto [x, y] : {std::pair{3, 6}, {6, 6}, {7, 7}, {2, 7}})
        board.dropBox(x, y, cubrix::BoxColour::Blue);
    p.settle(1200);
    square(4, 4, "1221");
    // The yellow box glows while it charges, then the reaction runs.
    p.waitFor(
        [&] {
            const auto& a = board.cell(4, 4);
            return a.state == cubrix::CellState::Anchor && a.phase == cubrix::CellPhase::Formed && a.lift > 1.3f;
        },
        15000);
    p.shot("chain-charging");
    p.waitFor([&] { return p.view()->particles().liveCount() > 60 && board.maxChain() >= 2; }, 20000);
    p.settle(60);
    p.shot("chain-reaction");
    p.waitFor([&] { return p.view()->particles().liveCount() == 0 && !board.busy(); }, 20000);
    p.shot("chain-after");

    // The new-level banner halfway across.
    board.stageCounts(10, 10, board.blueCount());
    p.waitFor([&] { return p.flow().newLevelBanner() && p.flow().bannerFrames() > 55; });
    p.shot("new-level");

    // A later level's walls, with a few boxes about.
    board.setLevel(7);
    board.stageCounts(7 * 20, board.greenCount(), board.blueCount());
    p.waitFor([&] { return board.level() == 8 && !p.flow().newLevelBanner(); }, 20000);
    p.flow().stageDropDeadline(p.view()->nowMs() + 600000);
    for (auto [x, y] : {std::pair{3, 3}, {3, 4}, {6, 1}, {5, 8}, {1, 5}, {8, 6}})
        if (board.cell(x, y).state == cubrix::CellState::Empty)
            board.dropBox(x, y, static_cast<cubrix::BoxColour>(1 + (x + y) % 3));
    p.settle(900);
    p.shot("chain-walls");

    // Game over: fill every free cell.
    for (auto& cell : board.stageCells()) {
        if (cell.state == cubrix::CellState::Empty && cell.phase != cubrix::CellPhase::Falling)
            cell.state = cubrix::CellState::Single,
            cell.colour = static_cast<cubrix::BoxColour>(1 + (cell.x + cell.y) % 3);
    }
    p.waitFor(
        [&] { return p.flow().screen() == Screen::GameOver && p.flow().transition() == cubrix::Transition::None; });
    p.settle(300);
    p.shot("game-over");
    p.answer([&](QWidget* w) {
        if (w->windowTitle() != "Enter Your Name!")
            return false;
        QTest::keyClicks(w->focusWidget() ? w->focusWidget() : w, "Player One");
        QTest::qWait(200);
        w->grab().save(p.file("name-entry"));
        QTest::keyClick(w, Qt::Key_Return);
        p.answer([&](QWidget* t) {
            if (t->windowTitle() != "Cubrix's Highest's Scores")
                return false;
            QTest::qWait(200);
            t->grab().save(p.file("high-scores"));
            std::printf("%s\n", qPrintable(p.file("high-scores")));
            QTest::keyClick(t, Qt::Key_Return);
            return true;
        });
        return true;
    });
    // A score good enough for the table.
    board.stageScore(12500);
    p.click(p.view()->rect().center());
    p.waitFor([&] { return p.flow().screen() == Screen::Choose && p.flow().transition() == cubrix::Transition::None; });

    // The guided help.
    p.click(p.option(3));
    p.waitFor([&] { return p.flow().screen() == Screen::Help && p.flow().transition() == cubrix::Transition::None; });
    for (int i = 0; i < 6; ++i) {
        p.settle(400);
        p.click(p.view()->scenePoint(0, 0));
    }
    p.settle(1800);
    p.shot("help");

    // A damaged puzzle file is named, and the level dialog asks again.
    frame.newAction()->trigger();
    p.toMenu();
    QDir().mkpath(data.path() + "/Levels/Puzzle");
    QFile broken(data.path() + "/Levels/Puzzle/Level2.box");
    if (broken.open(QIODevice::WriteOnly))
        broken.write("0 0 0 0 0 0 0 0 0 0\n0 0 0 9 9 0\n");
    broken.close();
    p.flow().stageMaxLevelReached(std::max(2, p.flow().maxLevelReached()));
    int levelDialogs = 0;
    bool toldBroken = false;
    p.answer([&](QWidget* w) {
        auto* d = qobject_cast<LevelDialog*>(w);
        if (!d)
            return false;
        ++levelDialogs;
        d->spin(1);
        d->accept();
        p.answer([&](QWidget* box) {
            if (!qobject_cast<QMessageBox*>(box))
                return false;
            QTest::qWait(300);
            p.screenShot("broken-level");
            toldBroken = true;
            qobject_cast<QMessageBox*>(box)->accept();
            p.answer([&](QWidget* again) {
                auto* d2 = qobject_cast<LevelDialog*>(again);
                if (!d2)
                    return false;
                ++levelDialogs;
                d2->reject();
                return true;
            });
            return true;
        });
        return true;
    });
    p.click(p.option(1));
    p.waitFor([&] {
        return p.flow().screen() == Screen::Playing && p.flow().transition() == cubrix::Transition::None &&
               levelDialogs == 2;
    });
    check(toldBroken && p.flow().board().level() == 1, "broken puzzle named, then puzzle 1");

    // A record that cannot be written: the folder of the records is a file.
    QDir(data.path() + "/Levels").removeRecursively();
    QFile blocker(data.path() + "/Levels");
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    bool toldNotSaved = false;
    p.answer([&](QWidget* w) {
        auto* q = qobject_cast<QuestionDialog*>(w);
        if (!q)
            return false;
        QTest::mouseClick(q->yesButton(), Qt::LeftButton);
        p.answer([&](QWidget* box) {
            if (!qobject_cast<QMessageBox*>(box))
                return false;
            QTest::qWait(300);
            p.screenShot("not-saved");
            toldNotSaved = true;
            qobject_cast<QMessageBox*>(box)->accept();
            return true;
        });
        return true;
    });
    frame.resetScores();
    p.waitFor([&] { return toldNotSaved; }, 5000);
    check(toldNotSaved, "failed save told");
    return 0;
}
