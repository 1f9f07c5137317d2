// The puzzle view and the frame driven as a player drives them: QTest mouse
// events on the real widgets, modal boxes read and closed as they appear,
// the program closed and started again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "AboutDialog.h"
#include "MainFrame.h"
#include "MoreGamesDialog.h"
#include "PuzzleBoard.h"
#include "PuzzleGenerator.h"
#include "QuorvaneApp.h"
#include "QuorvaneView.h"
#include "RecordFile.h"
#include "SeedLayout.h"
#include "SnapSound.h"

using mendora::CMeshTriangle;
using mendora::CPuzzlePiece;
using mendora::SPoint;

namespace {

constexpr int32_t kSeed = 1765000000;

// Runs inspect on the next modal window once it is up, then closes it. The
// watch ends with the returned timer.
[[nodiscard]] std::unique_ptr<QTimer> HandleNextModal(std::function<void(QWidget*)> inspect)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, inspect] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        t->stop();
        inspect(modal);
        if (modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    timer->start();
    return timer;
}

// Does the piece cover the canvas point (the view's own hit rule, per piece)?
bool Covers(const mendora::CPuzzleMesh& mesh, int piece, QPoint canvas)
{
    const CPuzzlePiece& pc = mesh.Piece(piece);
    const SPoint model{double(canvas.x() - 460 - pc.dx), double(pc.dy - canvas.y() + 350)};
    for (int k = 0; k < pc.triangleCount; ++k) {
        const CMeshTriangle& t = mesh.Triangle(pc.triangles[k]);
        if (mendora::PointInTriangle(t.point[0], t.point[1], t.point[2], model))
            return true;
    }
    return false;
}

// A canvas point well inside one of the piece's triangles.
QPoint PointOn(const mendora::CPuzzleMesh& mesh, int piece)
{
    const CPuzzlePiece& pc = mesh.Piece(piece);
    for (int k = 0; k < pc.triangleCount; ++k) {
        const CMeshTriangle& t = mesh.Triangle(pc.triangles[k]);
        const QPoint canvas = CQuorvaneView::ToCanvas(t.centroid, pc);
        if (Covers(mesh, piece, canvas))
            return canvas;
    }
    ADD_FAILURE() << "no point on piece " << piece;
    return {};
}

QImage Shown(CQuorvaneView& view)
{
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Expected(const CQuorvaneView& view)
{
    return view.Render().convertToFormat(QImage::Format_RGB32);
}

// The generator's puzzle for a seed as the view shows it: the same pieces,
// each moved the least that puts it wholly on the canvas.
std::string ReferencePuzzle(int32_t seed, int slot = mendora::CShapeLibrary::kHeartSlot, int pieces = 9)
{
    const mendora::CShapeLibrary shapes;
    mendora::CShapeTemplate shape;
    mendora::WithSeedCount(shapes.Slot(slot), pieces, shape);
    auto reference = std::make_unique<mendora::CPuzzleMesh>();
    mendora::CLibcRandom random;
    std::string cause;
    mendora::BuildPuzzle(*reference, shape, seed, random, cause);
    mendora::KeepPiecesOnCanvas(*reference, mendora::SCanvas());
    mendora::SinkHomePieces(*reference);
    return mendora::DescribePuzzle(*reference);
}

// The viewport pixel that shows the canvas pixel.
QPoint Device(const CQuorvaneView& view, QPoint canvas)
{
    const QPointF d = view.CanvasToDevice(QPointF(canvas) + QPointF(0.5, 0.5));
    return QPoint(qFloor(d.x()), qFloor(d.y()));
}

// A canvas point where a press picks the piece, or (-1, -1).
QPoint GripOf(const CQuorvaneView& view, int piece)
{
    const mendora::CPuzzleMesh& mesh = view.Mesh();
    const CPuzzlePiece& pc = mesh.Piece(piece);
    for (int k = 0; k < pc.triangleCount; ++k) {
        const QPoint canvas = CQuorvaneView::ToCanvas(mesh.Triangle(pc.triangles[k]).centroid, pc);
        if (view.HitTest(canvas) == piece)
            return canvas;
    }
    return {-1, -1};
}

// Drags the piece with the mouse so that it is dropped at the given offset
// (canvas pixels from home); false when no part of it can be gripped.
bool DragPieceTo(CQuorvaneView& view, int piece, QPoint offset)
{
    const QPoint grip = GripOf(view, piece);
    if (grip.x() < 0)
        return false;
    const CPuzzlePiece& pc = view.Mesh().Piece(piece);
    const QPoint target = grip + offset - QPoint(pc.dx, pc.dy);
    QWidget* port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, Device(view, grip));
    for (int step = 1; step <= 3; ++step)
        QTest::mouseMove(port, Device(view, grip + (target - grip) * step / 3));
    QTest::mouseRelease(port, Qt::LeftButton, {}, Device(view, target));
    return true;
}

// Brings every piece home with the mouse, front piece first; false when some
// piece could not be gripped.
bool SolveByHand(CQuorvaneView& view, QPoint miss = QPoint(0, 0))
{
    const mendora::CPuzzleMesh& mesh = view.Mesh();
    for (int round = 0; round < 3 * mesh.PieceCount() && !view.IsSolved(); ++round) {
        for (int place = 0; place < mesh.PieceCount(); ++place) {
            const int piece = mesh.PieceAt(place);
            if (mendora::IsHome(mesh.Piece(piece)))
                continue;
            if (!DragPieceTo(view, piece, miss))
                return false;
            break;
        }
    }
    return view.IsSolved();
}

