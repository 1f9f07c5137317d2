// The game's frame loop against an empty OpenGL window, measured in one run:
//
//   start-up   process start to the first frame on the screen, and resident
//              memory 2 s after the start, for the game and for an empty
//              OpenGL widget window (the floor), each on a fresh home folder
//              (a cold shader cache), in turns, three times (medians);
//   idle CPU   processor time of all the process's threads over wall time, on
//              the welcome screen and with a game paused;
//   frame      one frame (logic, particles, drawing) of a busy board, with
//              every particle emitter bursting, and the welcome screen's picture;
//   animation  the same trivial animation every 30 ms drawn by an OpenGL widget
//              in a main window and by an OpenGL window in a window container,
//              the figures behind drawing the game in a window of its own.
//
// Needs an X display (Xvfb) and runs on whatever OpenGL it offers (Mesa's
// software renderer here). Prints "name: value" lines; takes about a minute.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <GL/gl.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CubrixApp.h"
#include "MainFrame.h"
#include "SoundBoard.h"

using namespace cubrix_ui;

namespace {

constexpr int IdleWindowMs = 2000;

// Milliseconds since this process started (10 ms resolution, from /proc).
double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat"), uptime("/proc/uptime");
    std::string line;
    std::getline(stat, line);
    const std::string rest = line.substr(line.rfind(')') + 2);
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at < rest.size()) {
        const std::size_t next = rest.find(' ', at);
        fields.push_back(rest.substr(at, next - at));
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    double up = 0;
    uptime >> up;
    const double startTicks = fields.size() > 19 ? std::stod(fields[19]) : 0;
    return (up - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Processor time of the whole process over wall time, in percent of one core,
// while the event loop runs for ms.
double cpuPercentOver(int ms)
{
    const double start = cpuMs();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(ms);
    return 100.0 * (cpuMs() - start) / static_cast<double>(wall.elapsed());
}

QString stagedContent()
{
    return qEnvironmentVariableIsSet("STUDIO_STAGE")
               ? qEnvironmentVariable("STUDIO_STAGE") + "/share/cubrix"
               : QCoreApplication::applicationDirPath() + "/../stage/share/cubrix";
}

// ---- children: each measures one thing in a process of its own --------------

// The game's main window on the staged content, with records in a scratch folder.
struct GameWindow {
    GameWindow()
        : content(stagedContent()), sound(content + "/Sounds", [](const QString&) {}),
          frame(paths(), content, sound, [](const QString& m) { std::fprintf(stderr, "%s\n", qPrintable(m)); })
    {}
    cubrix::GamePaths paths() const
    {
        cubrix::GamePaths p;
        p.contentDir = content.toStdString();
        p.dataDir = data.path().toStdString();
        return p;
    }
    QTemporaryDir data;
    QString content;
    SoundBoard sound;
    MainFrame frame;
};

// The floor: a main window with a menu bar and an empty OpenGL widget.
int floorChild(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Game"));
    auto* gl = new QOpenGLWidget;
    window.setCentralWidget(gl);
    double firstFrame = -1;
    QObject::connect(gl, &QOpenGLWidget::frameSwapped, [&] {
        if (firstFrame < 0)
            firstFrame = msSinceProcessStart();
    });
    window.resize(960, 640);
    window.show();
    (void)QTest::qWaitFor([&] { return firstFrame >= 0; }, 20000);
    QTest::qWait(std::max(0, static_cast<int>(2000 - msSinceProcessStart())));
    std::printf("startup-ms: %.0f\nrss-mb: %.1f\n", firstFrame, residentMb());
    std::printf("idle-cpu-percent: %.1f\n", cpuPercentOver(IdleWindowMs));
    return firstFrame < 0;
}

// The game, as a player starts it: the welcome screen, then a chain game paused.
int gameChild(int& argc, char** argv)
{
    QApplication app(argc, argv);
    GameWindow game;
    MainFrame& frame = game.frame;
    CubrixView& view = *frame.view();
    double firstFrame = -1;
    QObject::connect(&view, &QOpenGLWindow::frameSwapped, [&] {
        if (firstFrame < 0)
            firstFrame = msSinceProcessStart();
    });
    frame.resize(960, 640);
    frame.show();
    (void)QTest::qWaitFor([&] { return firstFrame >= 0; }, 20000);
    QTest::qWait(std::max(0, static_cast<int>(2000 - msSinceProcessStart())));
    std::printf("startup-ms: %.0f\nrss-mb: %.1f\n", firstFrame, residentMb());
    std::printf("welcome-cpu-percent: %.1f\n", cpuPercentOver(IdleWindowMs));

    cubrix::GameFlow& flow = view.flow();
    flow.clickAnywhere();
    (void)QTest::qWaitFor(
        [&] { return flow.screen() == cubrix::Screen::Choose && flow.transition() == cubrix::Transition::None; },
        10000);
    flow.clickOption(2);
    (void)QTest::qWaitFor(
        [&] { return flow.screen() == cubrix::Screen::Playing && flow.transition() == cubrix::Transition::None; },
        10000);
    flow.clickAnywhere();
    for (int i = 0; i < 6; ++i) {
        flow.clickCell(2 + i, 4);
        QTest::qWait(300);
    }
    flow.togglePause();
    QTest::qWait(300);
    std::printf("paused-cpu-percent: %.1f\n", cpuPercentOver(IdleWindowMs));
    return firstFrame < 0;
}

// Fills the board: large boxes charging in every 2 by 2 block of the left
// half, single boxes shaking on the right, every cell's emitter bursting.
void makeBusy(CubrixView& view)
{
    cubrix::GameFlow& flow = view.flow();
    cubrix::BoardGame& board = flow.board();
    flow.stageScreen(cubrix::Screen::Playing);
    flow.stageTransition(cubrix::Transition::None);
    flow.stageRunState(cubrix::RunState::Running);
    // Puzzle mode, far from its deadline and goals: the board never fills up
    // into a game over and the side buttons and goals are drawn too.
    board.setPuzzleMode(true);
    flow.stagePuzzleDeadline(view.nowMs() + 3600 * 1000);
    cubrix::LevelHeader goal = flow.goal();
    goal.needRed = goal.needGreen = goal.needBlue = 1000;
    flow.stageGoal(goal);
    flow.stageOutcome(cubrix::Outcome::Open);
    board.holdPiecesSize(cubrix::BoardGame::MaxPieces);
    board.resetBoard();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            cubrix::Cell& c = board.stageCell(x, y);
            c.state = cubrix::CellState::Single;
            c.colour = static_cast<cubrix::BoxColour>(1 + (x + y) % 3);
            c.timer = (x + y) % 2 ? 1.2f : 0.f;
        }
    }
    for (int y = 0; y < 10; y += 2) {
        for (int x = 5; x < 9; x += 2) {
            cubrix::Cell& a = board.stageCell(x, y);
            a.state = cubrix::CellState::Anchor;
            a.phase = cubrix::CellPhase::Formed;
            a.colour = static_cast<cubrix::BoxColour>(4 + (x + y) % 3);
            a.radius = 1;
            a.posX = a.homeX + 0.65f;
            a.posY = a.homeY + 0.6f;
            a.lift = 1.2f;
            a.hit = 1;
            for (auto [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}}) {
                board.stageCell(x + dx, y + dy).state = cubrix::CellState::Member;
                board.stageCell(x + dx, y + dy).anchor = {x, y};
            }
        }
    }
    // Every emitter bursts as the game bursts them: a destroyed single box
    // gives 15 particles of life 20, a fired large box 43 of life 10.
    for (int i = 0; i < 100; ++i) {
        const cubrix::Cell& c = board.cells()[i];
        const bool large = i % 4 == 0;
        view.burst(c.x, c.y, large ? 43 : 15, 0.325f - c.posX, 0.3f - c.posY, static_cast<cubrix::BoxColour>(1 + i % 6),
                   large ? 10 : 20);
    }
}

