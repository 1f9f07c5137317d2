// glimmerock_screenshots <dir>: shows every screen of the game on the staged
// content without a window and saves each as a PNG, for looking at the
// screens and for the documentation's pictures.

#include "HeadlessGame.h"
#include "StonesTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cerrno>
#include <cstdio>

using namespace glimmerock;
using namespace glimmerock::testing;

namespace {

QString g_dir;

// Saves what the primary surface holds now, so the screen must be drawn before the call. A failed
// save is reported and the run goes on.
void shot(const char* name)
{
    const QImage img = TheDisplay().PrimarySurface->Image().convertToFormat(QImage::Format_RGB888);
    const QString path = g_dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!img.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Places the cursor and tells the current mode directly, without the input queue. Call it after a
// mode is pushed, or the mode below gets the move.
void pointAt(int x, int y)
{
    MoveCursor(x, y);
    CurrentMode()->MouseMove(x, y);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication is made, because its constructor takes Qt's own options out of
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: glimmerock_screenshots <dir>\n");
        return 2;
    }
    g_dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_dir);
    HeadlessGame game;
    shot("glimmerock-start");

    // The key is only queued here; pump dispatches it.
    HeadlessGame::key(32);
    HeadlessGame::pump();
    StonesGame& rules = Screens().main->Game();
    tMainMode& main = *Screens().main;

    // A game at level 8 in full swing, the same every time.
    main.SeedRandom(8);
    rules.newGame();
    rules.setLevel(8);
    rules.fillForLevel();
    rules.setRemoved(97);
    rules.setScore(48320);
    Piece p = GameRig::horizontal(2, 5, 1, 5, 6);
    rules.setPiece(p);
    rules.rotate();
    main.Redraw(true);
    pointAt(672, 322);
    shot("glimmerock");

    // A removal flash in the middle of the well.
    {
        const SurfacePtr saved = TheDisplay().ComposeSurface;
        for (int c = 4; c <= 6; ++c)
            CopySurface(*TheDisplay().ComposeSurface, tMainMode::CellX(c), tMainMode::CellY(12), *main.RemovalImage);
        // Shows the removal images just copied over columns 4 to 6 of row 12. The full redraw
        // after the shot keeps them out of later pictures.
        main.Redraw(false);
        shot("glimmerock-removal");
        main.Redraw(true);
    }

    tMesMode& mes = *Screens().message;
    mes.TextColor = RGBToPixel(250, 250, 160);
    mes.OutlineColor = RGBToPixel(100, 100, 50);
    mes.Lines[0] = "Congratulations!";
    mes.Lines[1] = "You complete level 8";
    // The shared message mode gets its colours and lines before each push.
    HeadlessGame::asDispatched([&] { PushMode(&mes); });
    pointAt(400, 300);
    shot("glimmerock-message");
    HeadlessGame::asDispatched([&] { PopMode(); });

    // 48320 lies between the default 50000 and 25000, hence rank 2. The new rank stays set for
    // both the name and the score screens and is cleared after them.
    HighScores().insert(2, "Player", 48320);
    rules.setNewRank(2);
    HeadlessGame::asDispatched([&] { PushMode(Screens().newName); });
    shot("glimmerock-name");
    HeadlessGame::asDispatched([&] { PopMode(); });
    HeadlessGame::asDispatched([&] { PushMode(Screens().hiScores); });
    pointAt(Screens().hiScores->X + 100, Screens().hiScores->Y + 300);
    shot("glimmerock-scores");
    HeadlessGame::asDispatched([&] { PopMode(); });
    rules.setNewRank(0);

    mes.OutlineColor = RGBToPixel(100, 100, 30);
    mes.Lines[0] = "GAME OVER";
    mes.Lines[1] = "You have got only 180 scores";
    HeadlessGame::asDispatched([&] { PushMode(&mes); });
    shot("glimmerock-gameover");
    HeadlessGame::asDispatched([&] { PopMode(); });

    // The score table could not be written.
    WriteResult full;
    // No write takes place: the result is filled in by hand as a close that failed for lack of
    // disk space.
    full.ok = false;
    full.step = WriteStep::Close;
    full.error = ENOSPC;
    SetNotSavedMessage(full);
    HeadlessGame::asDispatched([&] { PushMode(&mes); });
    shot("glimmerock-not-saved");
    HeadlessGame::asDispatched([&] { PopMode(); });

    // This screen is not popped, as the run ends with it.
    HeadlessGame::asDispatched([&] { SetOnlyMode(Screens().nagScreen); });
    pointAt(420, 300);
    shot("glimmerock-closing");
    return 0;
}
