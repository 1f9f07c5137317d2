/*
 * Draws the puzzle on a fixed-size canvas scaled to the viewport and lets the player drag its
 * pieces home. A puzzle comes from GeneratePuzzleWithSeed or RestoreProgress; both fill the mesh
 * and end in StartPuzzle, which rebuilds the cached paths and sets the clock. Three coordinate
 * systems meet here: model units with y upwards, canvas pixels, and viewport pixels, reached
 * through m_scale and m_origin. A drag is painted from two prepared pictures, and the mesh offset
 * changes only on release. The mesh's order runs front to back, so hit tests walk it forwards and
 * drawing walks it backwards.
 */
#include "QuorvaneView.h"

#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <chrono>
#include <cmath>
#include <string>

#include "PuzzleGenerator.h"
#include "SeedLayout.h"

using mendora::CMeshEdge;
using mendora::CMeshTriangle;
using mendora::CPuzzleMesh;
using mendora::CPuzzlePiece;
using mendora::CShapeLibrary;
using mendora::SPoint;

namespace {

// Piece shades by owner value: eight reds from dark to full, then lighter ones.
constexpr QRgb kPalette[16] = {
    qRgb(128, 0, 0),     qRgb(144, 0, 0),     qRgb(160, 0, 0),     qRgb(176, 0, 0),
    qRgb(192, 0, 0),     qRgb(208, 0, 0),     qRgb(224, 0, 0),     qRgb(240, 0, 0),
    qRgb(255, 0, 0),     qRgb(255, 80, 80),   qRgb(255, 113, 113), qRgb(255, 138, 138),
    qRgb(255, 160, 160), qRgb(255, 178, 178), qRgb(255, 195, 195), qRgb(255, 211, 211),
};

const QRectF kCanvasRect(0, 0, CQuorvaneView::kCanvasWidth, CQuorvaneView::kCanvasHeight);

const QColor kSurround(61, 66, 75);
const QColor kCanvasTop(250, 246, 238);
const QColor kCanvasBottom(234, 225, 209);
const QColor kOutlineFill(120, 90, 60, 30);
const QColor kOutlineLine(120, 90, 60, 120);
const QColor kWholeLine(214, 162, 44);
const QColor kShadow(40, 20, 10, 60);

// Gives a model point's canvas pixel with the piece at home; DrawPiece adds the offset by moving
// the painter. Model y grows upwards, so it is subtracted. The casts drop the fraction towards
// zero: 10.7 becomes 10 and -10.7 becomes -10.
QPointF CanvasPoint(SPoint p)
{
    return QPointF(static_cast<int>(p.x) + CQuorvaneView::kOriginX, CQuorvaneView::kOriginY - static_cast<int>(p.y));
}

// The piece's corners are whole canvas pixels; a hairline-free fill needs
// antialiasing on.
void PreparePainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
}

// Keeps the low 32 bits of the microsecond clock, so the seed may be negative and the values come
// round again after about 71.6 minutes (4294967296 microseconds).
int32_t ClockSeed()
{
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(us)));
}

} // namespace

// A random source passed in is kept by pointer, so it must outlive the view.
CQuorvaneView::CQuorvaneView(QWidget* parent, mendora::IRandomSource* random)
    : QAbstractScrollArea(parent), m_random(random ? random : &m_libcRandom), m_mesh(std::make_unique<CPuzzleMesh>())
{
    viewport()->setAutoFillBackground(false);
    // Qt does not clear the viewport before painting, so a full paint must cover every pixel;
    // DrawBackground does this by filling the surround first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::NoFrame);
    // The canvas is scaled to the view, never scrolled.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumSize(qCeil(kCanvasWidth * kMinimumScale), qCeil(kCanvasHeight * kMinimumScale));
    // Without tracking, move events come only while a button is down, and the open hand would not
    // appear over a piece.
    viewport()->setMouseTracking(true);
    // A choice exists from the start, so GeneratePuzzle needs no earlier call to ChoosePuzzle.
    mendora::WithSeedCount(m_shapes.Slot(m_shapeSlot), m_pieceChoice, m_chosenShape);
    m_puzzleShape = m_chosenShape;
    Layout();
}

