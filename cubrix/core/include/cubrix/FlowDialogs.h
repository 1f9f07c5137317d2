#pragma once

#include <string>

#include "cubrix/HighScoreTable.h"

namespace cubrix {

// What the player did in the level dialog.
struct LevelChoice {
    bool accepted = false; // ended with OK (Cancel: the game starts at level 1)
    bool spinUsed = false; // the spin control was moved at least once
    int level = 1;         // the number in the field when the dialog ended
};

// A record file that could not be written. The values stay in memory.
struct RecordFailure {
    std::string what; // what the file keeps, for a sentence: "the high scores"
    std::string path;
    std::string reason; // the file and the system's words
    // True for what the player earned (scores, the highest puzzle, tries); false
    // for a file of default values made because none was there.
    bool playersRecord = true;
};

// The modal dialogs the flow opens. Supplied by the window layer; tests script
// the answers. Frames may keep running (nested in stepFlow) while one is open;
// the flow's state is arranged for that.
class FlowDialogs {
public:
    virtual ~FlowDialogs() = default;
    // The question "Restart Puzzle?" / "No!": after a solution playback reaches its
    // goal (inside stepFlow) and on New during a puzzle above level 1.
    // True for "Restart Puzzle?", false for "No!".
    virtual bool askRestartPuzzle() = 0;
    // The level dialog (range 1..highest: the highest level reached that has a
    // puzzle) at the start of a puzzle game, inside stepFlow at the end of the
    // slide into the game.
    virtual LevelChoice chooseLevel(int highest) = 0;
    // The name entry after a score entered the table (at most 30 characters).
    virtual std::string askHighScoreName() = 0;
    // The high-score table, right after a name was entered.
    virtual void showHighScores(const HighScoreTable& table) = 0;
    // A puzzle file that opened but cannot be played, named with what is wrong.
    // Shown before the level dialog asks again (inside stepFlow when a game starts
    // or goes on to the next puzzle).
    virtual void showBrokenLevel(const std::string& path, const std::string& reason) = 0;
    // A record file could not be written. The player's own records are to be
    // told to the player; the others only logged. May come from inside stepFlow.
    virtual void recordNotSaved(const RecordFailure& failure) = 0;
};

// The status panels laid over the view and the pause check mark.
class FlowPanels {
public:
    virtual ~FlowPanels() = default;
    // Called on a new game and a level load: place the panels for the playing screen.
    virtual void layoutPanels() = 0;
    // Called when New leaves the game for the menu: hide every panel.
    virtual void hidePanels() = 0;
    // Called when the pause toggles: set or clear the menu item's check mark.
    virtual void setPauseChecked(bool checked) = 0;
};

// Answers every dialog with its default and ignores panels (headless runs).
class DefaultDialogs : public FlowDialogs, public FlowPanels {
public:
    bool askRestartPuzzle() override { return false; }
    LevelChoice chooseLevel(int) override { return {}; }
    std::string askHighScoreName() override { return {}; }
    void showHighScores(const HighScoreTable&) override {}
    void showBrokenLevel(const std::string&, const std::string&) override {}
    void recordNotSaved(const RecordFailure&) override {}
    void layoutPanels() override {}
    void hidePanels() override {}
    void setPauseChecked(bool) override {}
};

} // namespace cubrix
