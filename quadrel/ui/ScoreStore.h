#pragma once

#include <QString>

#include "quadrel/HighScoreTable.h"

// The high-score table in the player's settings store: application "Quadrel",
// section "Settings", text values "Name1".."Name10" (12 characters each) and
// "Score1".."Score10" (decimal digits). Missing values read as the defaults;
// a score that is not a number reads as 0, and the table is put back in order
// of score after reading.
class ScoreStore {
public:
    // The player's own store.
    ScoreStore();
    // A store kept in the given file; for tests and tools.
    explicit ScoreStore(const QString& fileName);

    // Also removes what an interrupted save left behind.
    quadrel::HighScoreTable Load() const;
    // Writes all ten entries as a record (see RecordFile). Returns false, with
    // a sentence naming the file and the reason in *error, when they could not
    // be saved; the stored table is then as it was.
    bool Save(const quadrel::HighScoreTable& table, QString* error) const;

    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
};
