#include "tNagScrMode.h"

#include "GameScreens.h"

tNagScrMode::tNagScrMode() : tmode("NagScreen") {}

void tNagScrMode::Load()
{
    Name = "NagScreen";
    tmode::Load();
    for (int i = 2; i <= ButtonCount; ++i)
        Buttons[i].HandCursor = true;
}

void tNagScrMode::ButtonAction(int index)
{
    if (index == 1)
        PopMode(); // the only mode on the stack: the program ends
    else if (index >= 2 && index <= 6)
        OpenWebPage(WebPage(index - 1));
}