// Is every piece wholly on the canvas, clear of its border?
::testing::AssertionResult AllOnCanvas(const mendora::CPuzzleMesh& mesh)
{
    const mendora::SCanvas canvas;
    for (int p = 0; p < mesh.PieceCount(); ++p) {
        const mendora::SPixelBox home = mendora::PieceHomeBox(mesh, p, canvas);
        const CPuzzlePiece& pc = mesh.Piece(p);
        if (home.Empty())
            continue; // nothing to show
        const int right = canvas.width - 1 - canvas.margin, bottom = canvas.height - 1 - canvas.margin;
        if (home.left + pc.dx < canvas.margin || home.top + pc.dy < canvas.margin || home.right + pc.dx > right ||
            home.bottom + pc.dy > bottom)
            return ::testing::AssertionFailure() << "piece " << p << " at " << pc.dx << "," << pc.dy;
    }
    return ::testing::AssertionSuccess();
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<CQuorvaneView>();
        view->resize(CQuorvaneView::kCanvasWidth, CQuorvaneView::kCanvasHeight); // one pixel per canvas pixel
        view->show();
        view->OnInitialUpdate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QWidget* Port() { return view->viewport(); }
    // Drags from a device point by delta in a few steps; returns the picture just
    // before the release.
    QImage Drag(QPoint from, QPoint delta)
    {
        QTest::mousePress(Port(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(Port(), from + delta * step / 4);
        QImage during = Shown(*view);
        QTest::mouseRelease(Port(), Qt::LeftButton, {}, from + delta);
        return during;
    }

    std::unique_ptr<CQuorvaneView> view;
};

TEST_F(ViewTest, BeforeGeneratePressesDoNothing)
{
    EXPECT_EQ(view->Mesh().PieceCount(), 0);
    const QImage before = Shown(*view);
    QTest::mousePress(Port(), Qt::LeftButton, {}, QPoint(460, 350));
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->DragPiece(), -1);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_EQ(Shown(*view), before);
}

TEST_F(ViewTest, GenerateShowsTheGeneratorsPuzzle)
{
    view->GeneratePuzzleWithSeed(kSeed);
    EXPECT_EQ(mendora::DescribePuzzle(view->Mesh()), ReferencePuzzle(kSeed));
    EXPECT_EQ(view->Seed(), kSeed);
    EXPECT_EQ(view->Scale(), 1.0);
    // The view shows every piece in its own shade, the front piece on top.
    const QImage shown = Shown(*view);
    EXPECT_EQ(shown, Expected(*view));
    const int front = view->Mesh().PieceAt(0);
    EXPECT_EQ(QColor(shown.pixel(PointOn(view->Mesh(), front))), CQuorvaneView::PieceColour(front + 1));
    EXPECT_EQ(CQuorvaneView::PieceColour(1), QColor(144, 0, 0));
    EXPECT_EQ(CQuorvaneView::PieceColour(9), QColor(255, 80, 80));
}

// The scatter of the generator reaches past the canvas for most puzzles;
// every piece is moved onto it, whole, whatever the seed.
TEST_F(ViewTest, NoPieceStartsOffTheCanvas)
{
    for (int32_t seed = 1765000000; seed < 1765000040; ++seed) {
        view->GeneratePuzzleWithSeed(seed);
        ASSERT_TRUE(AllOnCanvas(view->Mesh())) << "seed " << seed;
    }
    // In a window wider and taller than the canvas, nothing of a piece shows
    // beside it: the canvas is all there is.
    view->resize(1300, 800);
    QApplication::processEvents();
    const QImage shown = Shown(*view);
    const QRect canvas = QRectF(view->CanvasToDevice({0, 0}), view->CanvasToDevice({910, 700})).toAlignedRect();
    EXPECT_GT(canvas.left(), 100);
    const QRgb surround = shown.pixel(2, 2);
    for (int y = 0; y < shown.height(); y += 5)
        for (int x = 0; x < shown.width(); x += 3)
            if (!canvas.adjusted(-1, -1, 1, 1).contains(x, y)) {
                ASSERT_EQ(shown.pixel(x, y), surround) << x << "," << y;
            }
}

TEST_F(ViewTest, DragMovesOnlyThePieceAndKeepsItOnTop)
{
    view->GeneratePuzzleWithSeed(kSeed);
    view->SetSnapping(false);
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    int dragged = 0;
    for (int piece : {mesh.PieceAt(mesh.PieceCount() - 1), mesh.PieceAt(0)}) {
        const QPoint from = PointOn(mesh, piece);
        if (view->HitTest(from) != piece)
            continue; // covered here by another piece
        ++dragged;
        const int dx = mesh.Piece(piece).dx, dy = mesh.Piece(piece).dy;
        const QPoint delta(from.x() < 455 ? 60 : -60, from.y() < 350 ? 40 : -40);
        const QImage during = Drag(from, delta);
        EXPECT_EQ(QColor(during.pixel(from + delta)), CQuorvaneView::PieceColour(piece + 1));
        EXPECT_FALSE(view->IsDragging());
        EXPECT_EQ(mesh.Piece(piece).dx, dx + delta.x());
        EXPECT_EQ(mesh.Piece(piece).dy, dy + delta.y());
        EXPECT_EQ(mesh.PieceAt(0), piece);
        EXPECT_EQ(view->Moves(), dragged);
        const QImage after = Shown(*view);
        EXPECT_EQ(after, Expected(*view));
        EXPECT_EQ(QColor(after.pixel(from + delta)), CQuorvaneView::PieceColour(piece + 1));
    }
    EXPECT_GT(dragged, 0);
}

TEST_F(ViewTest, OverlapPicksThePieceOnTop)
{
    view->GeneratePuzzleWithSeed(kSeed);
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    int found = 0;
    for (int y = 5; y < 700 && found < 3; y += 9) {
        for (int x = 5; x < 910 && found < 3; x += 9) {
            std::vector<int> places;
            for (int q = 0; q < mesh.PieceCount(); ++q)
                if (Covers(mesh, mesh.PieceAt(q), QPoint(x, y)))
                    places.push_back(q);
            if (places.size() < 2)
                continue;
            ++found;
            const int top = mesh.PieceAt(places.front());
            const int below = mesh.PieceAt(places[1]);
            // Press and release without moving: the top piece is picked, stays in
            // front, and keeps its offset; no move is counted.
            const CPuzzlePiece before = mesh.Piece(top);
            QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(x, y));
            EXPECT_EQ(view->DragPiece(), top);
            EXPECT_EQ(mesh.PieceAt(0), top);
            EXPECT_EQ(mesh.Piece(top).dx, before.dx);
            EXPECT_EQ(mesh.Piece(top).dy, before.dy);
            EXPECT_EQ(view->Moves(), 0);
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

TEST_F(ViewTest, CornersAndBordersHit)
{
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
            if (t.vertex[c] < mesh.OutlineCount())
                continue;
            EXPECT_EQ(view->HitTest(CQuorvaneView::ToCanvas(t.point[c], pc)), piece);
            ++corners;
        }
    }
    EXPECT_GT(corners, 0);
}

// The canvas is scaled to the view, whole and centred, never scrolled; a
// press hits the piece under the pointer and the drag follows it.
TEST_F(ViewTest, ScaledViewHitsAndDragsUnderThePointer)
{
    view->GeneratePuzzleWithSeed(kSeed);
    view->SetSnapping(false);
    struct Case {
        QSize size;
        double scale;
        QPointF origin;
    } cases[] = {{{455, 350}, 0.5, {0, 0}}, {{1365, 1150}, 1.5, {0, 50}}, {{1000, 700}, 1.0, {45, 0}}};
    for (const Case& c : cases) {
        view->resize(c.size);
        QApplication::processEvents();
        EXPECT_EQ(view->Scale(), c.scale) << c.size.width();
        EXPECT_EQ(view->CanvasToDevice({0, 0}), c.origin) << c.size.width();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        const mendora::CPuzzleMesh& mesh = view->Mesh();
        const int piece = mesh.PieceAt(0);
        const QPoint grip = PointOn(mesh, piece);
        const int dx = mesh.Piece(piece).dx, dy = mesh.Piece(piece).dy;
        const QPoint delta(grip.x() < 455 ? 40 : -40, grip.y() < 350 ? 30 : -30); // canvas pixels
        Drag(Device(*view, grip), (QPointF(delta) * c.scale).toPoint());
        EXPECT_EQ(mesh.Piece(piece).dx, dx + delta.x()) << c.size.width();
        EXPECT_EQ(mesh.Piece(piece).dy, dy + delta.y()) << c.size.width();
        EXPECT_EQ(view->HitTest(grip + delta), piece);
        EXPECT_EQ(Shown(*view), Expected(*view));
    }
    EXPECT_EQ(view->minimumSize(), QSize(455, 350));
}

// A piece dragged past the edge of the canvas stops there, whole.
TEST_F(ViewTest, DropPastTheEdgeKeepsThePieceOnTheCanvas)
{
    view->GeneratePuzzleWithSeed(kSeed);
    view->resize(1300, 900); // room beside the canvas for the pointer
    QApplication::processEvents();
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    const int piece = mesh.PieceAt(0);
    const QPoint grip = Device(*view, PointOn(mesh, piece));
    Drag(grip, QPoint(1290, 890) - grip);
    EXPECT_TRUE(AllOnCanvas(mesh));
    const mendora::SPixelBox home = mendora::PieceHomeBox(mesh, piece, mendora::SCanvas());
    EXPECT_EQ(home.right + mesh.Piece(piece).dx, 910 - 1 - 4);
    EXPECT_EQ(home.bottom + mesh.Piece(piece).dy, 700 - 1 - 4);
    const QPoint back = Device(*view, PointOn(mesh, piece));
    Drag(back, QPoint(2, 2) - back);
    EXPECT_EQ(home.left + mesh.Piece(piece).dx, 4);
    EXPECT_EQ(home.top + mesh.Piece(piece).dy, 4);
}

TEST_F(ViewTest, ReleaseOutsideTheViewLeavesThePieceWhereItWas)
{
    view->GeneratePuzzleWithSeed(kSeed);
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    const int piece = mesh.PieceAt(0);
    const QPoint from = PointOn(mesh, piece);
    for (QPoint outside : {QPoint(-400, -300), QPoint(Port()->width() + 500, from.y())}) {
        const int dx = mesh.Piece(piece).dx, dy = mesh.Piece(piece).dy;
        Drag(from, outside - from);
        EXPECT_FALSE(view->IsDragging());
        EXPECT_EQ(mesh.Piece(piece).dx, dx) << outside.x();
        EXPECT_EQ(mesh.Piece(piece).dy, dy) << outside.x();
        EXPECT_EQ(view->HitTest(from), piece);
        EXPECT_EQ(Shown(*view), Expected(*view));
    }
    EXPECT_EQ(view->Moves(), 0);
}

// Dropped within the snap distance of home (in model units, whatever the
// view's scale) a piece lands exactly home with a click; farther off, or with
// snapping turned off, it stays where it was dropped.
TEST_F(ViewTest, ReleaseNearHomeSnapsAndFarDoesNot)
{
    struct Case {
        QSize size;
        bool snapping;
        QPoint miss;
        bool home;
    } cases[] = {
        {{910, 700}, true, {6, -5}, true},  {{910, 700}, true, {-15, 0}, true},  {{910, 700}, true, {11, 11}, false},
        {{910, 700}, true, {40, 0}, false}, {{910, 700}, false, {6, -5}, false}, {{455, 350}, true, {8, -8}, true},
        {{455, 350}, true, {0, 30}, false}, {{1365, 1050}, true, {-9, 9}, true},
    };
    for (const Case& c : cases) {
        view->resize(c.size);
        view->GeneratePuzzleWithSeed(kSeed);
        view->SetSnapping(c.snapping);
        QSignalSpy snaps(view.get(), &CQuorvaneView::pieceSnapped);
        const int piece = view->Mesh().PieceAt(0);
        ASSERT_TRUE(DragPieceTo(*view, piece, c.miss));
        const CPuzzlePiece& pc = view->Mesh().Piece(piece);
        EXPECT_EQ(mendora::IsHome(pc), c.home) << c.size.width() << " " << c.miss.x() << "," << c.miss.y();
        EXPECT_EQ(snaps.count(), c.home ? 1 : 0);
        if (c.home) {
            EXPECT_EQ(snaps.front().front().toInt(), piece);
        } else {
            EXPECT_LE(std::abs(pc.dx - c.miss.x()) + std::abs(pc.dy - c.miss.y()), c.size.width() < 910 ? 2 : 1);
        }
        EXPECT_EQ(view->Moves(), 1);
    }
}

// A placed piece lies under every loose piece, so that none is ever hidden.
TEST_F(ViewTest, APieceAtHomeSitsBelowALooseOne)
{
    view->GeneratePuzzleWithSeed(kSeed);
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    const int placed = mesh.PieceAt(0);
    const QPoint spot = PointOn(mesh, placed) - QPoint(mesh.Piece(placed).dx, mesh.Piece(placed).dy); // at home
    // Another piece is laid over the placed piece's home first...
    int loose = -1;
    for (int q = 1; q < mesh.PieceCount() && loose < 0; ++q) {
        const int p = mesh.PieceAt(q);
        const QPoint grip = GripOf(*view, p);
        if (grip.x() < 0)
            continue;
        const QPoint target = spot + QPoint(mesh.Piece(p).dx, mesh.Piece(p).dy) - grip; // grip lands on spot
        if (mendora::WithinSnapDistance(target.x(), target.y(), 30))
            continue;
        ASSERT_TRUE(DragPieceTo(*view, p, target));
        if (view->HitTest(spot) == p)
            loose = p;
    }
    ASSERT_GE(loose, 0);
    ASSERT_EQ(mesh.PieceAt(0), loose);
    // ...then the piece goes home under it, last in the order.
    ASSERT_TRUE(DragPieceTo(*view, placed, QPoint(3, 4)));
    EXPECT_TRUE(mendora::IsHome(mesh.Piece(placed)));
    EXPECT_EQ(mesh.PieceAt(mesh.PieceCount() - 1), placed);
    EXPECT_EQ(view->HitTest(spot), loose);
    EXPECT_EQ(QColor(Shown(*view).pixel(spot)), CQuorvaneView::PieceColour(loose + 1));
    // Picked up again and put back without moving, it sinks again.
    QTest::mouseClick(Port(), Qt::LeftButton, {}, GripOf(*view, placed));
    EXPECT_EQ(mesh.PieceAt(mesh.PieceCount() - 1), placed);
}

TEST_F(ViewTest, TheFinishComesWithTheLastPiece)
{
    view->GeneratePuzzleWithSeed(kSeed);
    QSignalSpy solved(view.get(), &CQuorvaneView::puzzleSolved);
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    int home = 0;
    for (int round = 0; round < 30 && !view->IsSolved(); ++round) {
        for (int place = 0; place < mesh.PieceCount(); ++place) {
            const int piece = mesh.PieceAt(place);
            if (mendora::IsHome(mesh.Piece(piece)))
                continue;
            EXPECT_FALSE(view->IsSolved());
            ASSERT_TRUE(DragPieceTo(*view, piece, QPoint(-5, 5)));
            ++home;
            break;
        }
    }
    ASSERT_TRUE(view->IsSolved());
    EXPECT_EQ(home, mesh.PieceCount());
    EXPECT_EQ(solved.count(), 1);
    EXPECT_EQ(view->Moves(), mesh.PieceCount());
    // The clock stopped and the pieces stay where they are.
    const qint64 time = view->ElapsedMs();
    QTest::qWait(20);
    EXPECT_EQ(view->ElapsedMs(), time);
    const QPoint on = PointOn(mesh, mesh.PieceAt(0));
    Drag(on, QPoint(100, 100));
    EXPECT_TRUE(mendora::AllPiecesHome(mesh));
    EXPECT_EQ(solved.count(), 1);
    view->SetFinishText({"The heart is whole!", "9 pieces"});
    EXPECT_EQ(Shown(*view), Expected(*view));
    // A new puzzle starts unsolved, with a fresh count.
    view->GeneratePuzzleWithSeed(kSeed + 1);
    EXPECT_FALSE(view->IsSolved());
    EXPECT_EQ(view->Moves(), 0);
    EXPECT_TRUE(view->FinishText().isEmpty());
}

TEST_F(ViewTest, ClockSeedsNeverRepeat)
{
    std::set<int32_t> seeds;
    for (int i = 0; i < 12; ++i) {
        view->GeneratePuzzle();
        seeds.insert(view->Seed());
    }
    EXPECT_EQ(seeds.size(), 12u);
}

TEST_F(ViewTest, EveryShapeAndPieceCount)
{
    for (int slot : {mendora::CShapeLibrary::kEllipseSlot, mendora::CShapeLibrary::kWheelSlot,
                     mendora::CShapeLibrary::kHeartSlot}) {
        for (int pieces : {4, 20}) {
            ASSERT_TRUE(view->ChoosePuzzle(slot, pieces));
            view->GeneratePuzzleWithSeed(kSeed);
            EXPECT_EQ(view->PuzzleSlot(), slot);
            EXPECT_EQ(mendora::DescribePuzzle(view->Mesh()), ReferencePuzzle(kSeed, slot, pieces));
            EXPECT_TRUE(AllOnCanvas(view->Mesh()));
        }
    }
    for (auto [slot, pieces] : {std::pair{4, 9}, std::pair{1, 0}, std::pair{1, 21}, std::pair{-1, 9}})
        EXPECT_FALSE(view->ChoosePuzzle(slot, pieces)) << slot << " " << pieces;
    EXPECT_EQ(view->ShapeSlot(), mendora::CShapeLibrary::kHeartSlot);
    EXPECT_EQ(view->PieceChoice(), 20);
}

TEST_F(ViewTest, OutlineShowsWhereTheShapeGoes)
{
    view->GeneratePuzzleWithSeed(kSeed);
    // A point of the heart's home that no piece covers.
    const mendora::CPuzzleMesh& mesh = view->Mesh();
    QPoint free(-1, -1);
    for (int y = 100; y < 600 && free.x() < 0; y += 7)
        for (int x = 200; x < 720 && free.x() < 0; x += 7)
            if (mendora::PointInOutline(mesh.Outline(), mesh.OutlineCount(),
                                        SPoint{double(x - 460), double(350 - y)}) &&
                view->HitTest(QPoint(x, y)) < 0 && view->HitTest(QPoint(x + 6, y + 6)) < 0 &&
                view->HitTest(QPoint(x - 3, y - 3)) < 0)
                free = QPoint(x, y);
    ASSERT_GE(free.x(), 0);
    const QRgb shown = Shown(*view).pixel(free);
    view->SetOutlineShown(false);
    const QRgb hidden = Shown(*view).pixel(free);
    EXPECT_NE(shown, hidden);
    EXPECT_GT(qGray(hidden), qGray(shown)); // the outline is a shade darker than the ground
}

TEST_F(ViewTest, ProgressRoundTrip)
{
    ASSERT_TRUE(view->ChoosePuzzle(mendora::CShapeLibrary::kWheelSlot, 12));
    view->GeneratePuzzleWithSeed(kSeed);
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(2, 2)));
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(90, 60)));
    const mendora::SPuzzleProgress saved = view->Progress();
    const std::string before = mendora::DescribePuzzle(view->Mesh());
    CQuorvaneView other;
    ASSERT_TRUE(other.RestoreProgress(saved));
    EXPECT_EQ(mendora::DescribePuzzle(other.Mesh()), before);
    EXPECT_EQ(other.Seed(), kSeed);
    EXPECT_EQ(other.Moves(), 2);
    EXPECT_EQ(other.PuzzleSlot(), mendora::CShapeLibrary::kWheelSlot);
    EXPECT_EQ(other.PieceChoice(), 12);
    EXPECT_GE(other.ElapsedMs(), saved.elapsedMs);
    // A record whose pieces the seed no longer makes changes nothing.
    mendora::SPuzzleProgress wrong = saved;
    wrong.piece[3].triangles += 1;
    CQuorvaneView empty;
    EXPECT_FALSE(empty.RestoreProgress(wrong));
    EXPECT_FALSE(empty.HasPuzzle());
    wrong = saved;
    wrong.shape = "star";
    EXPECT_FALSE(empty.RestoreProgress(wrong));
}

