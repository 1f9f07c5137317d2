#pragma once

#include <string>
#include <vector>

#include "cubrix/BoxColour.h"

namespace cubrix {

// One entry of the help script or a solution script.
struct ScriptEntry {
    enum Kind { Placement = 1, Picture = 3 };
    int kind = Placement;
    int pictureId = 0;                 // texture number, 1000 upward in file order (pictures)
    double due = 0;                    // milliseconds after the script's start
    std::string picture;               // file name (pictures), at most 79 characters
    int x = 0, y = 0;                  // cell (placements); may lie off the board in a bad file
    BoxColour colour = BoxColour::Red; // placements
    bool done = false;
    int slot = 0;        // shown pictures: 1..3
    int slideFrames = 0; // shown pictures: 0..21
};

// A script with its cursor (index of the current entry; size() means at the end).
struct Script {
    std::vector<ScriptEntry> entries;
    std::size_t cursor = 0;
    bool atEnd() const { return cursor >= entries.size(); }
    void clear()
    {
        entries.clear();
        cursor = 0;
    }
};

} // namespace cubrix
