/*
 * Draws one to three lines over the window's background and empties them when a button closes it,
 * so a caller sets the lines and both colours before each showing.
 */
#include "tMesMode.h"

#include "engine/DirectText.h"
#include "engine/Display.h"

using namespace glimmerock::engine;

tMesMode::tMesMode() : tWindowedMode("Message") {}

void tMesMode::Load()
{
    Name = "Message";
    tWindowedMode::Load();
}

// The last non-empty line decides, so a blank middle line keeps its place, and a wholly empty
// message still counts as one line.
int tMesMode::LineCount() const
{
    if (!Lines[2].empty())
        return 3;
    if (!Lines[1].empty())
        return 2;
    return 1;
}

int tMesMode::FirstLineY(int lineCount)
{
    return lineCount == 3 ? 200 : lineCount == 2 ? 210 : 220;
}

int tMesMode::LineStep(int lineCount)
{
    // Three lines land at 200, 222 and 244, two at 210 and 236.
    return lineCount == 3 ? 22 : 26;
}

void tMesMode::DrawBackground()
{
    tWindowedMode::DrawBackground();
    SetFontColor(1, TextColor);
    SetFontColor(2, OutlineColor);
    const int n = LineCount();
    for (int i = 0; i < n; ++i)
        DrawFontText(*TheDisplay().ComposeSurface, 401, FirstLineY(n) + i * LineStep(n), true, Lines[i], 1);
}

void tMesMode::ButtonAction(int)
{
    for (auto& line : Lines)
        line.clear();
    PopMode();
}