TEST_F(ViewTest, GenerateDuringADragStartsAfresh)
{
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
    EXPECT_EQ(mendora::DescribePuzzle(view->Mesh()), ReferencePuzzle(kSeed + 1));
}

TEST_F(ViewTest, OtherButtonsDoNotDrag)
{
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

TEST(ViewFailure, FailureBoxThenPartialPuzzle)
{
    CZeroRandom zero;
    CQuorvaneView view(nullptr, &zero);
    view.resize(910, 700);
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
    const QByteArray expected(
        "Puzzle creation failed.  Please try again.  \n\rCause=TD failed after EI(15)\n\rSeed=-1234");
    EXPECT_EQ(view.LastMessage().toLatin1(), expected);
    EXPECT_EQ(text, "Puzzle creation failed.  Please try again.  \nCause=TD failed after EI(15)\nSeed=-1234");
    // The triangles that were found still make pieces, shown and draggable.
    const mendora::CPuzzleMesh& mesh = view.Mesh();
    ASSERT_EQ(mesh.PieceCount(), 9);
    EXPECT_GT(mesh.TriangleCount(), 0);
    EXPECT_EQ(Shown(view), Expected(view));
    EXPECT_TRUE(AllOnCanvas(mesh));
    const int piece = mesh.PieceAt(0);
    if (mesh.Piece(piece).triangleCount > 0) {
        const QPoint at = PointOn(mesh, piece);
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(view.IsDragging());
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at + QPoint(5, 5));
    }
}