CQuorvaneView::~CQuorvaneView() = default;

void CQuorvaneView::OnInitialUpdate()
{
    Layout();
    m_bInitialised = true;
}

void CQuorvaneView::Layout()
{
    const QSize size = viewport()->size();
    // The smaller ratio wins, so the whole canvas fits: with a width ratio of 0.5 and a height
    // ratio of 0.8 the scale is 0.5, and the spare height is split above and below.
    double scale = qMin(size.width() / double(kCanvasWidth), size.height() / double(kCanvasHeight));
    // A viewport without width or height gives 0. The scale must stay positive, because Drop
    // divides by it.
    if (!(scale > 0))
        scale = 1.0;
    m_scale = scale;
    m_origin = QPointF(std::floor((size.width() - kCanvasWidth * scale) / 2),
                       std::floor((size.height() - kCanvasHeight * scale) / 2));
}

QColor CQuorvaneView::PieceColour(int owner)
{
    // The mask keeps the index within the 16 shades. DrawPiece passes the piece number plus one,
    // so piece 0 takes entry 1 and piece 15 wraps round to entry 0.
    return QColor(kPalette[owner & 15]);
}

// CanvasPoint with the piece's offset added; a positive dy moves the piece down. With dx 5 and dy
// 3, the model point (10.7, 4.2) lands at kOriginX + 15, kOriginY - 1.
QPoint CQuorvaneView::ToCanvas(SPoint p, const CPuzzlePiece& piece)
{
    return QPoint(static_cast<int>(p.x) + piece.dx + kOriginX, piece.dy - static_cast<int>(p.y) + kOriginY);
}

// --- the puzzle ---------------------------------------------------------------

bool CQuorvaneView::ChoosePuzzle(int slot, int pieces)
{
    // The shape is built in a local first, so a refused slot or piece count leaves the earlier
    // choice whole. The puzzle on the table does not change; the choice takes effect at the next
    // generation.
    mendora::CShapeTemplate shape;
    if (slot < 0 || slot >= CShapeLibrary::kSlotCount || !CShapeLibrary::NameOfSlot(slot) ||
        !mendora::WithSeedCount(m_shapes.Slot(slot), pieces, shape))
        return false;
    m_shapeSlot = slot;
    m_pieceChoice = pieces;
    m_chosenShape = shape;
    return true;
}

void CQuorvaneView::GeneratePuzzle()
{
    int32_t seed = ClockSeed();
    // Two calls that read the same clock value would otherwise use the same seed twice. The
    // addition is unsigned, so 2147483647 steps to -2147483648 without signed overflow.
    if (m_bSeeded && seed == m_nSeed)
        seed = static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u);
    GeneratePuzzleWithSeed(seed);
}

void CQuorvaneView::GeneratePuzzleWithSeed(int32_t seed)
{
    // A drag in progress belongs to the old puzzle: its pictures and its piece
    // mean nothing in the new one.
    m_bDragging = false;
    m_nDragPiece = -1;
    m_nSeed = seed;
    m_bSeeded = true;
    // The puzzle keeps its own copy of the choice, so a later ChoosePuzzle alters neither the
    // outline on the table nor the shape name that Progress reports.
    m_puzzleShape = m_chosenShape;
    m_puzzleSlot = m_shapeSlot;
    std::string cause;
    // A failed build does not end the method: the mesh is used as it stands, and the message waits
    // until the rest of the state matches it.
    const bool ok = mendora::BuildPuzzle(*m_mesh, m_puzzleShape, seed, *m_random, cause);
    // The scatter may leave a piece partly off the canvas; it moves on.
    mendora::KeepPiecesOnCanvas(*m_mesh, Canvas());
    m_nMoves = 0;
    m_elapsedBefore = 0;
    StartPuzzle();
    // The box runs its own event loop, so the view may be painted while it is open. The paths, the
    // move count and m_bSolved must therefore be set before this point.
    if (!ok) {
        m_strMessage = QString::fromStdString(cause);
        m_strMessage = QString::fromStdString(mendora::FailureMessage(cause, seed));
        // Each line break of the message is a line feed and a carriage return; the
        // box shows them as plain line breaks.
        QString shown = m_strMessage;
        shown.remove(QLatin1Char('\r'));
        QMessageBox box(QMessageBox::Critical, tr("Error"), shown, QMessageBox::Ok, this);
        box.setObjectName("failureBox");
        box.exec();
        m_clock.start(); // the time starts with the puzzle in view
    }
    viewport()->repaint();
    // The new puzzle may put a piece under a resting pointer, and no move event would come to
    // change the cursor.
    if (viewport()->underMouse())
        UpdateCursor(viewport()->mapFromGlobal(QCursor::pos()));
    emit progressChanged();
}

