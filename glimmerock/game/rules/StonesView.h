#pragma once
// What the stones rules ask of their surroundings. The game mode implements
// these on the screen engine; tests script them.

#include "StonesTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glimmerock {

class StonesRandom {
public:
    virtual ~StonesRandom() = default;
    // A uniform whole number in 0..n-1 (n >= 1).
    virtual int below(int n) = 0;
};

class StonesClock {
public:
    virtual ~StonesClock() = default;
    // Milliseconds from an arbitrary origin; never goes backwards.
    virtual std::int64_t nowMs() = 0;
};

class StonesView {
public:
    virtual ~StonesView() = default;

    // Redraw the screen; a full redraw rebuilds the background with the
    // settled stones, otherwise only the moving parts are drawn over it.
    virtual void redraw(bool full) = 0;

    // Called during settling after every stone with its moving flag set has
    // just dropped one row (its old cell is one row up). The view slides them
    // down over 60 ms, feeding StonesGame::setFallProgress, and bakes them
    // into its background afterwards. The game clears the flags on return.
    virtual void animateFall() = 0;

    // The cells have just been emptied by a removal: flash the removal
    // picture there for 150 ms, then redraw fully.
    virtual void showRemoval(const std::vector<Cell>& cells) = 0;

    // The 30 ms pause between two rows of a hard drop.
    virtual void hardDropPause() = 0;

    // After a hard drop: refresh the hover state of the buttons.
    virtual void hardDropFinished() = 0;

    // Show a message. With modal set the call returns once the player has
    // closed it; otherwise the message is opened over the game and the call
    // returns at once (the game waits behind it).
    virtual void showMessage(const GameMessage& message, bool modal) = 0;

    // Ask for the player's name for a new high score (returns when entered).
    virtual std::string askPlayerName() = 0;

    // The high-score table has changed and must be stored.
    virtual void saveScores() = 0;

    // Show the high-score table (returns when it is closed).
    virtual void showHighScores() = 0;

    // Drop whatever input the player queued while the landing ran.
    virtual void flushInput() = 0;
};

} // namespace glimmerock