TEST_F(ViewTest, CursorShowsWhatAPressWouldDo)
{
    view->GeneratePuzzleWithSeed(kSeed);
    const int piece = view->Mesh().PieceAt(0);
    const QPoint on = PointOn(view->Mesh(), piece);
    QTest::mouseMove(Port(), on);
    EXPECT_EQ(Port()->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(Port(), Qt::LeftButton, {}, on);
    EXPECT_EQ(Port()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, on);
    EXPECT_EQ(Port()->cursor().shape(), Qt::OpenHandCursor);
    QPoint bare(-1, -1);
    for (int x = 2; x < 910 && bare.x() < 0; x += 5)
        if (view->HitTest(QPoint(x, 696)) < 0)
            bare = QPoint(x, 696);
    ASSERT_GE(bare.x(), 0);
    QTest::mouseMove(Port(), bare);
    EXPECT_EQ(Port()->cursor().shape(), Qt::ArrowCursor);
}

// The program's own settings and data folder, emptied (tests run with Qt's
// test paths, never the player's own).
void ForgetEverything()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Mendora"));
    QSettings().clear();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
}

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetEverything();
        Start();
    }
    void Start()
    {
        app = std::make_unique<CQuorvaneApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = app->MainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    // Closes the window as the player does, then starts the program afresh.
    void Restart()
    {
        frame->close();
        ASSERT_FALSE(frame->isVisible());
        app.reset();
        Start();
    }
    std::unique_ptr<CQuorvaneApp> app;
    CMainFrame* frame = nullptr;
};

