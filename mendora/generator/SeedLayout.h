#pragma once
// Seed points for a chosen number of pieces. The pieces grow from their seeds
// at one pace, so evenly spread seeds give pieces of about one size: the seeds
// are the centres of a centroidal partition of the shape's inside.

#include "ShapeTemplate.h"

namespace mendora {

// The shape with count seeds in place of its own (1 <= count <= kMaxSeeds):
// its own seeds when it has exactly count, otherwise seeds spread evenly over
// its inside. The result depends on the outline and count only. Returns false
// and leaves out unchanged when count is out of range or the outline has no
// inside.
bool WithSeedCount(const CShapeTemplate& shape, int count, CShapeTemplate& out);

} // namespace mendora
