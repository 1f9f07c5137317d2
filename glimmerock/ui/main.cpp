// glimmerock: the full-screen stones game.
#include "GameScreens.h"

#include "engine/platform/Startup.h"

#include "tInitMode.h"

using namespace glimmerock::engine;

int main(int argc, char** argv)
{
    // CreateGameScreens runs before Screens().init is read, and the callback hands that mode back
    // to RunGlimmerock.
    RunGlimmerock(argc, argv, [] {
        CreateGameScreens();
        return static_cast<tmode*>(Screens().init);
    });
}
