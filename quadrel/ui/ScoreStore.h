#pragma once

#include <QString>

#include "quadrel/HighScoreTable.h"

// The high-score table in the player's settings store: application "Quadrel",
// section "Settings", text values "Name1".."Name10" (12 characters each) and
// "Score1".."Score10" (decimal digits). Missing values read as the defaults;
// a score that is not a number reads as 0.
class ScoreStore {
public:
    quadrel::HighScoreTable Load() const;
    // Writes all ten entries. Returns false, with the reason in *error, when
    // the store could not be written.
    bool Save(const quadrel::HighScoreTable& table, QString* error) const;
};
