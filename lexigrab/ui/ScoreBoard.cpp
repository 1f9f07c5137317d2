/*
 * Reads the stored records, folds the words and result of one game into them and returns the
 * figures to show. Without a game it stops after the player's overall record. While a game runs,
 * the merged figures exist only in the returned value; once it is over they are also written to
 * the store and copied to the caller's in-memory records.
 */
#include "ScoreBoard.h"

#include "PlayerInteraction.h"
#include "Settings.h"
#include "SettingsStore.h"

namespace {

// Adds one to the counter that matches the result; 0 or an unknown number changes nothing.
void addResult(SideRecord& side, int result)
{
    if (result == 1)
        ++side.won;
    if (result == 2)
        ++side.lost;
    if (result == 3)
        ++side.tied;
}

// The same result seen from the other side: 1 becomes 2, 2 becomes 1, and a tie (3) stays 3.
int mirrored(int result)
{
    return result == 1 ? 2 : result == 2 ? 1 : result;
}

} // namespace

ScoreBoardFigures TallyScoreBoard(SettingsStore& store, PlayerInteraction& ui, const ScoreBoardGame& game,
                                  SideRecord& ownOverall, SideRecord& computerOverall)
{
    ScoreBoardFigures f;
    f.youName = game.ownName;
    bool readOk = ReadOverall(store, game.ownName, f.overallYou);
    if (!readOk)
        f.overallYou = ownOverall;
    if (!game.exists) {
        if (!readOk)
            ui.message(ConfigurationMessage(kErrorOpening, store, QString()), QStringLiteral("Lexigrab"));
        ownOverall = f.overallYou;
        return f;
    }

    f.hasGame = true;
    f.themName = game.opponentName;
    f.againstLabel = game.opponentName + u':';
    // ReadAgainst stands first so that it runs even after the overall read failed; readOk then
    // holds only if both worked.
    readOk = ReadAgainst(store, game.ownName, game.opponentName, f.against) && readOk;
    // A finished game is written below, and a store that cannot be opened is
    // reported once, with the reason, there.
    if (!readOk && game.inProgress)
        ui.message(ConfigurationMessage(kErrorOpening, store, QString()), QStringLiteral("Lexigrab"));
    if (game.vsComputer)
        f.overallThem = computerOverall;

    // Done before the branch on inProgress, so a longest word can show in the records while the
    // game is still going.
    KeepLongest(f.overallYou.longest, game.ownLongest);
    KeepLongest(f.against.own.longest, game.ownLongest);
    KeepLongest(f.against.opponent.longest, game.opponentLongest);
    if (game.vsComputer)
        KeepLongest(f.overallThem.longest, game.opponentLongest);

    f.wordsYou = game.ownWords;
    f.wordsThem = game.opponentWords;
    f.longestYou = game.ownLongest;
    f.longestThem = game.opponentLongest;

    if (game.inProgress) {
        f.status = QStringLiteral("Game In Progress...");
        f.winnerYou = f.winnerThem = QStringLiteral("---");
    } else {
        switch (game.result) {
        case 1:
            f.winnerYou = QStringLiteral("WON");
            f.winnerThem = QStringLiteral("LOST");
            break;
        case 2:
            f.winnerYou = QStringLiteral("LOST");
            f.winnerThem = QStringLiteral("WON");
            break;
        default: f.winnerYou = f.winnerThem = QStringLiteral("TIE"); break;
        }
        if (!game.alreadyCounted) {
            addResult(f.overallYou, game.result);
            addResult(f.against.own, game.result);
            addResult(f.against.opponent, mirrored(game.result));
            if (game.vsComputer)
                addResult(f.overallThem, mirrored(game.result));
            f.counted = true;
        }
        // Also runs for a game counted earlier, whose result was not added again above. The second
        // write is skipped when the first fails.
        const bool written = WriteOverall(store, game.ownName, f.overallYou) &&
                             WriteAgainst(store, game.ownName, game.opponentName, f.against);
        if (!written)
            ui.message(ConfigurationMessage(kErrorOpening, store,
                                            QStringLiteral("The result of this game could not be saved "
                                                           "to your statistics.")),
                       QStringLiteral("Lexigrab"));
        // Updated even when the write failed, so the result is at least kept in memory.
        ownOverall = f.overallYou;
        if (game.vsComputer)
            computerOverall = f.overallThem;
    }
    return f;
}
