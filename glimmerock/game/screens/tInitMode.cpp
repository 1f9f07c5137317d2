#include "tInitMode.h"

#include "GameScreens.h"
#include "tMainMode.h"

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
    // The start screen comes up first; the game screen loads while it is
    // shown, so it is ready before the player can press anything. The
    // windows and the closing screen load on their first use: most runs
    // never open some of them, and each keeps a full-screen picture.
    tmode::Activate();
    Screens().main->Load();
    ClearInputQueue();
#if defined(__GLIBC__)
    // Loading ran the layer scripts on large scratch canvases; hand that
    // memory back rather than keep it for the whole run.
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