TEST_F(FrameTest, WindowMenusToolbarAndStatusBar)
{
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
        {"actionSnap", "S&nap to Place", nullptr},
        {"actionOutline", "Shape &Outline", nullptr},
        {"actionSound", "So&und", nullptr},
        {"actionShapeHeart", "&Heart", nullptr},
        {"actionShapeOval", "&Oval", nullptr},
        {"actionShapeWheel", "&Wheel", nullptr},
        {"actionPieces4", "&4 Pieces", nullptr},
        {"actionPieces20", "&20 Pieces", nullptr},
        {"actionBestTimes", "&Best Times...", nullptr},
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

TEST(FrameSize, CanvasFitsWithoutNeedlessScrollBars)
{
    // A frame of 500 x 400 whose view has 480 x 300 lacks 430 x 400 of the
    // 910 x 700 canvas.
    const QSize frame(500, 400), room(480, 300);
    struct Case {
        QSize limit, expected;
    } cases[] = {
        {{2000, 2000}, {930, 800}}, // everything fits at full size
        {{1297, 729}, {930, 729}},  // a laptop's screen: the canvas shows smaller
        {{900, 760}, {900, 760}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::FittedSize(frame, room, c.limit), c.expected)
            << c.limit.width() << "x" << c.limit.height();
}

// At the sizes of common screens the window fits and the whole canvas shows,
// with no scroll bar.
TEST_F(FrameTest, WholeCanvasWithoutScrolling)
{
    for (QSize window : {QSize(1366 * 0.95, 768 * 0.95 - 30), QSize(1280, 800), QSize(1920, 1050), QSize(800, 560)}) {
        frame->resize(window);
        QApplication::processEvents();
        CQuorvaneView* view = frame->View();
        const QSize port = view->viewport()->size();
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        const QRectF canvas(view->CanvasToDevice({0, 0}), view->CanvasToDevice({910, 700}));
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(port)).adjusted(-0.01, -0.01, 0.01, 0.01).contains(canvas))
            << window.width() << "x" << window.height();
        // ...and fills the view across or down.
        EXPECT_TRUE(qAbs(canvas.width() - port.width()) < 1 || qAbs(canvas.height() - port.height()) < 1);
    }
}

