#include "engine/Pump.h"

#include "engine/Display.h"
#include "engine/Runtime.h"

#include <chrono>
#include <thread>

namespace glimmerock::engine {


namespace {
std::deque<InputEvent> g_queue;
PumpPlatform* g_platform = nullptr;

// Clears InputEnabled while a mode operation runs and sets it afterwards.
class InputGuard {
public:
    InputGuard() { InputEnabled = false; }
    ~InputGuard() { InputEnabled = true; }
};
} // namespace

void SetPumpPlatform(PumpPlatform* platform)
{
    g_platform = platform;
    if (platform)
        SetSleepHandler([platform](int ms) { platform->SleepMs(ms); });
    else
        SetSleepHandler(nullptr);
}

void InitPump()
{
    g_queue.clear();
    InputEnabled = true;
    AppActive = true;
    PressSeen = false;
    LoadRestorePending = false;
}

void QueueInput(const InputEvent& e)
{
    // The queue only overflows if the program stops pumping; the newest
    // events are dropped then, never the order of the ones kept.
    if (g_queue.size() < InputQueueCapacity)
        g_queue.push_back(e);
}

void WindowMouseMove(int x, int y, uint16_t buttons)
{
    MoveCursor(x, y);
    QueueInput({InputMessage::MouseMove, buttons, uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)});
}

void WindowActivated(bool active)
{
    AppActive = active;
    if (!EngineRunning && !active)
        LoadRestorePending = true;
    if (EngineRunning && active)
        RestorePending = true;
}

void WindowDestroyed() { FatalStop(); }

const std::deque<InputEvent>& PendingInput() { return g_queue; }

void ClearPendingInput() { g_queue.clear(); }

int IdleWaitMs()
{
    if (!AppActive || RestorePending || RedrawPending || (InputEnabled && !g_queue.empty()))
        return 0;
    if (!InputEnabled)
        return -1;  // nested waits take in events only; idle ticks do not run
    tmode* m = CurrentMode();
    return m ? m->IdleWaitMs() : -1;
}

void WaitForWork()
{
    const int ms = IdleWaitMs();
    if (ms == 0)
        return;
    if (g_platform)
        g_platform->WaitForEvents(ms);
    else
        EngineSleep(ms < 0 ? 5 : std::min(ms, 5));
}

void DispatchInput(const InputEvent& e)
{
    tmode* mode = CurrentMode();
    InputGuard guard;
    const int x = static_cast<int16_t>(e.param2 & 0xFFFF);
    const int y = static_cast<int16_t>(e.param2 >> 16);
    switch (e.message) {
    case InputMessage::KeyDown:
        if (mode) mode->KeyDown(e.param1);
        break;
    case InputMessage::KeyUp:
        if (mode) mode->KeyUp(e.param1);
        break;
    case InputMessage::LeftDown:
        LeftDown = true;
        if (mode) mode->MouseDown(1, x, y);
        PressSeen = true;
        break;
    case InputMessage::LeftUp:
        LeftDown = false;
        if (PressSeen && mode)
            mode->MouseUp(1, x, y);
        break;
    case InputMessage::RightDown:
        RightDown = true;
        if (mode) mode->MouseDown(2, x, y);
        break;
    case InputMessage::RightUp:
        RightDown = false;
        if (mode) mode->MouseUp(2, x, y);
        break;
    case InputMessage::MouseMove:
        LeftDown = (e.param1 & 1) != 0;
        RightDown = (e.param1 & 2) != 0;
        if (mode) mode->MouseMove(CursorX, CursorY);
        break;
    }
}

void PumpMessages()
{
    for (;;) {
        bool messageArrived = false;
        // Queued input waits while the window is inactive and until a
        // restore after re-activation has run.
        if (InputEnabled && AppActive && !g_queue.empty() && !RestorePending) {
            const InputEvent e = g_queue.front();
            g_queue.pop_front();
            DispatchInput(e);
        } else if (g_platform && g_platform->ProcessWindowEvents()) {
            messageArrived = true;
        } else if (InputEnabled && !RestorePending) {
            if (RedrawPending) {
                if (tmode* m = CurrentMode())
                    m->Redraw(true);
                RedrawPending = false;
            }
            if (AppActive) {
                if (tmode* m = CurrentMode()) {
                    InputGuard guard;
                    m->Idle();
                }
            }
        }
        if (!AppActive) {
            // Inactive: rest until the window system has something for us.
            if (g_platform)
                g_platform->WaitForEvents(-1);
            else
                EngineSleep(20);
        }
        if (messageArrived || !AppActive)
            continue;
        if (RestorePending) {
            RestoreSurfaces();
            if (RestorePending)
                continue;
        }
        return;
    }
}

void RunModal(tWindowedMode* mode)
{
    PushMode(mode);
    InputEnabled = true;
    while (CurrentMode() == mode) {
        PumpMessages();
        WaitForWork();
    }
    InputEnabled = false;
}

} // namespace glimmerock::engine
