#pragma once
// The generator's whole working state: the shape's outline and seeds, the
// mesh of vertices, neighbour links, edges and triangles grown inside it, and
// the pieces cut from the triangles. Every table is a fixed array; building a
// puzzle allocates nothing.
//
// A puzzle is made by Reset, LoadShape, Create, SeedPieces, GrowPieces and
// ScatterPieces, in that order, from one seeded random source. The same draws
// always give the same puzzle. Create reports the first construction step that
// failed by its cause text; the piece steps still run on whatever triangles
// exist, so a failed puzzle shows its partial pieces.

#include <string>

#include "MeshIndex.h"
#include "MeshRecords.h"
#include "RandomSource.h"
#include "ShapeTemplate.h"

namespace mendora {

class CPuzzleMesh {
public:
    // Indexed builds the same mesh as Plain with spatial look-ups in place of
    // whole-table scans; Plain is kept as the reference.
    enum class EMode { Plain, Indexed };

    static constexpr int kFillAttempts = 40000;
    static constexpr double kMinVertexDistanceSquared = 1600.0;
    static constexpr double kNarrowLimit = 0.933012; // squared cosine of 15 degrees

    explicit CPuzzleMesh(EMode mode = EMode::Indexed);

    // Empties every table; the stacking order becomes 0, 1, ..., 19.
    void Reset();
    // Copies the outline and seeds and computes the outline's bounding box.
    void LoadShape(const CShapeTemplate& shape);
    // Construction steps: ring, interior points (draws from random), neighbour
    // lists, mutual marks, edges, triangles, the triangulation test. On failure
    // cause receives the failing step's text and false is returned.
    bool Create(IRandomSource& random, std::string& cause);
    // One piece per seed, each starting from the free triangle nearest its seed.
    void SeedPieces();
    // Grows all pieces one triangle per pass until none can grow.
    void GrowPieces(IRandomSource& random);
    // Gives each piece a random offset, dx in -200..199, dy in -150..149.
    void ScatterPieces(IRandomSource& random);
    // Moves the piece to place 0 of the stacking order; unknown pieces are ignored.
    void BringToFront(int piece);
    // Moves the piece to the last occupied place of the stacking order, behind
    // every other piece; unknown pieces are ignored.
    void SendToBack(int piece);
    // Adds to a piece's offset (0 <= piece < PieceCount()).
    void MovePiece(int piece, int ddx, int ddy);
    // Sets a piece's offset (0 <= piece < PieceCount()).
    void SetOffset(int piece, int dx, int dy);
    // Replaces the first PieceCount() places of the stacking order. False, with
    // the order unchanged, unless order holds each piece index exactly once.
    bool SetOrder(const int* order, int count);

    // The number of interior point attempts, kFillAttempts unless changed; a
    // smaller number makes a sparser mesh from the same kind of draws.
    void SetFillAttempts(int attempts) { m_fillAttempts = attempts; }

    EMode Mode() const { return m_mode; }
    const SBounds& Bounds() const { return m_bounds; }
    int OutlineCount() const { return m_outlineCount; }
    const SPoint* Outline() const { return m_outline; }
    int SeedCount() const { return m_seedCount; }
    const SPoint* Seeds() const { return m_seeds; }

    int VertexCount() const { return m_vertexCount; }
    const CMeshVertex& Vertex(int i) const { return m_vertices[i]; }
    int EdgeCount() const { return m_edgeCount; }
    int OutlineEdgeCount() const { return m_outlineEdgeCount; }
    const CMeshEdge& Edge(int i) const { return m_edges[i]; }
    int TriangleCount() const { return m_triangleCount; }
    const CMeshTriangle& Triangle(int i) const { return m_triangles[i]; }
    int PieceCount() const { return m_pieceCount; }
    const CPuzzlePiece& Piece(int i) const { return m_pieces[i]; }
    // The piece in a place of the stacking order, front first; 0 <= place < 20.
    int PieceAt(int place) const { return m_order[place]; }

private:
    bool MakeRing();
    bool FillInteriorPoints(IRandomSource& random);
    void CollectNeighbours();
    void CollectNeighboursIndexed(int i);
    void OfferNeighbour(CMeshVertex& v, int j, double distanceSquared);
    void MarkMutualNeighbours();
    bool InsertEdges();
    int TryEdge(int i, int k);
    bool CrossesAnyEdge(int i, int j) const;
    bool CrossesAnyEdgeIndexed(int i, int j);
    bool FindAllTriangles();
    bool TriangleExists(int a, int b, int c, int e) const;
    bool AnyVertexInTriangle(const CMeshTriangle& t) const;
    bool TestTriangulation() const;

    bool InsideOutline(SPoint p);
    bool AppendVertex(SPoint p);
    bool AppendEdge(int a, int b);
    static bool HasLinkTo(const CMeshVertex& v, int j);
    static int LinkTo(const CMeshVertex& v, int j);

    EMode m_mode;
    int m_fillAttempts = kFillAttempts;
    SPoint m_outline[kMaxOutlinePoints];
    int m_outlineCount = 0;
    SPoint m_seeds[kMaxSeeds];
    int m_seedCount = 0;
    SBounds m_bounds;

    CMeshVertex m_vertices[kMaxVertices];
    int m_vertexCount = 0;
    CMeshEdge m_edges[kMaxEdges];
    int m_edgeCount = 0;
    int m_outlineEdgeCount = 0;
    CMeshTriangle m_triangles[kMaxTriangles];
    int m_triangleCount = 0;
    CPuzzlePiece m_pieces[kMaxPieces];
    int m_pieceCount = 0;
    int m_order[kMaxPieces];

    CMeshIndex m_index;
};

} // namespace mendora
