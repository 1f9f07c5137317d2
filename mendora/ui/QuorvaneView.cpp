#include "QuorvaneView.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>
#include <ctime>
#include <string>

#include "PuzzleGenerator.h"

using mendora::CMeshTriangle;
using mendora::CPuzzleMesh;
using mendora::CPuzzlePiece;
using mendora::SPoint;

namespace {

// Piece shades by owner value: eight reds from dark to full, then lighter ones.
constexpr QRgb kPalette[16] = {
    qRgb(128, 0, 0),   qRgb(144, 0, 0),     qRgb(160, 0, 0),     qRgb(176, 0, 0),
    qRgb(192, 0, 0),   qRgb(208, 0, 0),     qRgb(224, 0, 0),     qRgb(240, 0, 0),
    qRgb(255, 0, 0),   qRgb(255, 80, 80),   qRgb(255, 113, 113), qRgb(255, 138, 138),
    qRgb(255, 160, 160), qRgb(255, 178, 178), qRgb(255, 195, 195), qRgb(255, 211, 211),
};

const QRect kDrawRect(0, 0, CQuorvaneView::kDrawWidth, CQuorvaneView::kDrawHeight);

void PreparePainter(QPainter& p) {
  p.setClipRect(kDrawRect);
  p.setPen(Qt::NoPen);
  p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

CQuorvaneView::CQuorvaneView(QWidget* parent, mendora::IRandomSource* random)
    : QAbstractScrollArea(parent), m_random(random ? random : &m_libcRandom), m_mesh(std::make_unique<CPuzzleMesh>()) {
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFrameShape(QFrame::NoFrame);
  viewport()->setMouseTracking(true);
  // A click in the scroll bar's trough moves one page step, while the thumb
  // keeps the size of the visible part.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
    connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
      if (action == QAbstractSlider::SliderPageStepAdd) bar->setSliderPosition(bar->value() + kPageStep);
      if (action == QAbstractSlider::SliderPageStepSub) bar->setSliderPosition(bar->value() - kPageStep);
    });
  }
}

CQuorvaneView::~CQuorvaneView() = default;

void CQuorvaneView::OnInitialUpdate() {
  UpdateScrollBars();
  if (m_bInitialised) return;
  m_bInitialised = true;
  CreateDragImages();
}

// The pictures have as many pixels as the screen shows for the canvas, so a
// dragged piece looks exactly like a painted one on scaled displays too.
void CQuorvaneView::CreateDragImages() {
  const qreal ratio = viewport()->devicePixelRatioF();
  for (QImage* image : {&m_backgroundImage, &m_pieceImage, &m_pieceMask, &m_frameImage}) {
    *image = QImage(qCeil(kCanvasWidth * ratio), qCeil(kCanvasHeight * ratio), QImage::Format_RGB32);
    image->setDevicePixelRatio(ratio);
  }
}

void CQuorvaneView::UpdateScrollBars() {
  // When the whole canvas fits once the bars are gone, no bar is needed.
  const QSize room = maximumViewportSize();
  const bool fits = room.width() >= kCanvasWidth && room.height() >= kCanvasHeight;
  const QSize view = fits ? room : viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setRange(0, qMax(0, kCanvasWidth - view.width()));
  v->setRange(0, qMax(0, kCanvasHeight - view.height()));
  h->setPageStep(qMax(kPageStep, view.width()));
  v->setPageStep(qMax(kPageStep, view.height()));
  h->setSingleStep(kLineStep);
  v->setSingleStep(kLineStep);
}

QPoint CQuorvaneView::ScrollOffset() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QColor CQuorvaneView::PieceColour(int owner) { return QColor(kPalette[owner & 15]); }

QPoint CQuorvaneView::ToCanvas(SPoint p, const CPuzzlePiece& piece) {
  return QPoint(static_cast<int>(p.x) + piece.dx + kOriginX, piece.dy - static_cast<int>(p.y) + kOriginY);
}

void CQuorvaneView::DrawPiece(QPainter& painter, int piece, const QColor* solid) const {
  const CPuzzlePiece& pc = m_mesh->Piece(piece);
  for (int k = 0; k < pc.triangleCount; ++k) {
    const CMeshTriangle& t = m_mesh->Triangle(pc.triangles[k]);
    painter.setBrush(solid ? *solid : PieceColour(t.owner));
    const QPoint corners[3] = {ToCanvas(t.point[0], pc), ToCanvas(t.point[1], pc), ToCanvas(t.point[2], pc)};
    painter.drawPolygon(corners, 3, Qt::WindingFill);
  }
}

void CQuorvaneView::OnDraw(QPainter& painter) const {
  painter.save();
  PreparePainter(painter);
  for (int place = m_mesh->PieceCount() - 1; place >= 0; --place) DrawPiece(painter, m_mesh->PieceAt(place), nullptr);
  painter.restore();
}

void CQuorvaneView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  const QPoint offset = ScrollOffset();
  if (m_bDragging && m_bFrameReady) {
    painter.setClipRect(kDrawRect.translated(-offset));
    painter.drawImage(-offset, m_frameImage);
    return;
  }
  painter.translate(-offset);
  OnDraw(painter);
}

