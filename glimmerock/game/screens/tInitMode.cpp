#include "tInitMode.h"

#include "GameScreens.h"
#include "tHiScoresMode.h"
#include "tMainMode.h"
#include "tMesMode.h"
#include "tNagScrMode.h"
#include "tnewnamemode.h"

#include "engine/Display.h"
#include "engine/Pictures.h"
#include "engine/Pump.h"
#include "engine/Runtime.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace glimmerock::engine;

tInitMode::tInitMode() : tmode("Init") {}

void tInitMode::Load()
{
    Name = "Init";
    tmode::Load();
}

void tInitMode::Activate()
{
    TheModes().PreviousMode = this;
    if (!std::exchange(LoadedAhead, false))
        Load();
    // The start screen comes up first; the game screen loads while it is
    // shown, so it is ready before the player can press anything. The
    // windows and the closing screen load on their first use: most runs
    // never open some of them, and each keeps a full-screen picture.
    tmode::Activate();
    Screens().main->Load();
    CheckScreens();
    ClearInputQueue();
#if defined(__GLIBC__)
    // Loading ran the layer scripts on large scratch canvases; hand that
    // memory back rather than keep it for the whole run.
    malloc_trim(0);
#endif
}

void tInitMode::CheckScreens()
{
    if (checked_)
        return;
    // Damage found now stops the program before a game has begun, with a
    // message naming the file; the pictures themselves load on first use.
    const GameScreens& s = Screens();
    PictureCheck pictures;
    const tmode* const screens[] = {s.main, s.message, s.newName, s.hiScores, s.nagScreen};
    for (const tmode* mode : screens) {
        if (mode->Loaded)
            continue;
        if (const std::string problem = mode->CheckFiles(pictures); !problem.empty())
            FatalStop(problem);
    }
    checked_ = true;
    LogLine("Screens checked");
}

void tInitMode::startGame()
{
    TheDisplay().CursorShown = true;
    SetCursorPicture(1);
    PushMode(Screens().main);
}

void tInitMode::MouseDown(int, int, int)
{
    startGame();
}

void tInitMode::KeyDown(int)
{
    startGame();
}
