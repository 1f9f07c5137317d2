// The puzzle view and the frame driven as a player drives them: QTest mouse
// events on the real widgets, modal boxes read and closed as they appear.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

#include "AboutDialog.h"
#include "MainFrame.h"
#include "MoreGamesDialog.h"
#include "PuzzleGenerator.h"
#include "QuorvaneApp.h"
#include "QuorvaneView.h"

using mendora::CMeshTriangle;
using mendora::CPuzzlePiece;
using mendora::SPoint;

namespace {

constexpr int32_t kSeed = 1765000000;

// Runs inspect on the next modal window once it is up, then closes it. The
// watch ends with the returned timer.
[[nodiscard]] std::unique_ptr<QTimer> HandleNextModal(std::function<void(QWidget*)> inspect) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(5);
  QTimer* t = timer.get();
  QObject::connect(t, &QTimer::timeout, [t, inspect] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    t->stop();
    inspect(modal);
    if (modal->isVisible()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      else modal->close();
    }
  });
  timer->start();
  return timer;
}

// Does the piece cover the canvas point (the view's own hit rule, per piece)?
bool Covers(const mendora::CPuzzleMesh& mesh, int piece, QPoint canvas) {
  const CPuzzlePiece& pc = mesh.Piece(piece);
  const SPoint model{double(canvas.x() - 460 - pc.dx), double(pc.dy - canvas.y() + 350)};
  for (int k = 0; k < pc.triangleCount; ++k) {
    const CMeshTriangle& t = mesh.Triangle(pc.triangles[k]);
    if (mendora::PointInTriangle(t.point[0], t.point[1], t.point[2], model)) return true;
  }
  return false;
}

// A canvas point well inside one of the piece's triangles.
QPoint PointOn(const mendora::CPuzzleMesh& mesh, int piece) {
  const CPuzzlePiece& pc = mesh.Piece(piece);
  for (int k = 0; k < pc.triangleCount; ++k) {
    const CMeshTriangle& t = mesh.Triangle(pc.triangles[k]);
    const QPoint canvas = CQuorvaneView::ToCanvas(t.centroid, pc);
    if (Covers(mesh, piece, canvas)) return canvas;
  }
  ADD_FAILURE() << "no point on piece " << piece;
  return {};
}

QPoint Scroll(const CQuorvaneView& view) {
  return {view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()};
}

