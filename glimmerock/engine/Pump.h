// The message pump: the window only queues the player's input (and moves the
// software cursor); PumpMessages hands the queue to the current mode, runs its
// idle tick when nothing waits, and keeps the program inside itself while the
// window is inactive.
//
// InputEnabled guards against re-entrancy: it is cleared while a dispatched
// operation or idle tick runs, so nested PumpMessages calls (animations,
// waits) take in window events but dispatch no queued input.
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(6, "pump");

#include "engine/Modes.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>

namespace glimmerock::engine {

// Input messages queued by the window.
enum class InputMessage : uint16_t {
    KeyDown = 1,
    KeyUp,
    MouseMove,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
};

struct InputEvent {
    InputMessage message;
    uint16_t param1 = 0; // virtual-key code, or the mouse buttons held (bit 0 left, bit 1 right)
    uint32_t param2 = 0; // mouse: x in the low half, y in the high half
};

constexpr size_t InputQueueCapacity = 1024;

// What the pump needs from the window system.
class PumpPlatform {
public:
    virtual ~PumpPlatform() = default;
    // Called when the pump looks for window events: delivers whatever the
    // window system has waiting (the window calls WindowMouseMove,
    // QueueInput, WindowActivated, WindowDestroyed). Returns true when any
    // input or activation event arrived, so the pump looks again.
    virtual bool ProcessWindowEvents() = 0;
    // Called for the pump's timed waits (animations, restore attempts).
    virtual void SleepMs(int ms) = 0;
    // Called when the program has nothing to do: returns when a window event
    // arrived or after timeoutMs (-1: no limit). The default polls, as a
    // platform without a blocking wait must.
    virtual void WaitForEvents(int timeoutMs) { SleepMs(timeoutMs < 0 ? 5 : std::min(timeoutMs, 5)); }
};

// The pump's state, owned by the Engine (see ThePump).
struct PumpState {
    std::deque<InputEvent> queue;     // queued by the window, oldest first
    PumpPlatform* platform = nullptr; // SetPumpPlatform
};

// The pump of the Engine that is alive.
PumpState& ThePump();

void SetPumpPlatform(PumpPlatform* platform);

// Module start: empties the queue, InputEnabled := 1, AppActive := 1,
// PressSeen := 0, LoadRestorePending := 0.
void InitPump();

// ---- The window's side (called by the platform window) ----
void QueueInput(const InputEvent& e);
// Moves the software cursor, then queues the move.
void WindowMouseMove(int x, int y, uint16_t buttons);
void WindowActivated(bool active);
// The window was destroyed: the program ends through FatalStop.
[[noreturn]] void WindowDestroyed();

const std::deque<InputEvent>& PendingInput();
// Forgets every queued event that has not been dispatched yet (a screen that
// must not act on keys or clicks made while it was busy).
void ClearPendingInput();

// One run of the pump; returns when no window event waits.
void PumpMessages();
// How long the main loop may wait for window events before the pump has work:
// 0 when input, a redraw or a restore waits, else the current mode's
// IdleWaitMs (-1: until an event arrives).
int IdleWaitMs();
// Pushes a windowed mode and pumps until it has been popped.
void RunModal(tWindowedMode* mode);
// Waits as IdleWaitMs allows: blocks in the window system, so a program with
// nothing on the screen to move uses no processor time.
void WaitForWork();
// Hands one queued event to the current mode.
void DispatchInput(const InputEvent& e);

} // namespace glimmerock::engine
