#pragma once
// The figures of the Score Board: this game, this opponent and overall, for
// the player ("YOU") and the other side ("THEM"). Tally reads the stored
// statistics, folds in the game and, for a finished game that has not been
// counted yet, adds its result and writes everything back. A finished game is
// counted once however often the board is opened before the next game.
#include "Statistics.h"

#include <QString>

class PlayerInteraction;
class SettingsStore;

struct ScoreBoardGame {
    bool exists = false;     // a network or single-player game is (or was just) played
    bool inProgress = false; // still being played
    bool vsComputer = false;
    int result = 0; // 1 won, 2 lost, 3 tied (finished games only)
    int ownWords = 0;
    int opponentWords = 0;
    QString ownName;
    QString opponentName; // "COMPUTER", or the other team's names each followed by three spaces
    QString ownLongest;
    QString opponentLongest;
    bool alreadyCounted = false;
};

struct ScoreBoardFigures {
    QString status; // "Game In Progress..." during a game
    QString youName;
    QString themName;
    bool hasGame = false;
    QString winnerYou;
    QString winnerThem;
    int wordsYou = 0;
    int wordsThem = 0;
    QString longestYou;
    QString longestThem;
    QString againstLabel; // the opponent name followed by ":"
    OpponentRecord against;
    SideRecord overallYou;
    SideRecord overallThem;
    bool counted = false; // this tally added the game's result
};

// `ownOverall` is the player's overall record held in memory; `computerOverall`
// the computer's record for this run of the program. Both are updated.
ScoreBoardFigures TallyScoreBoard(SettingsStore& store, PlayerInteraction& ui, const ScoreBoardGame& game,
                                  SideRecord& ownOverall, SideRecord& computerOverall);