// The last step of both ways to a puzzle. The mesh, its offsets and m_puzzleShape must be final by
// now, because the cached paths and the solved state are taken from them. If the pieces are
// already home, the clock stays invalid and ElapsedMs remains at m_elapsedBefore; puzzleSolved is
// not emitted from here.
void CQuorvaneView::StartPuzzle()
{
    mendora::SinkHomePieces(*m_mesh);
    BuildPieceShapes();
    m_finishText.clear();
    m_bSolved = mendora::AllPiecesHome(*m_mesh);
    if (m_bSolved)
        m_clock.invalidate();
    else
        m_clock.start();
}

mendora::SPuzzleProgress CQuorvaneView::Progress() const
{
    mendora::SPuzzleProgress p;
    // The name belongs to the puzzle on the table, not to the current menu choice.
    const char* name = CShapeLibrary::NameOfSlot(m_puzzleSlot);
    p.shape = name ? name : "";
    p.pieces = m_mesh->PieceCount();
    p.seed = m_nSeed;
    // Time and moves are held within the limits of a record, however long the game lasts.
    p.elapsedMs = qBound<qint64>(0, ElapsedMs(), qint64{mendora::kMaxRecordedMs});
    p.moves = qBound(0, m_nMoves, mendora::kMaxRecordedMoves);
    for (int i = 0; i < p.pieces; ++i) {
        const CPuzzlePiece& pc = m_mesh->Piece(i);
        // The triangle count does not place the piece: RestoreProgress compares it with the
        // rebuilt piece to see whether the seed still gives the same cut. The piece list is
        // indexed by piece number, the order list by place from the front.
        p.piece[i] = {pc.dx, pc.dy, pc.triangleCount};
        p.order[i] = m_mesh->PieceAt(i);
    }
    return p;
}

// Cuts the puzzle again from its saved shape, piece count and seed, then lays the saved offsets
// and order over it. All checks run on a separate mesh, so a false result leaves the puzzle on the
// table, its clock and the current choice as they were.
bool CQuorvaneView::RestoreProgress(const mendora::SPuzzleProgress& progress)
{
    const int slot = CShapeLibrary::SlotOfName(progress.shape);
    mendora::CShapeTemplate shape;
    if (slot < 0 || !mendora::WithSeedCount(m_shapes.Slot(slot), progress.pieces, shape))
        return false;
    auto mesh = std::make_unique<CPuzzleMesh>();
    std::string cause;
    // The return value is not looked at; the piece count and the triangle counts below decide
    // whether the cut matches the record.
    mendora::BuildPuzzle(*mesh, shape, progress.seed, *m_random, cause);
    if (mesh->PieceCount() != progress.pieces)
        return false;
    for (int i = 0; i < progress.pieces; ++i) {
        if (mesh->Piece(i).triangleCount != progress.piece[i].triangles)
            return false;
        mesh->SetOffset(i, progress.piece[i].dx, progress.piece[i].dy);
    }
    if (!mesh->SetOrder(progress.order, progress.pieces))
        return false;
    // Saved offsets may lie off the canvas, so they get the same treatment as a fresh scatter.
    mendora::KeepPiecesOnCanvas(*mesh, Canvas());

    // Nothing from here on can refuse the record, so the members change together. A drag ends
    // first, because its piece number refers to the old mesh.
    m_bDragging = false;
    m_nDragPiece = -1;
    m_mesh = std::move(mesh);
    // The choice follows the restored puzzle, so the next Generate cuts the same shape with the
    // same number of pieces.
    m_puzzleShape = m_chosenShape = shape;
    m_puzzleSlot = m_shapeSlot = slot;
    m_pieceChoice = progress.pieces;
    m_nSeed = progress.seed;
    m_bSeeded = true;
    m_nMoves = progress.moves;
    m_elapsedBefore = progress.elapsedMs;
    StartPuzzle();
    viewport()->update();
    emit progressChanged();
    return true;
}

