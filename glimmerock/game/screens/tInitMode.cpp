#include "tInitMode.h"

#include "GameScreens.h"
#include "tHiScoresMode.h"
#include "tMainMode.h"
#include "tNagScrMode.h"
#include "tnewnamemode.h"

#include "engine/Display.h"
#include "engine/Pump.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

tInitMode::tInitMode() : tmode("Init") {}

void tInitMode::Load()
{
    Name = "Init";
    tmode::Load();
}

void tInitMode::Activate()
{
    PreviousMode = this;
    Load();
    Screens().main->Load();
    tmode::Activate();
    Screens().newName->Load();
    Screens().hiScores->Load();
    Screens().nagScreen->Load();
    ClearInputQueue();
#if defined(__GLIBC__)
    // Loading the screens ran every layer script on large scratch canvases;
    // hand that memory back rather than keep it for the whole run.
    malloc_trim(0);
#endif
}

void tInitMode::startGame()
{
    CursorShown = true;
    SetCursorPicture(1);
    PushMode(Screens().main);
}

void tInitMode::MouseDown(int, int, int) { startGame(); }

void tInitMode::KeyDown(int) { startGame(); }
