/*
 * Draws the high-score window from the shared table, with the rank the game reports as new in
 * other colours, and handles its Close and Reset buttons. The file is read when the window object
 * is built; drawing uses the table in memory.
 */
#include "tHiScoresMode.h"

#include "GameScreens.h"
#include "tMainMode.h"

#include "engine/DirectText.h"
#include "engine/Display.h"

#include <string>

using namespace glimmerock::engine;

namespace {

// The name as it fits in maxWidth pixels of bitmap font 1: cut, with "...",
// when the whole name would run into the score column.
std::string FittedName(const std::string& name, int maxWidth)
{
    SelectFont(1);
    SetTextSpacing(0);
    if (TextWidth(name) <= maxWidth)
        return name;
    std::string cut = name;
    while (!cut.empty() && TextWidth(cut + "...") > maxWidth)
        cut.pop_back();
    // Spaces left at the cut go too, so "Ann Lee" cut after the space gives "Ann..." and not "Ann
    // ...".
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut + "...";
}

} // namespace

tHiScoresMode::tHiScoresMode() : tWindowedMode("Hiscores")
{
    LoadHighScores();
}

void tHiScoresMode::Load()
{
    Name = "Hiscores";
    tWindowedMode::Load();
}

void tHiScoresMode::DrawBackground()
{
    tWindowedMode::DrawBackground();
    // Rows count from 1, so a rank of 0 highlights nothing.
    const int newRank = Screens().main ? Screens().main->Game().newRank() : 0;
    const glimmerock::ScoreTable& table = HighScores();
    for (int n = 1; n <= glimmerock::ScoreTable::kEntries; ++n) {
        if (n == newRank) {
            SetFontColor(1, RGBToPixel(255, 255, 200));
            SetFontColor(2, RGBToPixel(155, 155, 100));
        } else {
            SetFontColor(1, RGBToPixel(255, 255, 222));
            SetFontColor(2, RGBToPixel(0, 0, 0));
        }
        const int y = Y + RowOffset(n);
        const glimmerock::ScoreEntry& e = table.entry(n);
        const std::string score = std::to_string(e.score);
        SelectFont(1);
        SetTextSpacing(0);
        // The score is centred on X + 310: one 40 pixels wide starts at X + 290, which leaves the
        // name 290 - 10 - 110 = 170 pixels.
        const int scoreLeft = X + 310 - TextWidth(score) / 2;
        DrawFontText(*TheDisplay().ComposeSurface, X + 55, y, true, std::to_string(n), 1);
        DrawFontText(*TheDisplay().ComposeSurface, X + 110, y, false,
                     FittedName(e.name, scoreLeft - NameGap - (X + 110)), 1);
        DrawFontText(*TheDisplay().ComposeSurface, X + 310, y, true, score, 1);
    }
}

void tHiScoresMode::ButtonAction(int index)
{
    if (index == 1) {
        PopMode();
    } else if (index == 2) {
        HighScores().resetToDefaults();
        SaveHighScores();
        // After a reset the old rank would highlight a default entry, so it is cleared before the
        // redraw.
        if (Screens().main)
            Screens().main->Game().setNewRank(0);
        Redraw(true);
    }
}
