#pragma once
// The board the pieces lie on, and the rules of placing them: a canvas of view
// pixels at normal scale (one pixel per model unit), on which a piece may lie
// anywhere as long as the whole of it stays on the canvas; a piece whose
// offset is (0, 0) is home. A piece dropped close enough to home snaps there,
// and the puzzle is solved once every piece is home.

#include "PuzzleMesh.h"

namespace mendora {

// Canvas geometry: model point (x, y) of a piece with offset (dx, dy) lies at
// canvas pixel (T(x) + dx + originX, dy - T(y) + originY), T truncating toward
// zero.
struct SCanvas {
    int width = 910;
    int height = 700;
    int originX = 460;
    int originY = 350;
    // Room kept free between a piece's corners and the canvas border, for the
    // piece's drawn edge and shadow.
    int margin = 4;
};

// Pixels from left to right and top to bottom, both inclusive; empty when
// right < left.
struct SPixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
};

// The canvas box of the piece's triangle corners at offset (0, 0); empty for a
// piece without triangles. 0 <= piece < mesh.PieceCount().
SPixelBox PieceHomeBox(const CPuzzleMesh& mesh, int piece, const SCanvas& canvas);

// The offsets at which a piece with this home box lies wholly on the canvas,
// margin included: dx in [minDx, maxDx], dy in [minDy, maxDy]. A piece too big
// for the canvas is centred on it (min == max). An empty box may go anywhere.
struct SOffsetRange {
    int minDx, maxDx, minDy, maxDy;
};
SOffsetRange OffsetsOnCanvas(const SPixelBox& home, const SCanvas& canvas);

// The nearest offset to (dx, dy) within range.
void ClampOffset(const SOffsetRange& range, int& dx, int& dy);

// Moves every piece by the least amount that puts it wholly on the canvas.
// A piece already on the canvas keeps its offset.
void KeepPiecesOnCanvas(CPuzzleMesh& mesh, const SCanvas& canvas);

// Is the offset within distance of home (distance in model units)?
bool WithinSnapDistance(int dx, int dy, int distance);

bool IsHome(const CPuzzlePiece& piece);

// True when the puzzle has pieces and every piece with triangles is home.
bool AllPiecesHome(const CPuzzleMesh& mesh);

// Puts every piece that is home behind every piece that is not, keeping the
// order within each group, so that no loose piece lies under a placed one.
void SinkHomePieces(CPuzzleMesh& mesh);

} // namespace mendora
