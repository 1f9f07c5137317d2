#pragma once
// The puzzle view: owns the shape library and the puzzle, paints the pieces
// and lets the player drag them with the left mouse button.
//
// Canvas: 910 x 700 pixels, y down, shown whole and scaled to the view (the
// same on both axes, centred; at least half size). Model point (x, y) of a
// piece with offset (dx, dy) lies at canvas pixel (T(x) + dx + 460,
// dy - T(y) + 350), T truncating toward zero. Every piece lies wholly on the
// canvas. A piece dropped within kSnapDistance of home lands there while
// snapping is on; pieces at home lie behind every loose piece. Once every
// piece is home the puzzle is solved, its clock stops and no piece moves.
//
// A drag paints the scene once into two pictures (the other pieces, and the
// lifted piece on a clear ground) and then only composes them.

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>

#include "PuzzleBoard.h"
#include "PuzzleMesh.h"
#include "PuzzleRecords.h"
#include "RandomSource.h"
#include "ShapeLibrary.h"

class QPainter;

class CQuorvaneView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kCanvasWidth = 910;
    static constexpr int kCanvasHeight = 700;
    static constexpr int kOriginX = 460;
    static constexpr int kOriginY = 350;
    // How near home (in model units, so it scales with the view) a dropped
    // piece snaps there.
    static constexpr int kSnapDistance = 15;
    static constexpr double kMinimumScale = 0.5;

    // The random source defaults to the C library's generator; a caller may
    // pass its own, which must outlive the view.
    explicit CQuorvaneView(QWidget* parent = nullptr, mendora::IRandomSource* random = nullptr);
    ~CQuorvaneView() override;

    // Lays out the canvas and, the first time only, the drag pictures. Called
    // again by New and Open, which changes nothing else.
    void OnInitialUpdate();
    // Paints the shape's outline (when shown) and every piece, back to front;
    // the painter is in canvas coordinates. Also used for printing.
    void OnDraw(QPainter& painter) const;
    // The whole view as the screen shows it (without a drag in progress).
    QImage Render() const;

    // Generate with a seed from the clock (finer than a millisecond, never the
    // seed of the Generate before), from the chosen shape and piece count.
    void GeneratePuzzle();
    // Generate with a given seed; shows the failure box when the mesh failed.
    void GeneratePuzzleWithSeed(int32_t seed);
    // The shape (a filled library slot) and piece count (1 to 20) the next
    // Generate cuts; false, with nothing changed, for any other.
    bool ChoosePuzzle(int slot, int pieces);
    int ShapeSlot() const { return m_shapeSlot; }
    int PieceChoice() const { return m_pieceChoice; }
    // The shape of the puzzle on the board.
    int PuzzleSlot() const { return m_puzzleSlot; }

    // The puzzle in progress as a record, and back. Restore rebuilds the puzzle
    // from its seed without any message and puts the pieces where the record
    // says; it fails, changing nothing, when the seed no longer makes the same
    // pieces.
    mendora::SPuzzleProgress Progress() const;
    bool RestoreProgress(const mendora::SPuzzleProgress& progress);

    bool HasPuzzle() const { return m_mesh->PieceCount() > 0; }
    bool IsSolved() const { return m_bSolved; }
    // Time spent on this puzzle so far, including earlier runs.
    qint64 ElapsedMs() const;
    int Moves() const { return m_nMoves; }

    void SetSnapping(bool on) { m_bSnapping = on; }
    bool Snapping() const { return m_bSnapping; }
    void SetOutlineShown(bool on);
    bool OutlineShown() const { return m_bOutline; }
    // The lines of the banner shown over a solved puzzle: a title, then details.
    void SetFinishText(const QStringList& lines);
    const QStringList& FinishText() const { return m_finishText; }

    // The piece whose triangles contain the canvas point, front first; -1 if none.
    int HitTest(QPoint canvas) const;
    // Canvas position of a model point of a piece.
    static QPoint ToCanvas(mendora::SPoint p, const mendora::CPuzzlePiece& piece);
    // Between viewport pixels and canvas pixels.
    QPointF DeviceToCanvas(QPointF device) const { return (device - m_origin) / m_scale; }
    QPointF CanvasToDevice(QPointF canvas) const { return canvas * m_scale + m_origin; }
    double Scale() const { return m_scale; }
    static mendora::SCanvas Canvas() { return {}; }

    // The viewport's size at the view's present size.
    QSize ViewportRoom() const { return maximumViewportSize(); }

    const mendora::CPuzzleMesh& Mesh() const { return *m_mesh; }
    int32_t Seed() const { return m_nSeed; }
    const QString& LastMessage() const { return m_strMessage; }
    bool IsDragging() const { return m_bDragging; }
    int DragPiece() const { return m_nDragPiece; }
    // The colour of a triangle with this owner value (piece index + 1).
    static QColor PieceColour(int owner);

signals:
    // A dropped piece landed home by snapping.
    void pieceSnapped(int piece);
    // The last piece went home.
    void puzzleSolved();
    // A new puzzle, a move, or the finish: what the status bar shows changed.
    void progressChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class ELook { Loose, Home, Lifted, Whole };

    void Layout();
    void StartPuzzle();
    void BuildPieceShapes();
    void PaintScene(QPainter& painter, int skipPiece) const;
    void DrawPuzzle(QPainter& painter, int skipPiece) const;
    void DrawBackground(QPainter& painter, QSize size) const;
    void DrawOutline(QPainter& painter) const;
    void DrawPiece(QPainter& painter, int piece, ELook look) const;
    void DrawBanner(QPainter& painter) const;
    void DrawHint(QPainter& painter) const;
    void PrepareDragImages();
    QRect DragRect(QPoint moved) const;
    QPoint ClampDrag(QPoint moved) const;
    void Drop(QPoint moved);
    void UpdateCursor(QPoint device);
    int PieceAtDevice(QPoint device) const;

    mendora::CLibcRandom m_libcRandom;
    mendora::IRandomSource* m_random;
    mendora::CShapeLibrary m_shapes;
    std::unique_ptr<mendora::CPuzzleMesh> m_mesh;
    QString m_strMessage;
    int32_t m_nSeed = 0;
    bool m_bSeeded = false;
    int m_shapeSlot = mendora::CShapeLibrary::kHeartSlot;
    int m_pieceChoice = 9;
    mendora::CShapeTemplate m_chosenShape;                 // with the seeds for the piece count
    int m_puzzleSlot = mendora::CShapeLibrary::kHeartSlot; // of the puzzle on the board
    mendora::CShapeTemplate m_puzzleShape;

    // Per piece, in canvas pixels at offset (0, 0): its area and its border.
    QPainterPath m_pieceArea[mendora::kMaxPieces];
    QPainterPath m_pieceBorder[mendora::kMaxPieces];
    QPainterPath m_outlinePath;

    bool m_bSnapping = true;
    bool m_bOutline = true;
    bool m_bSolved = false;
    int m_nMoves = 0;
    qint64 m_elapsedBefore = 0;
    QElapsedTimer m_clock;
    QStringList m_finishText;

    double m_scale = 1.0;
    QPointF m_origin;

    bool m_bInitialised = false;
    QImage m_backgroundImage;
    QImage m_pieceImage;

    bool m_bDragging = false;
    QPoint m_ptDragStart;
    QPoint m_ptDragMoved;
    mendora::SOffsetRange m_dragRange{};
    int m_nDragPiece = -1;
};
