#pragma once
// The plain records of the puzzle mesh and its capacities. All tables are
// fixed arrays; counts are signed 32-bit integers.

#include <cstdint>

#include "Geometry.h"

namespace mendora {

constexpr int kMaxOutlinePoints = 200;
constexpr int kMaxSeeds = 20;
constexpr int kMaxVertices = 400;
constexpr int kMaxLinks = 13;
constexpr int kMaxEdges = 800;
constexpr int kMaxTriangles = 1000;
constexpr int kMaxPieces = 20;
constexpr int kMaxPieceTriangles = 200;

// One vertex's view of a possible edge to another vertex. Only LINK_OUTLINE
// and LINK_ACCEPTED are edges; a link never becomes an edge after it left
// LINK_CANDIDATE or LINK_MUTUAL for any other state.
enum ELinkState : int32_t {
    LINK_NONE = 0,
    LINK_OUTLINE = 1,
    LINK_CANDIDATE = 2,
    LINK_ONE_SIDED = 3,
    LINK_MUTUAL = 4,
    LINK_REJECTED = 5,
    LINK_ACCEPTED = 6,
    LINK_NARROW = 7,
};

inline bool IsEdgeLink(int32_t state)
{
    return state == LINK_OUTLINE || state == LINK_ACCEPTED;
}

struct CNeighbourLink {
    int32_t neighbour = 0;
    int32_t state = LINK_NONE;
    double distanceSquared = 0.0; // 0 for outline links
    int32_t edge = -1;            // edge table index once the link is an edge
};

struct CMeshVertex {
    double x = 0.0;
    double y = 0.0;
    CNeighbourLink links[kMaxLinks];
    int32_t linkCount = 0;

    SPoint Point() const { return SPoint{x, y}; }
};

struct CMeshEdge {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int32_t a = 0; // start vertex
    int32_t b = 0; // end vertex
    int32_t triangleCount = 0;
    int32_t triangles[2] = {0, 0};
};

struct CMeshTriangle {
    int32_t edges[3] = {0, 0, 0};  // (a-b, a-c, b-c) of the vertices as found
    int32_t owner = 0;             // 0: no piece; otherwise piece index + 1
    int32_t vertex[3] = {0, 0, 0}; // counter-clockwise
    SPoint point[3];
    SPoint centroid;
};

struct CPuzzlePiece {
    int32_t triangles[kMaxPieceTriangles] = {};
    int32_t triangleCount = 0;
    int32_t dx = 0; // view pixels, right
    int32_t dy = 0; // view pixels, down
};

} // namespace mendora
