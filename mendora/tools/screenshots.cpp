// mendora-screenshots DIR [SEED]: opens the real window, generates the heart
// puzzle of SEED and saves DIR/mendora.png; drags the pieces of the left half
// of the heart close to home with the mouse, where they snap, and saves
// DIR/mendora-half.png; then brings the rest home and saves the finish as
// DIR/mendora-complete.png. Run it on a display (xvfb-run).
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "MainFrame.h"
#include "PuzzleBoard.h"
#include "QuorvaneApp.h"
#include "QuorvaneView.h"

namespace {

// A canvas point where a press picks the piece, or (-1, -1).
QPoint VisiblePointOf(const CQuorvaneView& view, int piece)
{
    const mendora::CPuzzleMesh& mesh = view.Mesh();
    const mendora::CPuzzlePiece& pc = mesh.Piece(piece);
    for (int k = 0; k < pc.triangleCount; ++k) {
        const QPoint canvas = CQuorvaneView::ToCanvas(mesh.Triangle(pc.triangles[k]).centroid, pc);
        if (view.HitTest(canvas) == piece)
            return canvas;
    }
    return {-1, -1};
}

QPoint Device(const CQuorvaneView& view, QPointF canvas)
{
    return view.CanvasToDevice(canvas + QPointF(0.5, 0.5)).toPoint();
}

// Drags the piece with the mouse to miss from home, in canvas pixels.
void DragHome(CQuorvaneView& view, int piece, QPoint miss)
{
    const QPoint at = VisiblePointOf(view, piece);
    if (at.x() < 0)
        return;
    const mendora::CPuzzlePiece& pc = view.Mesh().Piece(piece);
    const QPoint home = at - QPoint(pc.dx, pc.dy) + miss;
    QWidget* port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, Device(view, at));
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(port, Device(view, at + QPointF(home - at) * step / 8), 5);
    QTest::mouseRelease(port, Qt::LeftButton, {}, Device(view, home));
}

bool Save(QWidget* window, const QString& path)
{
    QApplication::processEvents();
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The icons and sounds are staged beside the programs of this build.
    if (qEnvironmentVariableIsEmpty("STUDIO_STAGE"))
        qputenv("STUDIO_STAGE", MENDORA_STAGE_DIR);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: mendora-screenshots DIR [SEED]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int32_t seed = argc > 2 ? static_cast<int32_t>(std::atol(argv[2])) : 1765000000;
    CQuorvaneApp quorvane;
    if (!quorvane.InitInstance())
        return 1;
    CMainFrame* frame = quorvane.MainFrame();
    if (!QTest::qWaitForWindowExposed(frame))
        return 1;
    CQuorvaneView* view = frame->View();
    view->GeneratePuzzleWithSeed(seed);
    bool ok = Save(frame, dir + "/mendora.png");

    // The pieces grown from the seeds on the left side of the heart are dropped
    // a few pixels off home, and snap there.
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    for (int piece = 0; piece < mesh.PieceCount(); ++piece)
        if (mesh.Seeds()[piece].x < 0)
            DragHome(*view, piece, QPoint(6, -5));
    QTest::mouseMove(view->viewport(), QPoint(5, 5));
    ok = Save(frame, dir + "/mendora-half.png") && ok;

    // The rest, front piece first (loose pieces lie over the placed ones).
    for (int round = 0; round < 3 * mesh.PieceCount() && !view->IsSolved(); ++round) {
        for (int place = 0; place < mesh.PieceCount(); ++place) {
            const int piece = mesh.PieceAt(place);
            if (mendora::IsHome(mesh.Piece(piece)))
                continue;
            DragHome(*view, piece, QPoint(-4, 3));
            break;
        }
    }
    QTest::mouseMove(view->viewport(), QPoint(5, 5));
    ok = Save(frame, dir + "/mendora-complete.png") && ok && view->IsSolved();
    return ok ? 0 : 1;
}
