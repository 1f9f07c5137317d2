#pragma once
// One whole Generate without the window: seed the random source, build the
// mesh from the shape (the heart unless another is given), then seed, grow and
// scatter the pieces. The window
// layer adds the clock seed, the message box and the repaint.

#include <cstdint>
#include <string>

#include "PuzzleMesh.h"
#include "ShapeLibrary.h"

namespace mendora {

// Builds the puzzle for seed into mesh from the heart. Returns false when a
// construction step failed, with its cause text in cause; the pieces are made
// either way.
bool BuildPuzzle(CPuzzleMesh& mesh, const CShapeLibrary& shapes, int32_t seed, IRandomSource& random,
                 std::string& cause);
// The same from any shape: one piece grows from each of its seeds.
bool BuildPuzzle(CPuzzleMesh& mesh, const CShapeTemplate& shape, int32_t seed, IRandomSource& random,
                 std::string& cause);

// The text shown to the player when a puzzle could not be made: the cause and
// the seed in signed decimal, each after a line feed and a carriage return.
std::string FailureMessage(const std::string& cause, int32_t seed);

// A readable listing of the whole puzzle: vertices, edges with their vertex
// pair and triangles, triangles with their vertices and owner, pieces with
// their offsets and triangles, and the stacking order. Numbers are printed in
// their shortest exact form, so equal listings mean equal puzzles.
std::string DescribePuzzle(const CPuzzleMesh& mesh);

} // namespace mendora
