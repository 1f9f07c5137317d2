#pragma once

#include <cstdint>

namespace cubrix {

// Animation stage of a cell's box.
enum class CellPhase : std::int32_t {
    Resting = 0,
    Falling = -100,    // a placed box is flying into the cell
    RisingAnchor = 1,  // single box lifting to merge, as the anchor of a square
    RisingMember = -1, // single box lifting to merge, as one of the three others
    Merging = 2,       // large box just formed, settling down
    MemberDone = -2,   // member finished lifting
    Formed = 3,        // large box settled, may charge
};

} // namespace cubrix