qint64 CQuorvaneView::ElapsedMs() const
{
    // The clock covers only the present stretch; earlier time is in m_elapsedBefore. A puzzle
    // restored with 90000 ms reads 95000 after five more seconds. Once solved, the clock is
    // invalid and m_elapsedBefore holds the total.
    return m_elapsedBefore + (m_clock.isValid() ? m_clock.elapsed() : 0);
}

void CQuorvaneView::SetOutlineShown(bool on)
{
    m_bOutline = on;
    viewport()->update();
}

void CQuorvaneView::SetFinishText(const QStringList& lines)
{
    // The first line becomes the banner's title and the rest its details. StartPuzzle clears the
    // text, so it must be set after the puzzle has started; it shows only while the puzzle is
    // solved.
    m_finishText = lines;
    viewport()->update();
}

// --- drawing ------------------------------------------------------------------

// A piece's area is the union of its triangles (one path, so that no seam
// shows between them); its border is every triangle side that no other
// triangle of the piece shares.
void CQuorvaneView::BuildPieceShapes()
{
    // All slots are cleared, not just those in use, so no path remains from an earlier puzzle with
    // more pieces.
    for (int p = 0; p < mendora::kMaxPieces; ++p) {
        m_pieceArea[p] = QPainterPath();
        // Under the default odd-even rule, a spot covered by two triangles would be left as a
        // hole.
        m_pieceArea[p].setFillRule(Qt::WindingFill);
        m_pieceBorder[p] = QPainterPath();
    }
    for (int p = 0; p < m_mesh->PieceCount(); ++p) {
        const CPuzzlePiece& pc = m_mesh->Piece(p);
        for (int k = 0; k < pc.triangleCount; ++k) {
            const int ti = pc.triangles[k];
            const CMeshTriangle& t = m_mesh->Triangle(ti);
            m_pieceArea[p].addPolygon(
                QPolygonF({CanvasPoint(t.point[0]), CanvasPoint(t.point[1]), CanvasPoint(t.point[2])}));
            m_pieceArea[p].closeSubpath();
            for (int e : t.edges) {
                const CMeshEdge& edge = m_mesh->Edge(e);
                int other = -1;
                // An edge with a single triangle has no neighbour, so other stays -1 and the side
                // is drawn. With two, the one that is not ti is taken: for triangles 4 and 9 and
                // ti 9, other is 4.
                if (edge.triangleCount == 2)
                    other = edge.triangles[0] == ti ? edge.triangles[1] : edge.triangles[0];
                if (other >= 0 && m_mesh->Triangle(other).owner == t.owner)
                    continue;
                m_pieceBorder[p].moveTo(CanvasPoint(SPoint{edge.x1, edge.y1}));
                m_pieceBorder[p].lineTo(CanvasPoint(SPoint{edge.x2, edge.y2}));
            }
        }
    }
    m_outlinePath = QPainterPath();
    const int n = m_puzzleShape.OutlineCount();
    for (int i = 0; i < n; ++i) {
        const QPointF p = CanvasPoint(m_puzzleShape.Outline()[i]);
        if (i == 0)
            m_outlinePath.moveTo(p);
        else
            m_outlinePath.lineTo(p);
    }
    if (n > 0)
        m_outlinePath.closeSubpath();
}