// What a full repaint shows: white, then the pieces.
QImage Expected(const CQuorvaneView& view) {
  QImage image(view.viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.translate(-Scroll(view));
  view.OnDraw(p);
  return image;
}

QImage Shown(CQuorvaneView& view) { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = std::make_unique<CQuorvaneView>();
    view->resize(960, 760);
    view->show();
    view->OnInitialUpdate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  QWidget* Port() { return view->viewport(); }
  // Drags from a device point by delta in a few steps; returns the picture just
  // before the release.
  QImage Drag(QPoint from, QPoint delta) {
    QTest::mousePress(Port(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(Port(), from + delta * step / 4);
    QImage during = Shown(*view);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, from + delta);
    return during;
  }

  std::unique_ptr<CQuorvaneView> view;
};

TEST_F(ViewTest, BeforeGeneratePressesDoNothing) {
  EXPECT_EQ(view->Mesh().PieceCount(), 0);
  QTest::mousePress(Port(), Qt::LeftButton, {}, QPoint(460, 350));
  EXPECT_FALSE(view->IsDragging());
  EXPECT_EQ(view->DragPiece(), -1);
  QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(500, 400));
  const QImage shown = Shown(*view);
  EXPECT_EQ(shown.pixel(460, 350), qRgb(255, 255, 255));
}

TEST_F(ViewTest, GenerateScattersTheGeneratorsPuzzle) {
  view->GeneratePuzzleWithSeed(kSeed);
  mendora::CShapeLibrary shapes;
  auto reference = std::make_unique<mendora::CPuzzleMesh>();
  mendora::CLibcRandom random;
  std::string cause;
  ASSERT_TRUE(mendora::BuildPuzzle(*reference, shapes, kSeed, random, cause));
  EXPECT_EQ(mendora::DescribePuzzle(view->Mesh()), mendora::DescribePuzzle(*reference));
  EXPECT_EQ(view->Seed(), kSeed);
  // The view shows every piece in its own shade, the front piece on top.
  const QImage shown = Shown(*view);
  EXPECT_EQ(shown, Expected(*view));
  const int front = view->Mesh().PieceAt(0);
  const QPoint p = PointOn(view->Mesh(), front);
  EXPECT_EQ(QColor(shown.pixel(p)), CQuorvaneView::PieceColour(front + 1));
  EXPECT_EQ(CQuorvaneView::PieceColour(1), QColor(144, 0, 0));
  EXPECT_EQ(CQuorvaneView::PieceColour(9), QColor(255, 80, 80));
  // Nothing is drawn beyond the 910 x 700 drawing area.
  for (int y = 0; y < shown.height(); y += 7)
    for (int x = 910; x < shown.width(); x += 3) ASSERT_EQ(shown.pixel(x, y), qRgb(255, 255, 255));
}

TEST_F(ViewTest, DragMovesOnlyThePieceAndKeepsItOnTop) {
  view->GeneratePuzzleWithSeed(kSeed);
  const mendora::CPuzzleMesh& mesh = view->Mesh();
  int dragged = 0;
  for (int piece : {mesh.PieceAt(mesh.PieceCount() - 1), mesh.PieceAt(0)}) {
    const QPoint from = PointOn(mesh, piece);
    if (view->HitTest(from) != piece) continue;  // covered here by another piece
    ++dragged;
    const int dx = mesh.Piece(piece).dx, dy = mesh.Piece(piece).dy;
    const QPoint delta(from.x() < 455 ? 180 : -180, from.y() < 350 ? 120 : -120);
    const QImage during = Drag(from, delta);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(mesh.Piece(piece).dx, dx + delta.x());
    EXPECT_EQ(mesh.Piece(piece).dy, dy + delta.y());
    EXPECT_EQ(mesh.PieceAt(0), piece);
    // The composed frame at the last position is exactly what the repaint shows.
    const QImage after = Shown(*view);
    EXPECT_EQ(after, Expected(*view));
    EXPECT_EQ(during.copy(0, 0, 910, 700), after.copy(0, 0, 910, 700));
    EXPECT_EQ(QColor(after.pixel(from + delta)), CQuorvaneView::PieceColour(piece + 1));
  }
  EXPECT_GT(dragged, 0);
}

TEST_F(ViewTest, OverlapPicksThePieceOnTop) {
  view->GeneratePuzzleWithSeed(kSeed);
  const mendora::CPuzzleMesh& mesh = view->Mesh();
  int found = 0;
  for (int y = 5; y < 700 && found < 3; y += 9) {
    for (int x = 5; x < 910 && found < 3; x += 9) {
      std::vector<int> places;
      for (int q = 0; q < mesh.PieceCount(); ++q)
        if (Covers(mesh, mesh.PieceAt(q), QPoint(x, y))) places.push_back(q);
      if (places.size() < 2) continue;
      ++found;
      const int top = mesh.PieceAt(places.front());
      const int below = mesh.PieceAt(places[1]);
      // Press and release without moving: the top piece is picked, stays in
      // front, and keeps its offset.
      const CPuzzlePiece before = mesh.Piece(top);
      QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(x, y));
      EXPECT_EQ(view->DragPiece(), top);
      EXPECT_EQ(mesh.PieceAt(0), top);
      EXPECT_EQ(mesh.Piece(top).dx, before.dx);
      EXPECT_EQ(mesh.Piece(top).dy, before.dy);
      EXPECT_EQ(QColor(Shown(*view).pixel(x, y)), CQuorvaneView::PieceColour(top + 1));
      // Raising the lower piece elsewhere brings it over the first here.
      const QPoint elsewhere = PointOn(mesh, below);
      if (view->HitTest(elsewhere) == below) {
        QTest::mouseClick(Port(), Qt::LeftButton, {}, elsewhere);
        EXPECT_EQ(view->HitTest(QPoint(x, y)), below);
      }
    }
  }
  EXPECT_GT(found, 0) << "no overlapping pieces for this seed";
}

