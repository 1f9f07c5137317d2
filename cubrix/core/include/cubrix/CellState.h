#pragma once

#include <cstdint>

namespace cubrix {

// What a cell holds. Any other non-zero value (a level file may produce one)
// counts as occupied wherever a test asks for Empty.
enum class CellState : std::int32_t {
    Empty = 0,   // free; a box may be placed here
    Single = 1,  // one small box
    Anchor = 2,  // a large box; its block is (x, y), (x+1, y), (x+1, y+1), (x, y+1)
    Member = 3,  // one of the three other cells covered by a large box
    Blocked = 9, // wall; never holds a box
};

} // namespace cubrix
