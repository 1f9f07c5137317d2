// mendora-screenshots DIR [SEED]: opens the real window, generates the puzzle of
// SEED, saves DIR/mendora.png, then drags the left half of the heart home with
// the mouse and saves DIR/mendora-half.png. Run it on a display (xvfb-run).
#include <QApplication>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "MainFrame.h"
#include "QuorvaneApp.h"
#include "QuorvaneView.h"

namespace {

// A canvas point where the press picks the piece, or (-1, -1).
QPoint VisiblePointOf(const CQuorvaneView& view, int piece) {
  const mendora::CPuzzleMesh& mesh = view.Mesh();
  const mendora::CPuzzlePiece& pc = mesh.Piece(piece);
  for (int k = 0; k < pc.triangleCount; ++k) {
    const QPoint canvas = CQuorvaneView::ToCanvas(mesh.Triangle(pc.triangles[k]).centroid, pc);
    if (view.HitTest(canvas) == piece && QRect(0, 0, 910, 700).contains(canvas)) return canvas;
  }
  return {-1, -1};
}

bool Save(QWidget* window, const QString& path) {
  QApplication::processEvents();
  const bool ok = window->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // The icons are staged beside the programs of this build.
  if (qEnvironmentVariableIsEmpty("STUDIO_STAGE")) qputenv("STUDIO_STAGE", MENDORA_STAGE_DIR);
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: mendora-screenshots DIR [SEED]\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const int32_t seed = argc > 2 ? static_cast<int32_t>(std::atol(argv[2])) : 1765000000;
  CQuorvaneApp quorvane;
  if (!quorvane.InitInstance()) return 1;
  CMainFrame* frame = quorvane.MainFrame();
  if (!QTest::qWaitForWindowExposed(frame)) return 1;
  CQuorvaneView* view = frame->View();
  view->GeneratePuzzleWithSeed(seed);
  bool ok = Save(frame, dir + "/mendora.png");

  // The pieces grown from the seeds on the left side of the heart go home.
  const mendora::CPuzzleMesh& mesh = view->Mesh();
  const QPoint scroll(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
  for (int piece = 0; piece < mesh.PieceCount(); ++piece) {
    if (mesh.Seeds()[piece].x >= 0) continue;
    const QPoint at = VisiblePointOf(*view, piece);
    if (at.x() < 0) continue;
    const QPoint home = at - QPoint(mesh.Piece(piece).dx, mesh.Piece(piece).dy);
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, at - scroll);
    for (int step = 1; step <= 8; ++step) QTest::mouseMove(port, at - scroll + (home - at) * step / 8, 5);
    QTest::mouseRelease(port, Qt::LeftButton, {}, home - scroll);
  }
  ok = Save(frame, dir + "/mendora-half.png") && ok;
  return ok ? 0 : 1;
}
