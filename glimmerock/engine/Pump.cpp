/*
 * Carries the player's input and the window's state to the current mode. The window's calls only
 * fill the shared queue and set flags in TheModes(); PumpMessages later turns these into steps:
 * one queued event, a look at the window system, or a redraw and idle tick. A main loop alternates
 * PumpMessages with WaitForWork, as RunModal does here. InputEnabled ties it together, since it
 * decides whether a nested pump may dispatch.
 */
#include "engine/Pump.h"

#include "engine/Display.h"
#include "engine/EngineParts.h"
#include "engine/Runtime.h"

#include <chrono>
#include <thread>

namespace glimmerock::engine {

namespace {

// Clears InputEnabled while a mode operation runs and sets it afterwards.
class InputGuard {
public:
    InputGuard() { TheModes().InputEnabled = false; }
    ~InputGuard() { TheModes().InputEnabled = true; }
};
} // namespace

PumpState& ThePump()
{
    if (!Parts().pump)
        NoEngine("pump");
    return *Parts().pump;
}

// The pointer is kept here and inside the sleep handler, and neither owns it. The platform must
// therefore outlive both, or be taken out with a null call first, which also gives EngineSleep
// back its plain sleep.
void SetPumpPlatform(PumpPlatform* platform)
{
    ThePump().platform = platform;
    if (platform)
        SetSleepHandler([platform](int ms) { platform->SleepMs(ms); });
    else
        SetSleepHandler(nullptr);
}

void InitPump()
{
    ThePump().queue.clear();
    TheModes().InputEnabled = true;
    TheModes().AppActive = true;
    TheModes().PressSeen = false;
    TheModes().LoadRestorePending = false;
}

void QueueInput(const InputEvent& e)
{
    // The queue only overflows if the program stops pumping; the newest
    // events are dropped then, never the order of the ones kept.
    if (ThePump().queue.size() < InputQueueCapacity)
        ThePump().queue.push_back(e);
}

void WindowMouseMove(int x, int y, uint16_t buttons)
{
    MoveCursor(x, y);
    // Each coordinate is cut to 16 bits and DispatchInput widens it with its sign again: x = -3, y
    // = 10 travel as 0x000AFFFD.
    QueueInput({InputMessage::MouseMove, buttons, uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)});
}

void WindowActivated(bool active)
{
    TheModes().AppActive = active;
    if (!TheDisplay().EngineRunning && !active)
        TheModes().LoadRestorePending = true;
    // RestorePending holds back queued input and idle ticks until PumpMessages has called
    // RestoreSurfaces.
    if (TheDisplay().EngineRunning && active)
        TheModes().RestorePending = true;
}

void WindowDestroyed()
{
    FatalStop();
}

const std::deque<InputEvent>& PendingInput()
{
    return ThePump().queue;
}

void ClearPendingInput()
{
    ThePump().queue.clear();
}

int IdleWaitMs()
{
    if (!TheModes().AppActive || TheModes().RestorePending || TheModes().RedrawPending ||
        (TheModes().InputEnabled && !ThePump().queue.empty()))
        return 0;
    if (!TheModes().InputEnabled)
        return -1; // nested waits take in events only; idle ticks do not run
    tmode* m = CurrentMode();
    return m ? m->IdleWaitMs() : -1;
}

void WaitForWork()
{
    const int ms = IdleWaitMs();
    if (ms == 0)
        return;
    if (ThePump().platform)
        ThePump().platform->WaitForEvents(ms);
    else
        EngineSleep(ms < 0 ? 5 : std::min(ms, 5));
}

void DispatchInput(const InputEvent& e)
{
    tmode* mode = CurrentMode();
    // Lives until the handler has returned, so a PumpMessages call made by the handler cannot
    // dispatch the next event into the middle of it.
    InputGuard guard;
    const int x = static_cast<int16_t>(e.param2 & 0xFFFF);
    const int y = static_cast<int16_t>(e.param2 >> 16);
    switch (e.message) {
    case InputMessage::KeyDown:
        if (mode)
            mode->KeyDown(e.param1);
        break;
    case InputMessage::KeyUp:
        if (mode)
            mode->KeyUp(e.param1);
        break;
    case InputMessage::LeftDown:
        TheModes().LeftDown = true;
        if (mode)
            mode->MouseDown(1, x, y);
        TheModes().PressSeen = true;
        break;
    case InputMessage::LeftUp:
        TheModes().LeftDown = false;
        // InitPump clears PressSeen, so a release whose press came before the start never reaches
        // a mode.
        if (TheModes().PressSeen && mode)
            mode->MouseUp(1, x, y);
        break;
    case InputMessage::RightDown:
        TheModes().RightDown = true;
        if (mode)
            mode->MouseDown(2, x, y);
        break;
    case InputMessage::RightUp:
        TheModes().RightDown = false;
        if (mode)
            mode->MouseUp(2, x, y);
        break;
    case InputMessage::MouseMove:
        // The held buttons travel with every move, which corrects the flags if a press or release
        // was missed: 1 is left only, 3 is both.
        TheModes().LeftDown = (e.param1 & 1) != 0;
        TheModes().RightDown = (e.param1 & 2) != 0;
        // Passes the cursor as it stands now, not the queued point, so after several quick moves
        // the mode sees the latest position each time.
        if (mode)
            mode->MouseMove(TheDisplay().CursorX, TheDisplay().CursorY);
        break;
    }
}

void PumpMessages()
{
    for (;;) {
        bool messageArrived = false;
        // Queued input waits while the window is inactive and until a
        // restore after re-activation has run.
        if (TheModes().InputEnabled && TheModes().AppActive && !ThePump().queue.empty() && !TheModes().RestorePending) {
            // Taken off the queue before dispatching, because a modal loop started by the handler
            // reads the same queue.
            const InputEvent e = ThePump().queue.front();
            ThePump().queue.pop_front();
            DispatchInput(e);
        } else if (ThePump().platform && ThePump().platform->ProcessWindowEvents()) {
            messageArrived = true;
        } else if (TheModes().InputEnabled && !TheModes().RestorePending) {
            if (TheModes().RedrawPending) {
                if (tmode* m = CurrentMode())
                    m->Redraw(true);
                TheModes().RedrawPending = false;
            }
            if (TheModes().AppActive) {
                if (tmode* m = CurrentMode()) {
                    InputGuard guard;
                    m->Idle();
                }
            }
        }
        if (!TheModes().AppActive) {
            // Inactive: rest until the window system has something for us.
            if (ThePump().platform)
                ThePump().platform->WaitForEvents(-1);
            else
                EngineSleep(20);
        }
        // Go round again after a window event, since it may have queued input or changed the flags
        // tested above.
        if (messageArrived || !TheModes().AppActive)
            continue;
        if (TheModes().RestorePending) {
            RestoreSurfaces();
            if (TheModes().RestorePending)
                continue;
        }
        return;
    }
}

void RunModal(tWindowedMode* mode)
{
    PushMode(mode);
    // A caller inside a dispatched operation has input switched off, and the modal loop would
    // never receive a key or click without this.
    TheModes().InputEnabled = true;
    while (CurrentMode() == mode) {
        PumpMessages();
        WaitForWork();
    }
    // Back to the state of a running operation; the caller's InputGuard sets the flag again when
    // that operation ends.
    TheModes().InputEnabled = false;
}

} // namespace glimmerock::engine