void CQuorvaneView::DrawPiece(QPainter& painter, int piece, ELook look) const
{
    const CPuzzlePiece& pc = m_mesh->Piece(piece);
    if (pc.triangleCount == 0)
        return;
    const QColor fill = PieceColour(piece + 1);
    painter.save();
    // The cached paths hold the piece at home, so a move needs only a new offset and no rebuilt
    // path. The painter must already be in canvas pixels.
    painter.translate(pc.dx, pc.dy);
    // A loose piece lies on the table and casts a small shadow, a lifted one a
    // longer one; a piece at home lies flat in its place.
    if (look == ELook::Loose)
        painter.fillPath(m_pieceArea[piece].translated(2, 3), kShadow);
    if (look == ELook::Lifted)
        painter.fillPath(m_pieceArea[piece].translated(5, 7), kShadow);
    painter.fillPath(m_pieceArea[piece], fill);
    // A finished puzzle leaves out the lines between pieces, so that it reads as one shape.
    if (look != ELook::Whole) {
        QPen edge(fill.darker(175), 1.3);
        edge.setJoinStyle(Qt::RoundJoin);
        edge.setCapStyle(Qt::RoundCap);
        painter.strokePath(m_pieceBorder[piece], edge);
    }
    painter.restore();
}

void CQuorvaneView::DrawOutline(QPainter& painter) const
{
    // The finish line is drawn even when the outline is switched off; m_bOutline governs only the
    // dashed guide of an unfinished puzzle.
    if (m_bSolved) {
        painter.strokePath(m_outlinePath, QPen(kWholeLine, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        return;
    }
    if (!m_bOutline)
        return;
    painter.fillPath(m_outlinePath, kOutlineFill);
    painter.strokePath(m_outlinePath, QPen(kOutlineLine, 1.5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
}

// The outline and the pieces, back to front, without the piece skipPiece (-1:
// with every piece), on a painter in canvas pixels.
void CQuorvaneView::DrawPuzzle(QPainter& painter, int skipPiece) const
{
    PreparePainter(painter);
    painter.setClipRect(kCanvasRect);
    // The guide lies under the pieces, while the finish line is drawn after them so that they do
    // not cover it.
    if (!m_bSolved)
        DrawOutline(painter);
    // Place 0 is the front, so counting down paints the front piece last.
    for (int place = m_mesh->PieceCount() - 1; place >= 0; --place) {
        const int piece = m_mesh->PieceAt(place);
        if (piece == skipPiece)
            continue;
        const ELook look = m_bSolved                               ? ELook::Whole
                           : mendora::IsHome(m_mesh->Piece(piece)) ? ELook::Home
                                                                   : ELook::Loose;
        DrawPiece(painter, piece, look);
    }
    if (m_bSolved)
        DrawOutline(painter);
}

void CQuorvaneView::OnDraw(QPainter& painter) const
{
    // DrawPuzzle sets a clip, a render hint and a pen, which the caller's painter must not keep.
    // Background, hint and banner are not drawn here.
    painter.save();
    DrawPuzzle(painter, -1);
    painter.restore();
}

void CQuorvaneView::DrawBackground(QPainter& painter, QSize size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), kSurround);
    const QRectF canvas(m_origin, QSizeF(kCanvasWidth * m_scale, kCanvasHeight * m_scale));
    QLinearGradient ground(canvas.topLeft(), canvas.bottomLeft());
    ground.setColorAt(0, kCanvasTop);
    ground.setColorAt(1, kCanvasBottom);
    painter.fillRect(canvas, ground);
}

void CQuorvaneView::DrawHint(QPainter& painter) const
{
    QFont font = painter.font();
    font.setPixelSize(24);
    painter.setFont(font);
    painter.setPen(QColor(140, 118, 96));
    painter.drawText(kCanvasRect, Qt::AlignCenter, tr("Choose Generate to cut a new puzzle."));
}

// The banner lies across the foot of the canvas, under the shape. It is laid
// out in viewport pixels, so that its text stays readable however small the
// canvas is shown.
void CQuorvaneView::DrawBanner(QPainter& painter) const
{
    if (m_finishText.isEmpty())
        return;
    // The banner shrinks with the canvas only down to 0.7, where the title is still 15 pixels high
    // (22 * 0.7 = 15.4, rounded).
    const qreal k = qMax(m_scale, 0.7);
    QFont title = painter.font();
    title.setPixelSize(qRound(22 * k));
    title.setBold(true);
    QFont detail = painter.font();
    detail.setPixelSize(qRound(15 * k));
    const int lineCount = static_cast<int>(m_finishText.size());
    const qreal height = (36 + 19 * (lineCount - 1)) * k;
    const QPointF foot = CanvasToDevice(QPointF(kCanvasWidth / 2.0, kCanvasHeight - 8));
    // The width is 560 units, or less where the shown canvas is narrower, so that 12 viewport
    // pixels of it stay free.
    const qreal width = qMin(560 * k, kCanvasWidth * m_scale - 12);
    const QRectF box(foot.x() - width / 2, foot.y() - height, width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(176, 132, 52), 1.5));
    painter.setBrush(QColor(255, 252, 243, 240));
    painter.drawRoundedRect(box, 10 * k, 10 * k);
    painter.setPen(QColor(128, 18, 18));
    painter.setFont(title);
    painter.drawText(QRectF(box.left(), box.top() + 4 * k, width, 28 * k), Qt::AlignCenter, m_finishText.front());
    painter.setPen(QColor(72, 60, 50));
    painter.setFont(detail);
    for (int i = 1; i < lineCount; ++i)
        painter.drawText(QRectF(box.left(), box.top() + (30 + 19 * (i - 1)) * k, width, 19 * k), Qt::AlignCenter,
                         m_finishText[i]);
    painter.restore();
}

// The whole view without the piece skipPiece, on a painter in viewport pixels.
void CQuorvaneView::PaintScene(QPainter& painter, int skipPiece) const
{
    DrawBackground(painter, viewport()->size());
    // The puzzle and the hint are drawn in canvas pixels, the background and the banner in
    // viewport pixels, so the transform is undone before the banner.
    painter.save();
    painter.translate(m_origin);
    painter.scale(m_scale, m_scale);
    DrawPuzzle(painter, skipPiece);
    if (!HasPuzzle())
        DrawHint(painter);
    painter.restore();
    if (m_bSolved)
        DrawBanner(painter);
}

QImage CQuorvaneView::Render() const
{
    // The image is sized in device pixels but painted in viewport coordinates: an 800 by 600
    // viewport at ratio 2 gives 1600 by 1200. A piece being dragged appears at its stored offset.
    const qreal ratio = viewport()->devicePixelRatioF();
    QImage image(viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    PaintScene(painter, -1);
    return image;
}

void CQuorvaneView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (m_bDragging) {
        // During a drag nothing is drawn from the mesh; two pictures are copied, with the lifted
        // piece shifted by the distance moved. The clip comes after the background, which also
        // covers the surround, and keeps the piece's shadow on the canvas.
        painter.drawImage(QPoint(0, 0), m_backgroundImage);
        painter.setClipRect(QRectF(m_origin, QSizeF(kCanvasWidth * m_scale, kCanvasHeight * m_scale)));
        painter.drawImage(m_ptDragMoved, m_pieceImage);
        return;
    }
    PaintScene(painter, -1);
}

// --- the mouse ------------------------------------------------------------------

int CQuorvaneView::HitTest(QPoint canvas) const
{
    // The walk starts at the front, so where pieces overlap the one on top is returned.
    for (int place = 0; place < m_mesh->PieceCount(); ++place) {
        const int piece = m_mesh->PieceAt(place);
        const CPuzzlePiece& pc = m_mesh->Piece(piece);
        // Reverses ToCanvas, so the triangles can be tested where they were cut. With dx 5 and dy
        // 3, the canvas point kOriginX + 15, kOriginY - 1 becomes the model point (10, 4).
        const SPoint model{static_cast<double>(canvas.x() - kOriginX - pc.dx),
                           static_cast<double>(pc.dy - canvas.y() + kOriginY)};
        for (int k = 0; k < pc.triangleCount; ++k) {
            const CMeshTriangle& t = m_mesh->Triangle(pc.triangles[k]);
            if (mendora::PointInTriangle(t.point[0], t.point[1], t.point[2], model))
                return piece;
        }
    }
    return -1;
}

int CQuorvaneView::PieceAtDevice(QPoint device) const
{
    const QPointF c = DeviceToCanvas(QPointF(device));
    // Rounding down matters at the left and top edges: -0.3 becomes -1 and is refused, where a
    // cast would give 0 and count as on the canvas.
    const QPoint canvas(qFloor(c.x()), qFloor(c.y()));
    if (!kCanvasRect.toRect().contains(canvas))
        return -1;
    return HitTest(canvas);
}

void CQuorvaneView::PrepareDragImages()
{
    const qreal ratio = viewport()->devicePixelRatioF();
    const QSize pixels = viewport()->size() * ratio;
    // Both pictures are kept from one drag to the next and made anew only when the viewport's size
    // or pixel ratio has changed.
    for (QImage* image : {&m_backgroundImage, &m_pieceImage}) {
        if (image->size() != pixels || image->devicePixelRatio() != ratio) {
            *image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            image->setDevicePixelRatio(ratio);
        }
    }
    {
        QPainter p(&m_backgroundImage);
        PaintScene(p, m_nDragPiece);
    }
    // The reused picture still holds the last dragged piece. The background picture needs no
    // clearing, because PaintScene fills it completely.
    m_pieceImage.fill(Qt::transparent);
    QPainter p(&m_pieceImage);
    p.translate(m_origin);
    p.scale(m_scale, m_scale);
    PreparePainter(p);
    DrawPiece(p, m_nDragPiece, ELook::Lifted);
}

// The drag in viewport pixels, held so that the piece stays on the canvas.
QPoint CQuorvaneView::ClampDrag(QPoint moved) const
{
    const CPuzzlePiece& pc = m_mesh->Piece(m_nDragPiece);
    // The limits are rounded inwards, so the drawn piece does not pass the allowed range. At scale
    // 0.5 with pc.dx 10 and a range of -20 to 51, the drag may run from -15 to 20.
    const int minX = qCeil((m_dragRange.minDx - pc.dx) * m_scale), maxX = qFloor((m_dragRange.maxDx - pc.dx) * m_scale);
    const int minY = qCeil((m_dragRange.minDy - pc.dy) * m_scale), maxY = qFloor((m_dragRange.maxDy - pc.dy) * m_scale);
    // Rounding inwards can push the lower limit above the upper one when the range is very narrow;
    // qMax keeps the bounds in the order qBound needs.
    return QPoint(qBound(minX, moved.x(), qMax(minX, maxX)), qBound(minY, moved.y(), qMax(minY, maxY)));
}

// Where the dragged piece and its shadow are drawn, in viewport pixels.
QRect CQuorvaneView::DragRect(QPoint moved) const
{
    const CPuzzlePiece& pc = m_mesh->Piece(m_nDragPiece);
    // The margins cover what is painted outside the piece's area: the border line on all sides,
    // and at the right and bottom the lifted shadow, shifted by 5 and 7, with 4 to spare.
    const QRectF area = m_pieceArea[m_nDragPiece].boundingRect().translated(pc.dx, pc.dy).adjusted(-2, -2, 9, 11);
    const QRectF device(CanvasToDevice(area.topLeft()), CanvasToDevice(area.bottomRight()));
    return device.toAlignedRect().translated(moved);
}

void CQuorvaneView::mousePressEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint device = event->position().toPoint();
    // A finished puzzle stays as it is.
    const int hit = m_bSolved ? -1 : PieceAtDevice(device);
    if (hit < 0) {
        m_nDragPiece = -1;
        return;
    }
    m_nDragPiece = hit;
    m_bDragging = true;
    // The piece comes to the front on the press itself, even if it is not moved afterwards; this
    // does not count as a move.
    m_mesh->BringToFront(hit);
    m_ptDragStart = device;
    m_ptDragMoved = QPoint(0, 0);
    // The range is worked out once for each drag. ClampDrag and Drop share it, so the shown
    // position and the stored one obey the same limits.
    m_dragRange = mendora::OffsetsOnCanvas(mendora::PieceHomeBox(*m_mesh, hit, Canvas()), Canvas());
    // The pictures depend on m_nDragPiece, which must be set by now: one leaves that piece out,
    // the other holds nothing else.
    PrepareDragImages();
    viewport()->setCursor(Qt::ClosedHandCursor);
    viewport()->update();
}

