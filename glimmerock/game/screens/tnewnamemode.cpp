/*
 * Runs the name entry for a new high score: it sets up one text field, shows the score and rank
 * held by the main screen's game, and goes back to the main screen on button 1.
 * tMainMode::askPlayerName reads the field after the window has closed, so closing must leave the
 * text in place.
 */
#include "tnewnamemode.h"

#include "GameScreens.h"
#include "tMainMode.h"

#include "engine/DirectText.h"
#include "engine/Display.h"

#include <string>

using namespace glimmerock::engine;

tnewnamemode::tnewnamemode() : tWindowedMode("NewName") {}

void tnewnamemode::Load()
{
    Name = "NewName";
    tWindowedMode::Load();
    InputCount = 1;
    tinputfield& f = Inputs[1];
    f.EnterEnds = true;
    f.X = X + 15;
    f.Y = Y + 104;
    f.Width = 210;
    f.Height = 29;
    f.TextDX = 5;
    f.TextDY = 5;
    f.FontHeight = 20;
    f.TextColor = 0xFFFFFF;
    f.FontName = "Arial";
    f.MaxLength = 20;
    // What the player typed stays for the next entry, even if the window
    // is loaded again.
    if (!fieldReady_)
        f.Text = DefaultName;
    fieldReady_ = true;
}

std::string tnewnamemode::PlayerName() const
{
    return fieldReady_ ? Inputs[1].Text : std::string(DefaultName);
}

void tnewnamemode::DrawBackground()
{
    tWindowedMode::DrawBackground();
    SetFontColor(1, RGBToPixel(255, 255, 255));
    SetFontColor(2, RGBToPixel(80, 80, 80));
    // Both numbers are read at drawing time, so the game must have settled its score and rank
    // before the window opens.
    const glimmerock::StonesGame& game = Screens().main->Game();
    DrawFontText(*TheDisplay().ComposeSurface, 401, Y + 36, true,
                 "You have got " + std::to_string(game.score()) + " scores", 1);
    DrawFontText(*TheDisplay().ComposeSurface, 401, Y + 56, true,
                 "and gain " + std::to_string(game.newRank()) + " place!", 1);
}

void tnewnamemode::ButtonAction(int index)
{
    if (index != 1)
        return;
    PopMode();
    PushMode(Screens().main);
}