TEST_F(FrameTest, GenerateFromMenuAndToolbar)
{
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
    EXPECT_NE(frame->View()->Seed(), before);
}

// The shape menu cuts a new puzzle at once and the choice outlives the
// program, as do the view options.
TEST_F(FrameTest, ShapesPieceCountsAndOptionsAreRemembered)
{
    CQuorvaneView* view = frame->View();
    EXPECT_TRUE(frame->Command("actionShapeHeart")->isChecked());
    EXPECT_TRUE(frame->Command("actionPieces9")->isChecked());
    frame->Command("actionShapeWheel")->trigger();
    EXPECT_EQ(view->PuzzleSlot(), mendora::CShapeLibrary::kWheelSlot);
    EXPECT_EQ(view->Mesh().PieceCount(), 9);
    frame->Command("actionPieces16")->trigger();
    EXPECT_EQ(view->PuzzleSlot(), mendora::CShapeLibrary::kWheelSlot);
    EXPECT_EQ(view->Mesh().PieceCount(), 16);
    EXPECT_EQ(frame->findChild<QLabel*>("statusPuzzle")->text(), "Wheel, 16 pieces");
    for (const char* option : {"actionSnap", "actionOutline", "actionSound"}) {
        EXPECT_TRUE(frame->Command(option)->isChecked()) << option;
        frame->Command(option)->trigger();
    }
    EXPECT_FALSE(view->Snapping());
    EXPECT_FALSE(view->OutlineShown());
    EXPECT_FALSE(frame->Sound()->Enabled());

    Restart();
    view = frame->View();
    EXPECT_TRUE(frame->Command("actionShapeWheel")->isChecked());
    EXPECT_FALSE(frame->Command("actionShapeHeart")->isChecked());
    EXPECT_TRUE(frame->Command("actionPieces16")->isChecked());
    for (const char* option : {"actionSnap", "actionOutline", "actionSound"})
        EXPECT_FALSE(frame->Command(option)->isChecked()) << option;
    EXPECT_FALSE(view->Snapping());
    EXPECT_FALSE(view->OutlineShown());
    frame->Command("actionGenerate")->trigger();
    EXPECT_EQ(view->Mesh().PieceCount(), 16);
}