// An open hand over a piece that a press would pick up, the arrow elsewhere.
void CQuorvaneView::UpdateCursor(QPoint device)
{
    const bool over = !m_bSolved && PieceAtDevice(device) >= 0;
    viewport()->setCursor(over ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void CQuorvaneView::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseMoveEvent(event);
    if (!m_bDragging) {
        UpdateCursor(event->position().toPoint());
        return;
    }
    const QPoint moved = ClampDrag(event->position().toPoint() - m_ptDragStart);
    if (moved == m_ptDragMoved)
        return;
    // The old place must be repainted along with the new one, or the piece would leave a trail.
    const QRect dirty = DragRect(m_ptDragMoved) | DragRect(moved);
    m_ptDragMoved = moved;
    viewport()->update(dirty);
}

// The piece lands where it was dropped (moved: viewport pixels), kept on the
// canvas; near home it snaps there. Only a change of place counts as a move.
void CQuorvaneView::Drop(QPoint moved)
{
    const CPuzzlePiece& pc = m_mesh->Piece(m_nDragPiece);
    if (moved == QPoint(0, 0))
        return;
    // The old offset is copied before SetOffset changes the piece, because the move count compares
    // against it.
    const int oldDx = pc.dx, oldDy = pc.dy;
    // Viewport pixels become canvas pixels: at scale 0.5, a drag of 15 to the right adds 30 to dx.
    int dx = oldDx + qRound(moved.x() / m_scale), dy = oldDy + qRound(moved.y() / m_scale);
    // The distance comes straight from the pointer and has not been through ClampDrag, so the
    // limits are applied here, before the snap test.
    mendora::ClampOffset(m_dragRange, dx, dy);
    const bool snapped = m_bSnapping && mendora::WithinSnapDistance(dx, dy, kSnapDistance);
    // Home is offset (0, 0) for every piece, because the mesh holds the pieces where they were
    // cut.
    if (snapped)
        dx = dy = 0;
    m_mesh->SetOffset(m_nDragPiece, dx, dy);
    if (dx != oldDx || dy != oldDy)
        ++m_nMoves;
    // The signal goes out once the offset is stored, but before mouseReleaseEvent has checked
    // whether the puzzle is finished.
    if (snapped)
        emit pieceSnapped(m_nDragPiece);
}

void CQuorvaneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bDragging) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Cleared before the repaint below, so that paintEvent draws the real scene and not the drag's
    // pictures.
    m_bDragging = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
    // The pointer stays grabbed while the button is down, so the release may come
    // from outside the view; the piece then stays where it was.
    const QPoint released = event->position().toPoint();
    if (m_nDragPiece >= 0 && viewport()->rect().contains(released))
        Drop(released - m_ptDragStart);
    mendora::SinkHomePieces(*m_mesh);
    if (mendora::AllPiecesHome(*m_mesh)) {
        // The total is taken while the clock still runs; invalidating it first would lose the
        // present stretch.
        m_elapsedBefore = ElapsedMs();
        m_clock.invalidate();
        m_bSolved = true;
    }
    viewport()->repaint();
    UpdateCursor(released);
    // The signals come last, when the mesh, the clock and m_bSolved agree, and progressChanged
    // comes before puzzleSolved. A finished puzzle cannot be picked up, so another release does
    // not report it again.
    emit progressChanged();
    if (m_bSolved)
        emit puzzleSolved();
}

void CQuorvaneView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The drag's pictures were made for the old size: the piece is put down
    // where it was picked up.
    if (m_bDragging) {
        // The mesh offset is untouched during a drag, so clearing the flag is enough to put the
        // piece back. The later release of the button then finds no drag and drops nothing.
        m_bDragging = false;
        mendora::SinkHomePieces(*m_mesh);
    }
    Layout();
}