// One frame of a busy board, timed with the drawing finished.
int busyChild(int& argc, char** argv)
{
    QApplication app(argc, argv);
    GameWindow game;
    MainFrame& frame = game.frame;
    frame.resize(960, 640);
    frame.show();
    CubrixView& view = *frame.view();
    if (!QTest::qWaitForWindowExposed(&frame) || !QTest::qWaitFor([&] { return view.sceneReady(); })) {
        std::fprintf(stderr, "no OpenGL window\n");
        return 1;
    }
    {
        // The welcome screen's picture alone, as it stands after start-up.
        std::vector<double> w;
        for (int round = 0; round < 60; ++round) {
            view.makeCurrent();
            QElapsedTimer t;
            t.start();
            view.drawFrameNow();
            glFinish();
            w.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            view.doneCurrent();
        }
        std::sort(w.begin(), w.end());
        std::printf("welcome-frame-ms: %.2f\n", w[w.size() / 2]);
    }
    std::vector<double> total;
    for (int round = 0; round < 60; ++round) {
        // Re-armed every 10 frames, so the emitters stay busy.
        if (round % 10 == 0)
            makeBusy(view);
        view.makeCurrent();
        QElapsedTimer t;
        t.start();
        view.runFrameAt(1000.0 + 30.0 * round);
        view.drawFrameNow();
        glFinish();
        total.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        view.doneCurrent();
    }
    view.makeCurrent();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    view.doneCurrent();
    std::sort(total.begin(), total.end());
    std::printf("live-particles: %d\nframe-ms: %.2f\n", view.particles().liveCount(), total[total.size() / 2]);
    return 0;
}

// The same spinning square every 30 ms, as a widget or as a window.
void drawSpinner(int w, int h, float angle)
{
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.15f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(angle, 0, 0, 1);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(-0.2f, -0.2f), glVertex2f(0.2f, -0.2f), glVertex2f(0.2f, 0.2f), glVertex2f(-0.2f, 0.2f);
    glEnd();
}
float spinnerAngle = 0;
class SpinnerWidget : public QOpenGLWidget {
protected:
    void paintGL() override { drawSpinner(width() * devicePixelRatio(), height() * devicePixelRatio(), spinnerAngle); }
};
class SpinnerWindow : public QOpenGLWindow {
protected:
    void paintGL() override { drawSpinner(width() * devicePixelRatio(), height() * devicePixelRatio(), spinnerAngle); }
};