// The puzzle in progress survives closing: the same puzzle, its pieces where
// they were and in the same order, its moves and its time so far.
TEST_F(FrameTest, SaveCloseStartTheSamePuzzle)
{
    frame->Command("actionShapeOval")->trigger();
    frame->Command("actionPieces12")->trigger();
    CQuorvaneView* view = frame->View();
    const int32_t seed = view->Seed();
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(4, -3))); // snaps home
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(120, 80)));
    QTest::qWait(30);
    const std::string before = mendora::DescribePuzzle(view->Mesh());
    const qint64 time = view->ElapsedMs();

    Restart();
    view = frame->View();
    EXPECT_EQ(view->Seed(), seed);
    EXPECT_EQ(mendora::DescribePuzzle(view->Mesh()), before);
    EXPECT_EQ(view->Moves(), 2);
    EXPECT_GE(view->ElapsedMs(), time);
    EXPECT_LT(view->ElapsedMs(), time + 60000);
    EXPECT_TRUE(frame->Command("actionShapeOval")->isChecked());
    EXPECT_TRUE(frame->Command("actionPieces12")->isChecked());
    EXPECT_EQ(frame->findChild<QLabel*>("statusMoves")->text(), "Moves: 2");
    EXPECT_TRUE(frame->statusBar()->currentMessage().contains("back"));

    // Closing with no puzzle on the board, or a finished one, leaves nothing to offer.
    ASSERT_TRUE(SolveByHand(*view));
    Restart();
    EXPECT_FALSE(frame->View()->HasPuzzle());
    EXPECT_FALSE(QFile::exists(frame->Records().ProgressPath()));
}

TEST_F(FrameTest, ADamagedSaveIsIgnoredWithAMessage)
{
    const QString path = frame->Records().ProgressPath();
    frame->View()->GeneratePuzzleWithSeed(kSeed);
    const mendora::SPuzzleProgress good = frame->View()->Progress();
    mendora::SPuzzleProgress wrongPieces = good;
    wrongPieces.piece[2].triangles += 1;
    const QByteArray damages[] = {
        QByteArray("mendora-progress 1\nshape heart\npieces 9\nseed 17"), // cut short
        QByteArray(30000, '\xff'),
        QByteArray::fromStdString(mendora::FormatProgress(wrongPieces)), // the seed makes other pieces
    };
    for (const QByteArray& damage : damages) {
        frame->close();
        app.reset();
        QString error;
        ASSERT_TRUE(WriteRecordFile(path, damage, error));
        QString box, text;
        auto watch = HandleNextModal([&](QWidget* w) {
            box = w->objectName();
            if (auto* m = qobject_cast<QMessageBox*>(w))
                text = m->text();
        });
        Start();
        EXPECT_EQ(box, "progressDamaged");
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
        EXPECT_FALSE(frame->View()->HasPuzzle());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(Contents(path + ".damaged"), damage);
        frame->View()->GeneratePuzzleWithSeed(kSeed);
    }
    // A sound record with a piece far off the canvas (edited by hand) is used,
    // the piece brought back onto the canvas.
    frame->close();
    app.reset();
    mendora::SPuzzleProgress edited = good;
    edited.piece[0].dx = 5000;
    QString error;
    ASSERT_TRUE(WriteRecordFile(path, QByteArray::fromStdString(mendora::FormatProgress(edited)), error));
    Start();
    ASSERT_TRUE(frame->View()->HasPuzzle());
    EXPECT_TRUE(AllOnCanvas(frame->View()->Mesh()));
    EXPECT_EQ(frame->View()->Mesh().Piece(1).dx, good.piece[1].dx);
}

