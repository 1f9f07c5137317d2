// Times one frame of the game (the flow's logic, particles and the drawing of
// the whole scene) on a busy board with every particle emitter bursting, and
// prints its share of the 30 ms frame budget. Needs an X display (Xvfb) and
// runs on whatever OpenGL the display offers (Mesa's software renderer here).
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "CubrixApp.h"
#include "MainFrame.h"
#include "SoundBoard.h"

using namespace cubrix_ui;

namespace {

// Fills the board: large boxes charging in every 2 by 2 block of the left
// half, single boxes shaking on the right, every cell's emitter bursting.
void makeBusy(CubrixView &view)
{
    cubrix::GameFlow &flow = view.flow();
    cubrix::BoardGame &board = flow.board;
    flow.screen = cubrix::Screen::Playing;
    flow.transition = 0;
    flow.runState = cubrix::RunState::Running;
    // Puzzle mode, far from its deadline and goals: the board never fills up
    // into a game over and the side buttons and goals are drawn too.
    board.puzzleMode = true;
    flow.puzzleDeadline = view.nowMs() + 3600 * 1000;
    flow.goal.needRed = flow.goal.needGreen = flow.goal.needBlue = 1000;
    flow.outcome = cubrix::Outcome::Open;
    board.piecesSize = cubrix::BoardGame::MaxPieces;
    board.resetBoard();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            cubrix::Cell &c = board.cell(x, y);
            c.state = cubrix::CellState::Single;
            c.colour = static_cast<cubrix::BoxColour>(1 + (x + y) % 3);
            c.timer = (x + y) % 2 ? 1.2f : 0.f;
        }
    }
    for (int y = 0; y < 10; y += 2) {
        for (int x = 5; x < 9; x += 2) {
            cubrix::Cell &a = board.cell(x, y);
            a.state = cubrix::CellState::Anchor;
            a.phase = cubrix::CellPhase::Formed;
            a.colour = static_cast<cubrix::BoxColour>(4 + (x + y) % 3);
            a.radius = 1;
            a.posX = a.homeX + 0.65f;
            a.posY = a.homeY + 0.6f;
            a.lift = 1.2f;
            a.hit = 1;
            for (auto [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}}) {
                board.cell(x + dx, y + dy).state = cubrix::CellState::Member;
                board.cell(x + dx, y + dy).anchor = {x, y};
            }
        }
    }
    // Every emitter bursts as the game bursts them: a destroyed single box
    // gives 15 particles of life 20, a fired large box 43 of life 10.
    for (int i = 0; i < 100; ++i) {
        const cubrix::Cell &c = board.cells[i];
        const bool large = i % 4 == 0;
        view.burst(c.x, c.y, large ? 43 : 15, 0.325f - c.posX, 0.3f - c.posY,
                   static_cast<cubrix::BoxColour>(1 + i % 6), large ? 10 : 20);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    QTemporaryDir data;
    const QString content = qEnvironmentVariableIsSet("STUDIO_STAGE")
                                ? qEnvironmentVariable("STUDIO_STAGE") + "/share/cubrix"
                                : QCoreApplication::applicationDirPath() + "/../stage/share/cubrix";
    cubrix::GamePaths paths;
    paths.contentDir = content.toStdString();
    paths.dataDir = data.path().toStdString();
    SoundBoard sound(content + "/Sounds", [](const QString &) {});
    MainFrame frame(paths, content, sound, [](const QString &m) { std::fprintf(stderr, "%s\n", qPrintable(m)); });
    frame.resize(960, 640);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame) || !QTest::qWaitFor([&] { return frame.view()->sceneReady(); })) {
        std::fprintf(stderr, "no OpenGL window\n");
        return 1;
    }
    CubrixView &view = *frame.view();
    std::vector<double> logic, total;
    // Processor time of all threads (the renderer's included): steadier than
    // wall time on a busy machine.
    const std::clock_t cpuStart = std::clock();
    for (int round = 0; round < 60; ++round) {
        // Re-arm every 10 frames so the emitters stay busy.
        if (round % 10 == 0)
            makeBusy(view);
        view.makeCurrent();
        QElapsedTimer t;
        t.start();
        view.runFrameAt(1000.0 + 30.0 * round);
        const double logicMs = t.nsecsElapsed() / 1e6;
        view.drawFrameNow();
        glFinish();
        total.push_back(t.nsecsElapsed() / 1e6);
        logic.push_back(logicMs);
        view.doneCurrent();
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / total.size();
    view.makeCurrent();
    const QString renderer = QString::fromLatin1(reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    view.doneCurrent();
    std::sort(total.begin(), total.end());
    std::sort(logic.begin(), logic.end());
    const double median = total[total.size() / 2];
    std::printf("renderer: %s\n", qPrintable(renderer));
    std::printf("live_particles: %d\n", view.particles().liveCount());
    std::printf("frame_logic_ms: %.3f\n", logic[logic.size() / 2]);
    std::printf("frame_ms: %.3f\n", median);
    std::printf("frame_budget_share_percent: %.1f\n", median / 30.0 * 100.0);
    std::printf("frame_cpu_ms_all_threads: %.3f\n", cpuMs);
    return 0;
}