int animationChild(int& argc, char** argv, bool asWindow)
{
    QApplication app(argc, argv);
    QMainWindow frame;
    frame.menuBar()->addMenu(QStringLiteral("&Game"));
    SpinnerWidget* widget = nullptr;
    SpinnerWindow* window = nullptr;
    if (asWindow) {
        window = new SpinnerWindow;
        frame.setCentralWidget(QWidget::createWindowContainer(window));
    } else {
        widget = new SpinnerWidget;
        frame.setCentralWidget(widget);
    }
    frame.resize(960, 640);
    frame.show();
    (void)QTest::qWaitForWindowExposed(&frame);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        spinnerAngle += 3;
        if (widget)
            widget->update();
        else
            window->update();
    });
    timer.start(30);
    QTest::qWait(500);
    std::printf("cpu-percent: %.1f\nrss-mb: %.1f\n", cpuPercentOver(IdleWindowMs), residentMb());
    return 0;
}

// ---- the parent: runs the children and sums up ---------------------------------

std::map<std::string, double> runChild(const QString& mode)
{
    QProcess child;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fresh home: no settings, no records, and a cold shader cache.
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(var), home.path() + "/" + QString::fromLatin1(var).toLower());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    child.waitForFinished(120000);
    std::map<std::string, double> figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const int colon = line.indexOf(':');
        bool ok = false;
        const double value = line.mid(colon + 1).trimmed().toDouble(&ok);
        if (colon > 0 && ok)
            figures[line.left(colon).toStdString()] = value;
        else if (line.startsWith("renderer:"))
            std::printf("%s\n", line.constData());
    }
    if (child.exitCode() != 0)
        std::fprintf(stderr, "cubrix-bench: child %s failed: %s\n", qPrintable(mode),
                     child.readAllStandardError().constData());
    return figures;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    setDefaultSurfaceFormat();
    if (argc == 3 && std::string(argv[1]) == "--child") {
        const std::string mode = argv[2];
        int childArgc = 1;
        if (mode == "floor")
            return floorChild(childArgc, argv);
        if (mode == "game")
            return gameChild(childArgc, argv);
        if (mode == "busy")
            return busyChild(childArgc, argv);
        if (mode == "widget" || mode == "window")
            return animationChild(childArgc, argv, mode == "window");
        return 2;
    }
    QCoreApplication app(argc, argv);
    std::vector<double> floorStart, floorRss, floorIdle, gameStart, gameRss, welcome, paused;
    // In turns, so that a busy machine weighs on both alike.
    for (int round = 0; round < 3; ++round) {
        auto f = runChild(QStringLiteral("floor"));
        floorStart.push_back(f["startup-ms"]);
        floorRss.push_back(f["rss-mb"]);
        floorIdle.push_back(f["idle-cpu-percent"]);
        auto g = runChild(QStringLiteral("game"));
        gameStart.push_back(g["startup-ms"]);
        gameRss.push_back(g["rss-mb"]);
        welcome.push_back(g["welcome-cpu-percent"]);
        paused.push_back(g["paused-cpu-percent"]);
    }
    auto busy = runChild(QStringLiteral("busy"));
    auto widget = runChild(QStringLiteral("widget"));
    auto window = runChild(QStringLiteral("window"));

    const double idle = std::max(median(welcome), median(paused));
    std::printf("floor-startup-ms: %.0f\n", median(floorStart));
    std::printf("startup-ms: %.0f\n", median(gameStart));
    std::printf("startup-ratio: %.2f\n", median(gameStart) / std::max(1.0, median(floorStart)));
    std::printf("floor-rss-mb: %.1f\n", median(floorRss));
    std::printf("rss-mb: %.1f\n", median(gameRss));
    std::printf("rss-over-floor-mb: %.1f\n", median(gameRss) - median(floorRss));
    std::printf("floor-idle-cpu-percent: %.1f\n", median(floorIdle));
    std::printf("welcome-cpu-percent: %.1f\n", median(welcome));
    std::printf("paused-cpu-percent: %.1f\n", median(paused));
    std::printf("idle-cpu-percent: %.1f\n", idle);
    std::printf("live-particles: %.0f\n", busy["live-particles"]);
    std::printf("frame-ms: %.2f\n", busy["frame-ms"]);
    std::printf("welcome-frame-ms: %.2f\n", busy["welcome-frame-ms"]);
    std::printf("animation-cpu-percent-opengl-widget: %.1f\n", widget["cpu-percent"]);
    std::printf("animation-cpu-percent-opengl-window: %.1f\n", window["cpu-percent"]);
    std::printf("animation-rss-mb-opengl-widget: %.1f\n", widget["rss-mb"]);
    std::printf("animation-rss-mb-opengl-window: %.1f\n", window["rss-mb"]);
    return 0;
}
