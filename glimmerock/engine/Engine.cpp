#include "engine/Engine.h"

#include "engine/DirectText.h"
#include "engine/Display.h"
#include "engine/EngineParts.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"

namespace glimmerock::engine {

Engine::Engine(const RuntimeSetup& setup) : content_(setup)
{
    SetParts({&display_, &modes_, &transitions_, &pump_, {}});
    ResetFontEngine();
    InitPackageReader();
    InitPump();
    InitColors();
    StartLog();
    InitModes();
    InitDisplayDefaults();
    TheModes().InputEnabled = false;
    SetKeepAlive(PumpMessages);
}

Engine::~Engine()
{
    SetKeepAlive(nullptr);
    SetPumpPlatform(nullptr);
    SetStopRescue(nullptr);
    SetFatalMessageHandler(nullptr);
    ClosePackage();
    ClearSurfaceCache();
    ResetFontEngine();
    // The display, the mode stack and the pump go with their parts.
    SetParts({});
}

bool Engine::LoadAhead(tmode* startMode)
{
    try {
        PrepareDisplay();
        if (startMode) {
            startMode->Load();
            startMode->LoadedAhead = true;
        }
        return true;
    } catch (...) {
        // Back to how the Engine began; Start loads everything again.
        ClosePackage();
        ClearSurfaceCache();
        ResetFontEngine();
        display_.isPrepared = false;
        display_.prepared = {};
        if (startMode) {
            startMode->Loaded = false;
            startMode->LoadedAhead = false;
        }
        return false;
    }
}

void Engine::Start(tmode* startMode)
{
    // The window system's events wait until the start screen's first picture
    // is up: pumping them during the loads would only paint a black screen.
    SetKeepAlive([] {
        if (TheDisplay().PicturesShown > 0)
            PumpMessages();
    });
    StartDisplay();
    if (startMode)
        SetOnlyMode(startMode);
    SetKeepAlive(PumpMessages);
    DisplayRunning();
    TheModes().InputEnabled = true;
    // The threshold maps of the dissolves are made while the start screen is
    // up, not before it: the start screen comes in with the band slide.
    InitTransitions();
}

void Engine::CreateSurfaces()
{
    CreateDisplaySurfaces();
}

} // namespace glimmerock::engine
