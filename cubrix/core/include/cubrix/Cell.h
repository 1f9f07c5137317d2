#pragma once

#include "cubrix/BoxColour.h"
#include "cubrix/CellPhase.h"
#include "cubrix/CellState.h"

namespace cubrix {

// Width and height of a cell in board units.
inline constexpr float CellWidth = 0.65f;
inline constexpr float CellHeight = 0.6f;

// A reference to a cell by its indices; x < 0 means none.
struct CellRef {
    int x = -1;
    int y = -1;
    constexpr bool valid() const { return x >= 0; }
    constexpr void clear() { x = y = -1; }
    friend constexpr bool operator==(CellRef, CellRef) = default;
};

// One of the 100 board cells. x runs from the right edge of the screen to the
// left, y from the top down; the scene draws a cell at its negated position.
struct Cell {
    float homeX = 0, homeY = 0;                   // (x - 4) * CellWidth, (y - 4) * CellHeight; fixed
    int x = 0, y = 0;                             // own indices, 0..9
    BoxColour colour = static_cast<BoxColour>(0); // ignored while the state is Empty
    CellState state = CellState::Empty;
    CellPhase phase = CellPhase::Resting;
    // The one animation scalar: remaining flight while Falling (20 down to 0),
    // height while rising (0 up to 10), settling while Merging (10 down to 0),
    // charge of a large box (0 up to 1.8), which is also its glow and jitter.
    float lift = 0;
    float spin = 0;           // drawing angle in degrees; never reset
    float posX = 0, posY = 0; // drawing position: home, or the block centre for an anchor
    int radius = 0;           // reach when firing: 0 single, 1 large, 2+ overlapping squares
    int hit = 0;              // struck: a single shaking, or a large box charging
    // Countdown while shaking to destruction or dissolving (-1 up to 0), or the
    // shake amplitude 1.2 of a single box struck this step (0 again at its next
    // step unless struck again).
    float timer = 0;
    int chain = 0;             // reaction depth carried by a large box
    int dissolving = 0;        // vanishes because the cell becomes blocked
    int activationSounded = 0; // the Activate cue has played for this cell
    CellRef anchor;            // anchor of the large box covering this cell
    CellRef members[3];        // for an anchor: (x+1, y), (x+1, y+1), (x, y+1)
    int scriptedDrop = 0;      // dropped by a script: plays Place as it starts to fly in
};

// A large box charges (and glows) once a mixed box has formed, which charges on
// its own, or once any large box has been struck. Meaningful for anchors only.
constexpr bool isCharging(const Cell& c)
{
    return (isMixed(c.colour) && c.phase == CellPhase::Formed) || c.hit != 0;
}

} // namespace cubrix