TEST_F(ViewTest, CornersAndBordersHit) {
  view->GeneratePuzzleWithSeed(kSeed);
  const mendora::CPuzzleMesh& mesh = view->Mesh();
  // Interior vertices have whole-number coordinates, so their canvas points
  // map back exactly onto triangle corners.
  const int piece = mesh.PieceAt(0);
  const CPuzzlePiece& pc = mesh.Piece(piece);
  int corners = 0;
  for (int k = 0; k < pc.triangleCount; ++k) {
    const CMeshTriangle& t = mesh.Triangle(pc.triangles[k]);
    for (int c = 0; c < 3; ++c) {
      if (t.vertex[c] < mesh.OutlineCount()) continue;
      EXPECT_EQ(view->HitTest(CQuorvaneView::ToCanvas(t.point[c], pc)), piece);
      ++corners;
    }
  }
  EXPECT_GT(corners, 0);
}

TEST_F(ViewTest, ScrolledViewHitsAndDragsUnderThePointer) {
  view->GeneratePuzzleWithSeed(kSeed);
  view->resize(420, 330);
  QApplication::processEvents();
  view->horizontalScrollBar()->setValue(200);
  view->verticalScrollBar()->setValue(150);
  ASSERT_EQ(Scroll(*view), QPoint(200, 150));
  // Lines are 10 pixels, pages 20, whatever the size of the window.
  QScrollBar* bar = view->horizontalScrollBar();
  EXPECT_EQ(bar->maximum(), 960 - view->viewport()->width());
  EXPECT_EQ(bar->singleStep(), 10);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->value(), 220);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(bar->value(), 190);
  bar->setValue(200);
  const mendora::CPuzzleMesh& mesh = view->Mesh();
  // A piece visible in the scrolled window.
  int piece = -1;
  QPoint canvas;
  for (int q = 0; q < mesh.PieceCount() && piece < 0; ++q) {
    const QPoint c = PointOn(mesh, mesh.PieceAt(q));
    const QPoint device = c - Scroll(*view);
    if (view->viewport()->rect().adjusted(0, 0, -60, -60).contains(device) && view->HitTest(c) == mesh.PieceAt(q)) {
      piece = mesh.PieceAt(q);
      canvas = c;
    }
  }
  ASSERT_GE(piece, 0);
  const int dx = mesh.Piece(piece).dx, dy = mesh.Piece(piece).dy;
  const QImage during = Drag(canvas - Scroll(*view), QPoint(40, 30));
  EXPECT_EQ(mesh.Piece(piece).dx, dx + 40);
  EXPECT_EQ(mesh.Piece(piece).dy, dy + 30);
  const QImage after = Shown(*view);
  EXPECT_EQ(after, Expected(*view));
  EXPECT_EQ(during, after);
  EXPECT_EQ(QColor(after.pixel(canvas - Scroll(*view) + QPoint(40, 30))), CQuorvaneView::PieceColour(piece + 1));
}

TEST_F(ViewTest, PiecesBeyondTheDrawingAreaCanStillBePicked) {
  view->GeneratePuzzleWithSeed(kSeed);
  const mendora::CPuzzleMesh& mesh = view->Mesh();
  const int piece = mesh.PieceAt(0);
  const QPoint from = PointOn(mesh, piece);
  const QPoint to(930, 720);  // outside the 910 x 700 area, inside the view
  Drag(from, to - from);
  EXPECT_EQ(QColor(Shown(*view).pixel(to)), QColor(Qt::white));
  EXPECT_EQ(view->HitTest(to), piece);
  Drag(to, from - to);
  EXPECT_EQ(QColor(Shown(*view).pixel(from)), CQuorvaneView::PieceColour(piece + 1));
}

TEST_F(ViewTest, ReleaseOutsideTheViewLeavesThePieceWhereItWas) {
  view->GeneratePuzzleWithSeed(kSeed);
  const mendora::CPuzzleMesh& mesh = view->Mesh();
  const int piece = mesh.PieceAt(0);
  const QPoint from = PointOn(mesh, piece);
  // Left of and above the view, and past its right edge: no press could pick
  // the piece up again there.
  for (QPoint outside : {QPoint(-400, -300), QPoint(Port()->width() + 500, from.y())}) {
    const int dx = mesh.Piece(piece).dx, dy = mesh.Piece(piece).dy;
    Drag(from, outside - from);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(mesh.Piece(piece).dx, dx) << outside.x();
    EXPECT_EQ(mesh.Piece(piece).dy, dy) << outside.x();
    EXPECT_EQ(view->HitTest(from), piece);
    EXPECT_EQ(Shown(*view), Expected(*view));
  }
}

