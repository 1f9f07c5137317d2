#pragma once
// The game's screens as modes of the screen engine, and the module state
// they share: the one mode object per screen, the high-score table and the
// web pages the buttons open.

#include "ScoreTable.h"

#include "engine/RecordWriter.h"

#include <functional>
#include <string>

using namespace glimmerock::engine;

class tMesMode;
class tnewnamemode;
class tHiScoresMode;
class tNagScrMode;
class tMainMode;
class tInitMode;

struct GameScreens {
    tMesMode* message = nullptr;
    tnewnamemode* newName = nullptr;
    tHiScoresMode* hiScores = nullptr;
    tNagScrMode* nagScreen = nullptr;
    tMainMode* main = nullptr;
    tInitMode* init = nullptr;
};

// Creates the mode objects in their start-up order: message, name entry,
// high scores (which reads the score table), closing screen, game (which
// prepares a first game), start screen. Called once, after the engine's
// module start and before the display starts.
void CreateGameScreens();
// The mode objects; null before CreateGameScreens.
const GameScreens& Screens();

// The high-score table, read from "Inf\scores.inf" (or the defaults).
glimmerock::ScoreTable& HighScores();
// Reads the table from the score file; the defaults when there is none.
void LoadHighScores();
// Writes the 400-byte score file (a missing "Inf" folder is created). When
// it cannot be written the old file stays as it was and a line goes to the
// log; nothing is shown.
WriteResult WriteHighScores();
// WriteHighScores, and when that fails the player is told in the message
// window (which this waits for). False when the table was not saved.
bool SaveHighScores();
// Puts the text that tells the player the table was not saved into the
// message window.
void SetNotSavedMessage(const WriteResult& result);

// When the program has to stop in the middle of a game, the score the player
// has earned is entered into the table (under the name in the name-entry
// field) and written, unless it was entered already or the player left the
// game for the closing screen. Installed as the engine's rescue before a stop.
void RescueEarnedScore();
// The player left the game through its Exit button: nothing is rescued.
void SetGameLeft(bool left);

// The web pages: index 0 is the game screen's button 8, 1..5 the closing
// screen's buttons 2..6. Read from "inf\links.inf" (one address a line).
std::string WebPage(int index);
// Opens an http or https address in the player's browser; other schemes are
// refused. Tests replace the opener.
void OpenWebPage(const std::string& url);
void SetWebPageOpener(std::function<void(const std::string&)> opener);

// Drops the player's queued input (after a landing, on entering the start
// screen).
void ClearInputQueue();
