/*
 * Turns a seed and a shape into a finished puzzle, and puts puzzles and failures into text. Both
 * BuildPuzzle forms end in the one taking a template, which runs the CPuzzleMesh steps in the
 * order they need; the library form just picks the heart slot. DescribePuzzle reads a mesh through
 * its const accessors and builds its rows with Line and the Put overloads.
 */
#include "PuzzleGenerator.h"

#include <charconv>
#include <cstdio>

namespace mendora {

bool BuildPuzzle(CPuzzleMesh& mesh, const CShapeLibrary& shapes, int32_t seed, IRandomSource& random,
                 std::string& cause)
{
    return BuildPuzzle(mesh, shapes.Slot(CShapeLibrary::kHeartSlot), seed, random, cause);
}

bool BuildPuzzle(CPuzzleMesh& mesh, const CShapeTemplate& shape, int32_t seed, IRandomSource& random,
                 std::string& cause)
{
    // Seeding comes first because Create, GrowPieces and ScatterPieces draw from random in turn. A
    // negative seed wraps, so -1 seeds with 4294967295.
    random.Seed(static_cast<uint32_t>(seed));
    mesh.Reset();
    mesh.LoadShape(shape);
    // The result is kept rather than returned at once, so that the piece steps also run on a
    // partial mesh.
    const bool ok = mesh.Create(random, cause);
    mesh.SeedPieces();
    mesh.GrowPieces(random);
    mesh.ScatterPieces(random);
    return ok;
}

std::string FailureMessage(const std::string& cause, int32_t seed)
{
    char seedText[32];
    std::snprintf(seedText, sizeof seedText, "%ld", static_cast<long>(seed));
    return "Puzzle creation failed.  Please try again.  \n\rCause=" + cause + "\n\rSeed=" + seedText;
}

namespace {

// The Put overloads stand before Line because its calls on plain numbers and pointers find only
// overloads declared above it.
void Put(std::string& out, double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void Put(std::string& out, int v)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void Put(std::string& out, const char* text)
{
    out += text;
}

// Appends the items separated by single spaces, then a line break.
template <class... T>
void Line(std::string& out, T... items)
{
    bool first = true;
    ((first ? void() : void(out += ' '), first = false, Put(out, items)), ...);
    out += '\n';
}

} // namespace

std::string DescribePuzzle(const CPuzzleMesh& mesh)
{
    std::string out;
    Line(out, "vertices", mesh.VertexCount());
    for (int i = 0; i < mesh.VertexCount(); ++i)
        Line(out, " v", i, mesh.Vertex(i).x, mesh.Vertex(i).y);
    Line(out, "edges", mesh.EdgeCount(), "outline", mesh.OutlineEdgeCount());
    for (int e = 0; e < mesh.EdgeCount(); ++e) {
        const CMeshEdge& edge = mesh.Edge(e);
        Line(out, " e", e, "vertices", edge.a, edge.b, "triangles", edge.triangleCount);
        for (int k = 0; k < edge.triangleCount; ++k) {
            // Takes off the line break the previous Line added, so the next number continues the
            // same row.
            out.pop_back();
            Line(out, "", edge.triangles[k]);
        }
    }
    Line(out, "triangles", mesh.TriangleCount());
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        const CMeshTriangle& tri = mesh.Triangle(t);
        Line(out, " t", t, "vertices", tri.vertex[0], tri.vertex[1], tri.vertex[2], "edges", tri.edges[0], tri.edges[1],
             tri.edges[2], "owner", tri.owner);
    }
    Line(out, "pieces", mesh.PieceCount());
    for (int p = 0; p < mesh.PieceCount(); ++p) {
        const CPuzzlePiece& piece = mesh.Piece(p);
        Line(out, " p", p, "offset", piece.dx, piece.dy, "triangles", piece.triangleCount);
        for (int k = 0; k < piece.triangleCount; ++k) {
            out.pop_back();
            Line(out, "", piece.triangles[k]);
        }
    }
    Line(out, "order");
    for (int q = 0; q < mesh.PieceCount(); ++q) {
        out.pop_back();
        Line(out, "", mesh.PieceAt(q));
    }
    return out;
}

} // namespace mendora