TEST_F(ViewTest, GenerateDuringADragStartsAfresh) {
  view->GeneratePuzzleWithSeed(kSeed);
  const QPoint from = PointOn(view->Mesh(), view->Mesh().PieceAt(0));
  QTest::mousePress(Port(), Qt::LeftButton, {}, from);
  QTest::mouseMove(Port(), from + QPoint(60, 40));
  ASSERT_TRUE(view->IsDragging());
  view->GeneratePuzzleWithSeed(kSeed + 1);
  EXPECT_FALSE(view->IsDragging());
  EXPECT_EQ(view->DragPiece(), -1);
  // The new puzzle is shown, not the picture of the old drag, and the release
  // of the old drag moves none of its pieces.
  EXPECT_EQ(Shown(*view), Expected(*view));
  QTest::mouseRelease(Port(), Qt::LeftButton, {}, from + QPoint(60, 40));
  mendora::CShapeLibrary shapes;
  auto reference = std::make_unique<mendora::CPuzzleMesh>();
  mendora::CLibcRandom random;
  std::string cause;
  mendora::BuildPuzzle(*reference, shapes, kSeed + 1, random, cause);
  EXPECT_EQ(mendora::DescribePuzzle(view->Mesh()), mendora::DescribePuzzle(*reference));
}

TEST_F(ViewTest, OtherButtonsDoNotDrag) {
  view->GeneratePuzzleWithSeed(kSeed);
  const int piece = view->Mesh().PieceAt(view->Mesh().PieceCount() - 1);
  const QPoint at = PointOn(view->Mesh(), piece);
  QTest::mousePress(Port(), Qt::RightButton, {}, at);
  EXPECT_FALSE(view->IsDragging());
  QTest::mouseRelease(Port(), Qt::RightButton, {}, at + QPoint(30, 30));
  EXPECT_EQ(view->Mesh().PieceAt(0), 0);
}

// Every draw 0: no interior point lands inside the heart, so the bare ring
// cannot be triangulated and the last construction step fails.
class CZeroRandom final : public mendora::IRandomSource {
 public:
  void Seed(uint32_t) override {}
  int Draw() override { return 0; }
};

TEST(ViewFailure, FailureBoxThenPartialPuzzle) {
  CZeroRandom zero;
  CQuorvaneView view(nullptr, &zero);
  view.resize(960, 800);
  view.show();
  view.OnInitialUpdate();
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  auto watch = HandleNextModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    EXPECT_EQ(box->parentWidget(), &view);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  });
  view.GeneratePuzzleWithSeed(-1234);
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(icon, QMessageBox::Critical);
  const QByteArray expected("Puzzle creation failed.  Please try again.  \n\rCause=TD failed after EI(15)\n\rSeed=-1234");
  EXPECT_EQ(view.LastMessage().toLatin1(), expected);
  EXPECT_EQ(text, "Puzzle creation failed.  Please try again.  \nCause=TD failed after EI(15)\nSeed=-1234");
  // The triangles that were found still make pieces, shown and draggable.
  const mendora::CPuzzleMesh& mesh = view.Mesh();
  ASSERT_EQ(mesh.PieceCount(), 9);
  EXPECT_GT(mesh.TriangleCount(), 0);
  EXPECT_EQ(Shown(view), Expected(view));
  const int piece = mesh.PieceAt(0);
  if (mesh.Piece(piece).triangleCount > 0) {
    const QPoint at = PointOn(mesh, piece);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(view.IsDragging());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at + QPoint(5, 5));
  }
}

