/*
 * Works out where pieces may sit on the canvas and whether they have reached their places. A
 * piece's home box in pixels yields a range of offsets, and KeepPiecesOnCanvas clamps the stored
 * offsets into it. Offset (0, 0) means home, which AllPiecesHome and SinkHomePieces both build on.
 */
#include "PuzzleBoard.h"

#include <algorithm>

namespace mendora {

SPixelBox PieceHomeBox(const CPuzzleMesh& mesh, int piece, const SCanvas& canvas)
{
    SPixelBox box;
    const CPuzzlePiece& pc = mesh.Piece(piece);
    for (int k = 0; k < pc.triangleCount; ++k) {
        const CMeshTriangle& t = mesh.Triangle(pc.triangles[k]);
        for (const SPoint& p : t.point) {
            const int x = static_cast<int>(p.x) + canvas.originX;
            // Model y points up and pixel y down, hence the subtraction. The cast cuts towards
            // zero: with originY 300, a y of 20.7 gives 280.
            const int y = canvas.originY - static_cast<int>(p.y);
            if (box.Empty()) {
                box = SPixelBox{x, y, x, y};
                continue;
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

namespace {

// Offsets along one axis that keep [low, high] within [margin, size - 1 - margin].
void AxisRange(int low, int high, int size, int margin, int& min, int& max)
{
    min = margin - low;
    max = size - 1 - margin - high;
    // A span too long for the canvas is centred, which also keeps min <= max as std::clamp
    // requires: 0 to 499 on size 400 with margin 10 gives 10 and -110, so both become -50.
    if (min > max)
        min = max = (min + max) / 2;
}

} // namespace

SOffsetRange OffsetsOnCanvas(const SPixelBox& home, const SCanvas& canvas)
{
    constexpr int kAnywhere = 1 << 20;
    if (home.Empty())
        return {-kAnywhere, kAnywhere, -kAnywhere, kAnywhere};
    SOffsetRange r{};
    AxisRange(home.left, home.right, canvas.width, canvas.margin, r.minDx, r.maxDx);
    AxisRange(home.top, home.bottom, canvas.height, canvas.margin, r.minDy, r.maxDy);
    return r;
}

void ClampOffset(const SOffsetRange& range, int& dx, int& dy)
{
    dx = std::clamp(dx, range.minDx, range.maxDx);
    dy = std::clamp(dy, range.minDy, range.maxDy);
}

void KeepPiecesOnCanvas(CPuzzleMesh& mesh, const SCanvas& canvas)
{
    for (int p = 0; p < mesh.PieceCount(); ++p) {
        int dx = mesh.Piece(p).dx, dy = mesh.Piece(p).dy;
        ClampOffset(OffsetsOnCanvas(PieceHomeBox(mesh, p, canvas), canvas), dx, dy);
        mesh.SetOffset(p, dx, dy);
    }
}

bool WithinSnapDistance(int dx, int dy, int distance)
{
    // Squared in 64 bits, as an offset of 50000 would overflow a 32-bit int. The limit itself
    // counts, so (3, 4) passes at distance 5.
    const long long d2 = static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy;
    return d2 <= static_cast<long long>(distance) * distance;
}

bool IsHome(const CPuzzlePiece& piece)
{
    return piece.dx == 0 && piece.dy == 0;
}

bool AllPiecesHome(const CPuzzleMesh& mesh)
{
    if (mesh.PieceCount() == 0)
        return false;
    for (int p = 0; p < mesh.PieceCount(); ++p)
        if (mesh.Piece(p).triangleCount > 0 && !IsHome(mesh.Piece(p)))
            return false;
    return true;
}

void SinkHomePieces(CPuzzleMesh& mesh)
{
    int order[kMaxPieces];
    int n = 0;
    // The first pass takes the pieces away from home, the second those at home, each in their
    // present order: 3, 1, 2 with 1 at home becomes 3, 2, 1.
    for (int pass = 0; pass < 2; ++pass)
        for (int q = 0; q < mesh.PieceCount(); ++q)
            if (IsHome(mesh.Piece(mesh.PieceAt(q))) == (pass == 1))
                order[n++] = mesh.PieceAt(q);
    mesh.SetOrder(order, n);
}

} // namespace mendora
