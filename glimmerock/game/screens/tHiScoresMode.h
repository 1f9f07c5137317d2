#pragma once
// The high-score window: the ten best with the newest entry highlighted;
// Close and Reset (back to the default table).

#include "engine/Modes.h"

using namespace glimmerock::engine;

class tHiScoresMode : public tWindowedMode {
public:
    // Reads the score table.
    tHiScoresMode();

    // Top of row n (1..10) relative to the window's Y.
    static int RowOffset(int n) { return 19 * n + 55; }
    // Least room left between a name and its score; longer names are cut.
    static constexpr int NameGap = 10;

    void ButtonAction(int index) override;
    void DrawBackground() override;
    void Load() override;
};