TEST_F(ViewTest, CursorShowsWhatAPressWouldDo) {
  view->GeneratePuzzleWithSeed(kSeed);
  const int piece = view->Mesh().PieceAt(0);
  const QPoint on = PointOn(view->Mesh(), piece);
  QTest::mouseMove(Port(), on);
  EXPECT_EQ(Port()->cursor().shape(), Qt::OpenHandCursor);
  QTest::mousePress(Port(), Qt::LeftButton, {}, on);
  EXPECT_EQ(Port()->cursor().shape(), Qt::ClosedHandCursor);
  QTest::mouseRelease(Port(), Qt::LeftButton, {}, on);
  EXPECT_EQ(Port()->cursor().shape(), Qt::OpenHandCursor);
  QTest::mouseMove(Port(), QPoint(940, 740));  // beyond every piece
  EXPECT_EQ(Port()->cursor().shape(), Qt::ArrowCursor);
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<CQuorvaneApp>();
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  }
  std::unique_ptr<CQuorvaneApp> app;
  CMainFrame* frame = nullptr;
};

TEST_F(FrameTest, WindowMenusToolbarAndStatusBar) {
  EXPECT_EQ(frame->windowTitle(), "Mendora");
  struct Command {
    const char* name;
    const char* text;
    const char* status;
  } commands[] = {
      {"actionGenerate", "&Generate", "Generate a new puzzle"},
      {"actionGenerateTool", "Generate", "Generate a new puzzle"},
      {"actionExit", "E&xit", nullptr},
      {"actionToolbar", "&Toolbar", nullptr},
      {"actionStatusBar", "&Status Bar", nullptr},
      {"actionInstructions", "&Instructions...", "Display instructions"},
      {"actionMoreGames", "&More Games...", "Display website information"},
      {"actionAbout", "&About Mendora...", nullptr},
  };
  for (const Command& c : commands) {
    QAction* action = frame->Command(c.name);
    ASSERT_TRUE(action) << c.name;
    EXPECT_EQ(action->text(), c.text);
    if (c.status) {
      EXPECT_EQ(action->statusTip(), c.status);
    }
  }
  EXPECT_EQ(frame->Command("actionGenerateTool")->toolTip(), "Generate");
  const QList<QAction*> tools = frame->ToolBar()->actions();
  EXPECT_TRUE(tools.contains(frame->Command("actionGenerateTool")));
  EXPECT_TRUE(tools.contains(frame->Command("actionAbout")));
  EXPECT_FALSE(frame->Command("actionGenerateTool")->icon().isNull());
  for (const char* name : {"indicatorCaps", "indicatorNum", "indicatorScroll"})
    EXPECT_TRUE(frame->findChild<QLabel*>(name)) << name;

  frame->Command("actionToolbar")->trigger();
  EXPECT_FALSE(frame->ToolBar()->isVisible());
  frame->Command("actionToolbar")->trigger();
  EXPECT_TRUE(frame->ToolBar()->isVisible());
  frame->Command("actionStatusBar")->trigger();
  EXPECT_FALSE(frame->statusBar()->isVisible());
  frame->Command("actionStatusBar")->trigger();
  EXPECT_TRUE(frame->statusBar()->isVisible());
}

TEST(FrameSize, CanvasFitsWithoutNeedlessScrollBars) {
  // A frame of 500 x 400 whose view has 480 x 300 without bars lacks 480 x 500
  // of the 960 x 800 canvas; the bars are 14 wide and 16 high.
  const QSize frame(500, 400), room(480, 300), bars(14, 16);
  struct Case {
    QSize limit, expected;
  } cases[] = {
      {{2000, 2000}, {980, 900}},  // everything fits
      {{1216, 760}, {994, 760}},   // too tall: room for the vertical bar, no horizontal one
      {{990, 760}, {990, 760}},    // ... unless the width runs out too
      {{900, 2000}, {900, 916}},   // too wide: room for the horizontal bar
      {{900, 760}, {900, 760}},    // both bars
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMainFrame::FittedSize(frame, room, bars, c.limit), c.expected)
        << c.limit.width() << "x" << c.limit.height();
}

