#include "engine/Engine.h"

#include "engine/DirectText.h"
#include "engine/Display.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"

namespace glimmerock::engine {

Engine::Engine()
{
    ResetFontEngine();
    InitPackageReader();
    InitPump();
    InitColors();
    StartLog();
    InitModes();
    InitDisplayDefaults();
    InputEnabled = false;
    SetKeepAlive(PumpMessages);
}

Engine::~Engine()
{
    SetKeepAlive(nullptr);
    SetPumpPlatform(nullptr);
    SetPresentHandler(nullptr);
    SetKeyStateHandler(nullptr);
    SetStopRescue(nullptr);
    SetFatalMessageHandler(nullptr);
    InitModes();
    SetHandCursorQuery(nullptr);
    ClosePackage();
    ClearSurfaceCache();
    ResetFontEngine();
    for (SurfacePtr* s : {&PrimarySurface, &BackSurface, &ComposeSurface, &SnapshotSurface, &NextScreenSurface,
                          &CursorSurface, &CursorSaveSurface, &HandSurface})
        s->reset();
    for (SurfacePtr& s : CursorPictures)
        s.reset();
    EngineRunning = false;
    RestorePending = RedrawPending = LeftDown = RightDown = false;
}

void Engine::Start(tmode* startMode)
{
    StartDisplay();
    if (startMode)
        SetOnlyMode(startMode);
    DisplayRunning();
    InputEnabled = true;
    // The threshold maps of the dissolves are made while the start screen is
    // up, not before it: the start screen comes in with the band slide.
    InitTransitions();
}

void Engine::CreateSurfaces() { CreateDisplaySurfaces(); }

} // namespace glimmerock::engine