// When the save fails, the player is asked before the puzzle is lost, and
// the saved puzzle from before stays as it was.
TEST_F(FrameTest, AFailedSaveAsksBeforeClosing)
{
    CQuorvaneView* view = frame->View();
    view->GeneratePuzzleWithSeed(kSeed);
    frame->close();
    const QString path = frame->Records().ProgressPath();
    const QByteArray saved = Contents(path);
    ASSERT_TRUE(saved.startsWith("mendora-progress 1\n"));
    Start();
    view = frame->View();
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(100, 100)));
    frame->Records().SetFaultForTesting([](ERecordStep s) { return s == ERecordStep::Write; });
    QString text;
    auto cancel = HandleNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->objectName(), "saveFailedBox");
        text = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
    EXPECT_TRUE(text.contains("Input/output error")) << text.toStdString();
    EXPECT_EQ(Contents(path), saved);
    auto closeAnyway = HandleNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::DestructiveRole)
                b->click();
    });
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(Contents(path), saved);
}

// A finished puzzle says so, with its time and moves, and keeps the best time
// for its shape and piece count.
TEST_F(FrameTest, TheFinishKeepsTheBestTime)
{
    CQuorvaneView* view = frame->View();
    frame->Command("actionPieces4")->trigger();
    ASSERT_TRUE(SolveByHand(*view));
    ASSERT_EQ(view->FinishText().size(), 2);
    EXPECT_EQ(view->FinishText()[0], "The heart is whole!");
    EXPECT_TRUE(view->FinishText()[1].startsWith("4 pieces in 0:0")) << view->FinishText()[1].toStdString();
    EXPECT_TRUE(view->FinishText()[1].endsWith("with 4 moves")) << view->FinishText()[1].toStdString();
    const mendora::SBestTime* best = frame->BestTimes().Find("heart", 4);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->moves, 4);
    const QByteArray file = Contents(frame->Records().BestTimesPath());
    EXPECT_TRUE(file.startsWith("mendora-best-times 1\nheart 4 ")) << file.toStdString();

    // A slower finish (ten minutes spent on it before) keeps the best and says
    // what it is.
    frame->Command("actionGenerate")->trigger();
    mendora::SPuzzleProgress slow = view->Progress();
    slow.elapsedMs = 600000;
    ASSERT_TRUE(view->RestoreProgress(slow));
    ASSERT_TRUE(SolveByHand(*view));
    EXPECT_TRUE(view->FinishText()[1].startsWith("4 pieces in 10:0")) << view->FinishText()[1].toStdString();
    EXPECT_TRUE(view->FinishText()[1].contains("best time 0:0")) << view->FinishText()[1].toStdString();
    EXPECT_EQ(Contents(frame->Records().BestTimesPath()), file);

    // Damaged best times are set aside with a message at the next start.
    QString error;
    ASSERT_TRUE(WriteRecordFile(frame->Records().BestTimesPath(), "mendora-best-times 1\nheart 4 x 2\n", error));
    frame->close();
    app.reset();
    QString box;
    auto watch = HandleNextModal([&](QWidget* w) { box = w->objectName(); });
    Start();
    EXPECT_EQ(box, "bestTimesDamaged");
    EXPECT_EQ(frame->BestTimes().Find("heart", 4), nullptr);
    EXPECT_TRUE(QFile::exists(frame->Records().BestTimesPath() + ".damaged"));
}

// Each snap clicks; the sound file is made by the build.
TEST_F(FrameTest, SnapsClick)
{
    CSnapSound* sound = frame->Sound();
    EXPECT_TRUE(sound->Available()) << sound->Path().toStdString();
    CQuorvaneView* view = frame->View();
    view->GeneratePuzzleWithSeed(kSeed);
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(3, 3)));
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(100, 0)));
    EXPECT_EQ(sound->Played(), 1);
    frame->Command("actionSound")->trigger();
    ASSERT_TRUE(DragPieceTo(*view, view->Mesh().PieceAt(0), QPoint(-3, 3)));
    EXPECT_EQ(sound->Played(), 1);
}

TEST_F(FrameTest, NewAndOpenLeaveThePuzzleAlone)
{
    frame->View()->GeneratePuzzleWithSeed(kSeed);
    const std::string before = mendora::DescribePuzzle(frame->View()->Mesh());
    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(mendora::DescribePuzzle(frame->View()->Mesh()), before);
    auto watch = HandleNextModal([](QWidget*) {}); // the file chooser, cancelled
    QTest::keyClick(frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(mendora::DescribePuzzle(frame->View()->Mesh()), before);
    EXPECT_EQ(frame->windowTitle(), "Mendora");
}

TEST_F(FrameTest, PrintAsksForThePrinterAndCanBeCancelled)
{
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

TEST_F(FrameTest, InstructionsBox)
{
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
    EXPECT_EQ(
        text,
        "Mendora is a shape reconstruction puzzle.\n\nTo play, click on File > Generate.  Then use\nthe left mouse "
        "button to drag-and-drop the\npieces into their correct positions.  The puzzle\nis complete when you "
        "decide it is.");
}

TEST_F(FrameTest, AboutBox)
{
    QString title, version;
    auto watch = HandleNextModal([&](QWidget* w) {
        title = w->windowTitle();
        if (auto* label = w->findChild<QLabel*>("version"))
            version = label->text();
    });
    frame->Command("actionAbout")->trigger();
    EXPECT_EQ(title, "About Mendora");
    EXPECT_EQ(version, "Mendora 1.02");
}

TEST(MoreGamesDialog, ButtonsOpenTheHomePageAndStayOpen)
{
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

} // namespace