int CQuorvaneView::HitTest(QPoint canvas) const {
  for (int place = 0; place < m_mesh->PieceCount(); ++place) {
    const int piece = m_mesh->PieceAt(place);
    const CPuzzlePiece& pc = m_mesh->Piece(piece);
    const SPoint model{static_cast<double>(canvas.x() - kOriginX - pc.dx),
                       static_cast<double>(pc.dy - canvas.y() + kOriginY)};
    for (int k = 0; k < pc.triangleCount; ++k) {
      const CMeshTriangle& t = m_mesh->Triangle(pc.triangles[k]);
      if (mendora::PointInTriangle(t.point[0], t.point[1], t.point[2], model)) return piece;
    }
  }
  return -1;
}

void CQuorvaneView::PrepareDragImages() {
  OnInitialUpdate();
  if (m_pieceImage.devicePixelRatio() != viewport()->devicePixelRatioF()) CreateDragImages();
  const QColor black(Qt::black);
  {
    m_pieceMask.fill(Qt::white);
    QPainter p(&m_pieceMask);
    PreparePainter(p);
    DrawPiece(p, m_nDragPiece, &black);
  }
  {
    m_pieceImage.fill(Qt::black);
    QPainter p(&m_pieceImage);
    PreparePainter(p);
    DrawPiece(p, m_nDragPiece, nullptr);
  }
  {
    m_backgroundImage.fill(Qt::white);
    QPainter p(&m_backgroundImage);
    PreparePainter(p);
    for (int place = m_mesh->PieceCount() - 1; place >= 1; --place)
      if (m_mesh->PieceAt(place) != m_nDragPiece) DrawPiece(p, m_mesh->PieceAt(place), nullptr);
  }
}

// The frame is the other pieces with the dragged piece moved by moved pixels:
// the mask clears its shape, the image fills it in.
void CQuorvaneView::ComposeFrame(QPoint moved) {
  QPainter p(&m_frameImage);
  p.setClipRect(kDrawRect);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(0, 0), m_backgroundImage);
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawImage(moved, m_pieceMask);
  p.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  p.drawImage(moved, m_pieceImage);
}

void CQuorvaneView::mousePressEvent(QMouseEvent* event) {
  QAbstractScrollArea::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QPoint device = event->position().toPoint();
  const int hit = HitTest(device + ScrollOffset());
  if (hit < 0) {
    m_nDragPiece = -1;
    return;
  }
  m_nDragPiece = hit;
  m_bDragging = true;
  m_mesh->BringToFront(hit);
  m_ptDragStart = device;
  m_bFrameReady = false;
  PrepareDragImages();
  viewport()->setCursor(Qt::ClosedHandCursor);
}

// An open hand over a piece that a press would pick up, the arrow elsewhere.
void CQuorvaneView::UpdateCursor(QPoint device) {
  const bool over = HitTest(device + ScrollOffset()) >= 0;
  viewport()->setCursor(over ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void CQuorvaneView::mouseMoveEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseMoveEvent(event);
  if (!m_bDragging) {
    UpdateCursor(event->position().toPoint());
    return;
  }
  ComposeFrame(event->position().toPoint() - m_ptDragStart);
  m_bFrameReady = true;
  viewport()->update();
}

void CQuorvaneView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_bDragging) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    return;
  }
  m_bDragging = false;
  m_bFrameReady = false;
  QAbstractScrollArea::mouseReleaseEvent(event);
  // The pointer stays grabbed while the button is down, so the release may come
  // from outside the view. A piece dropped there could land where no press can
  // reach it again; it stays where it was instead.
  const QPoint released = event->position().toPoint();
  if (m_nDragPiece >= 0 && viewport()->rect().contains(released)) {
    const QPoint moved = released - m_ptDragStart;
    m_mesh->MovePiece(m_nDragPiece, moved.x(), moved.y());
  }
  viewport()->repaint();
  UpdateCursor(event->position().toPoint());
}

void CQuorvaneView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void CQuorvaneView::scrollContentsBy(int, int) { viewport()->update(); }

void CQuorvaneView::GeneratePuzzle() { GeneratePuzzleWithSeed(static_cast<int32_t>(std::time(nullptr))); }

void CQuorvaneView::GeneratePuzzleWithSeed(int32_t seed) {
  // A drag in progress belongs to the old puzzle: its pictures and its piece
  // mean nothing in the new one.
  m_bDragging = false;
  m_bFrameReady = false;
  m_nDragPiece = -1;
  m_nSeed = seed;
  std::string cause;
  if (!mendora::BuildPuzzle(*m_mesh, m_shapes, seed, *m_random, cause)) {
    m_strMessage = QString::fromStdString(cause);
    m_strMessage = QString::fromStdString(mendora::FailureMessage(cause, seed));
    // Each line break of the message is a line feed and a carriage return; the
    // box shows them as plain line breaks.
    QString shown = m_strMessage;
    shown.remove(QLatin1Char('\r'));
    QMessageBox box(QMessageBox::Critical, tr("Error"), shown, QMessageBox::Ok, this);
    box.setObjectName("failureBox");
    box.exec();
  }
  viewport()->repaint();
  if (viewport()->underMouse()) UpdateCursor(viewport()->mapFromGlobal(QCursor::pos()));
}