TEST_F(FrameTest, GenerateFromMenuAndToolbar) {
  // Should the clock's seed fail, the error box is closed and the partial
  // puzzle is shown all the same.
  for (const char* name : {"actionGenerate", "actionGenerateTool"}) {
    std::optional<QString> box;
    auto watch = HandleNextModal([&](QWidget* w) { box = w->windowTitle(); });
    frame->Command(name)->trigger();
    EXPECT_EQ(frame->View()->Mesh().PieceCount(), 9) << name;
    if (box) {
      EXPECT_EQ(*box, "Error");
    }
  }
  // The toolbar button itself.
  auto* button = qobject_cast<QToolButton*>(frame->ToolBar()->widgetForAction(frame->Command("actionGenerateTool")));
  ASSERT_TRUE(button);
  const int32_t before = frame->View()->Seed();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_GE(frame->View()->Seed(), before);
}

TEST_F(FrameTest, NewAndOpenLeaveThePuzzleAlone) {
  frame->View()->GeneratePuzzleWithSeed(kSeed);
  const std::string before = mendora::DescribePuzzle(frame->View()->Mesh());
  QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(mendora::DescribePuzzle(frame->View()->Mesh()), before);
  auto watch = HandleNextModal([](QWidget*) {});  // the file chooser, cancelled
  QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(mendora::DescribePuzzle(frame->View()->Mesh()), before);
  EXPECT_EQ(frame->windowTitle(), "Mendora");
}

TEST_F(FrameTest, PrintAsksForThePrinterAndCanBeCancelled) {
  frame->View()->GeneratePuzzleWithSeed(kSeed);
  bool asked = false;
  auto watch = HandleNextModal([&](QWidget*) { asked = true; });
  QTest::keyClick(frame, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(asked);

  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("puzzle.pdf"));
  frame->PrintView(printer);
  EXPECT_GT(QFileInfo(dir.filePath("puzzle.pdf")).size(), 1000);
}

TEST_F(FrameTest, InstructionsBox) {
  QString title, text;
  auto watch = HandleNextModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_TRUE(box);
    title = box->windowTitle();
    text = box->text();
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
  });
  frame->Command("actionInstructions")->trigger();
  EXPECT_EQ(title, "Mendora");
  EXPECT_EQ(text,
            "Mendora is a shape reconstruction puzzle.\n\nTo play, click on File > Generate.  Then use\nthe left mouse "
            "button to drag-and-drop the\npieces into their correct positions.  The puzzle\nis complete when you "
            "decide it is.");
}

TEST_F(FrameTest, AboutBox) {
  QString title, version;
  auto watch = HandleNextModal([&](QWidget* w) {
    title = w->windowTitle();
    if (auto* label = w->findChild<QLabel*>("version")) version = label->text();
  });
  frame->Command("actionAbout")->trigger();
  EXPECT_EQ(title, "About Mendora");
  EXPECT_EQ(version, "Mendora 1.02");
}

TEST(MoreGamesDialog, ButtonsOpenTheHomePageAndStayOpen) {
  CMoreGamesDialog dialog;
  std::vector<QUrl> opened;
  dialog.SetUrlOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Dialog");
  auto* web1 = dialog.findChild<QLineEdit*>("field1002");
  auto* web2 = dialog.findChild<QLineEdit*>("field1004");
  auto* mail = dialog.findChild<QLineEdit*>("field1003");
  ASSERT_TRUE(web1 && web2 && mail);
  EXPECT_TRUE(web1->isReadOnly() && web2->isReadOnly() && mail->isReadOnly());
  EXPECT_EQ(mail->text(), CMoreGamesDialog::kMailAddress);
  QTest::mouseClick(dialog.findChild<QPushButton*>("button1000"), Qt::LeftButton);
  QTest::mouseClick(dialog.findChild<QPushButton*>("button1001"), Qt::LeftButton);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl(CMoreGamesDialog::kHomePage));
  EXPECT_EQ(opened[1], QUrl(CMoreGamesDialog::kHomePage));
  EXPECT_TRUE(dialog.isVisible());
  // Only web pages are handed on.
  for (const char* text : {"file:///etc/passwd", "-new-window", "javascript:alert(1)", ""}) {
    web1->setText(text);
    QTest::mouseClick(dialog.findChild<QPushButton*>("button1000"), Qt::LeftButton);
  }
  EXPECT_EQ(opened.size(), 2u);
  QTest::mouseClick(dialog.findChild<QPushButton*>("button2"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
