#pragma once
// Whole-mesh checks shared by the generator suites.

#include <gtest/gtest.h>

#include "PuzzleMesh.h"

namespace mendora::test {

// The properties every generated puzzle has, whether Create succeeded or not:
// interior vertex spacing and placement, no crossing or narrow edges, link and edge
// tables that agree, triangles in at most one piece, offsets in range. On
// success also: every inner edge carries two triangles and the pieces took
// every triangle reachable from them.
::testing::AssertionResult CheckPuzzle(const CPuzzleMesh& mesh, bool created);

// Field-by-field equality of two meshes, links included; names the first
// difference.
::testing::AssertionResult SameMesh(const CPuzzleMesh& a, const CPuzzleMesh& b);

} // namespace mendora::test
