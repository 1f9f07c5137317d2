#pragma once
// The scrolling puzzle view: owns the shape library and the puzzle, paints the
// pieces and lets the player drag them with the left mouse button.
//
// Canvas: 960 x 800 pixels, y down. Model point (x, y) of a piece with offset
// (dx, dy) is drawn at (T(x) + dx + 460, dy - T(y) + 350), T truncating toward
// zero; everything is drawn and copied inside the 910 x 700 rectangle at the
// canvas origin. A drag paints the scene once into three pictures (the other
// pieces, the dragged piece and its mask) and then only composes them.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>

#include "PuzzleMesh.h"
#include "RandomSource.h"
#include "ShapeLibrary.h"

class QPainter;

class CQuorvaneView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kCanvasWidth = 960;
  static constexpr int kCanvasHeight = 800;
  static constexpr int kDrawWidth = 910;
  static constexpr int kDrawHeight = 700;
  static constexpr int kOriginX = 460;
  static constexpr int kOriginY = 350;
  static constexpr int kPageStep = 20;
  static constexpr int kLineStep = 10;

  // The random source defaults to the C library's generator; a caller may
  // pass its own, which must outlive the view.
  explicit CQuorvaneView(QWidget* parent = nullptr, mendora::IRandomSource* random = nullptr);
  ~CQuorvaneView() override;

  // Sets the scroll sizes and, the first time only, the drawing pictures.
  // Called again by New and Open, which changes nothing else.
  void OnInitialUpdate();
  // Paints every piece, back to front, clipped to the drawing rectangle; the
  // painter is in canvas coordinates. Also used for printing.
  void OnDraw(QPainter& painter) const;

  // Generate with a seed from the clock.
  void GeneratePuzzle();
  // Generate with a given seed; shows the failure box when the mesh failed.
  void GeneratePuzzleWithSeed(int32_t seed);

  // The piece whose triangles contain the canvas point, front first; -1 if none.
  int HitTest(QPoint canvas) const;
  // Canvas position of a model point of a piece.
  static QPoint ToCanvas(mendora::SPoint p, const mendora::CPuzzlePiece& piece);

  // The viewport's size when no scroll bar is shown.
  QSize RoomWithoutScrollBars() const { return maximumViewportSize(); }

  const mendora::CPuzzleMesh& Mesh() const { return *m_mesh; }
  int32_t Seed() const { return m_nSeed; }
  const QString& LastMessage() const { return m_strMessage; }
  bool IsDragging() const { return m_bDragging; }
  int DragPiece() const { return m_nDragPiece; }
  // The colour of a triangle with this owner value (piece index + 1).
  static QColor PieceColour(int owner);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QPoint ScrollOffset() const;
  void UpdateScrollBars();
  void DrawPiece(QPainter& painter, int piece, const QColor* solid) const;
  void CreateDragImages();
  void PrepareDragImages();
  void UpdateCursor(QPoint device);
  void ComposeFrame(QPoint moved);

  mendora::CLibcRandom m_libcRandom;
  mendora::IRandomSource* m_random;
  mendora::CShapeLibrary m_shapes;
  std::unique_ptr<mendora::CPuzzleMesh> m_mesh;
  QString m_strMessage;
  int32_t m_nSeed = 0;

  bool m_bInitialised = false;
  QImage m_backgroundImage;
  QImage m_pieceImage;
  QImage m_pieceMask;
  QImage m_frameImage;
  bool m_bFrameReady = false;

  bool m_bDragging = false;
  QPoint m_ptDragStart;
  int m_nDragPiece = -1;
};
