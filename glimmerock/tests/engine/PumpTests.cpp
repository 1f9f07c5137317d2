/*
 * Tests the message pump against a scripted window system. Input enters a shared queue, either
 * directly or through a batch that the fake platform delivers, and PumpMessages hands it to the
 * current mode, which logs its calls as strings. Comparing whole logs checks the order of calls as
 * well as their number. The queue, TheModes() and TheDisplay() are shared state, so the fixture
 * installs its platform and mode before each test body runs.
 */
#include "EngineFixture.h"

#include "engine/VirtualKeys.h"

using namespace glimmerock::engine;

namespace {

// Loaded is set at once and Activate does nothing, so this mode can be pushed without any picture
// file on disk.
class TraceMode : public tmode {
public:
    TraceMode() : tmode("Trace") { Loaded = true; }
    std::vector<std::string> trace;
    // Runs inside KeyDown, after the key has been logged, so a test can pump again from within a
    // handler.
    std::function<void(int)> onKey;
    void Activate() override {}
    void KeyDown(int key) override
    {
        trace.push_back("key " + std::to_string(key));
        if (onKey)
            onKey(key);
    }
    void MouseDown(int b, int x, int y) override
    {
        trace.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(int b, int, int) override { trace.push_back("up " + std::to_string(b)); }
    void MouseMove(int x, int y) override { trace.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    // The suffix makes the log show the input state during the tick. A test that expects plain
    // "idle" therefore also checks that input was off while Idle ran.
    void Idle() override { trace.push_back(TheModes().InputEnabled ? "idle (input on)" : "idle"); }
    // -1 sets no time limit, 0 means the mode has work now, and a positive value is the longest
    // wait in milliseconds.
    int idleWait = -1;
    int IdleWaitMs() override { return idleWait; }
    void Redraw(bool) override { trace.push_back("redraw"); }
};

// A window system scripted by the test: each call delivers the next batch.
class FakePlatform : public PumpPlatform {
public:
    // A test that installs a new list has to set next back to 0 if earlier batches were used up.
    // Past the end, the platform reports that nothing was delivered.
    std::vector<std::function<void()>> batches;
    size_t next = 0;
    int sleeps = 0;
    bool ProcessWindowEvents() override
    {
        if (next >= batches.size())
            return false;
        // The index moves on before the batch runs, so a pump nested inside a batch would get the
        // following one.
        batches[next++]();
        return true;
    }
    // Sleeps and waits are only recorded, so the tests take no real time.
    void SleepMs(int) override { ++sleeps; }
    std::vector<int> waits;
    void WaitForEvents(int ms) override { waits.push_back(ms); }
};

class Pump : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        SetPumpPlatform(&platform_);
        PushMode(&mode_);
        TheDisplay().EngineRunning = true;
    }
    void TearDown() override
    {
        // The pump holds a pointer to a member of this fixture, so it is taken back before the
        // fixture goes away.
        SetPumpPlatform(nullptr);
        EngineTest::TearDown();
    }
    static InputEvent Key(int k) { return {InputMessage::KeyDown, uint16_t(k), 0}; }
    // Same packing as the real window uses: x in the low 16 bits, y in the high 16.
    static InputEvent Mouse(InputMessage m, int x, int y) { return {m, 0, uint32_t(x) | (uint32_t(y) << 16)}; }
    FakePlatform platform_;
    TraceMode mode_;
};

} // namespace

TEST_F(Pump, DispatchesOneEventPerPassThenIdles)
{
    QueueInput(Key('A'));
    QueueInput(Key('B'));
    PumpMessages();
    EXPECT_EQ(mode_.trace, std::vector<std::string>{"key 65"});
    PumpMessages();
    // The third pass finds the queue empty and so gives the mode its idle tick.
    PumpMessages();
    EXPECT_EQ(mode_.trace, (std::vector<std::string>{"key 65", "key 66", "idle"}));
    // Input is enabled again between passes, although the idle tick ran with it off.
    EXPECT_TRUE(TheModes().InputEnabled);
}

TEST_F(Pump, NestedPumpsTakeInEventsButDispatchNothing)
{
    mode_.onKey = [&](int key) {
        // B and C pass through this handler later; without the return they would install the
        // batches again.
        if (key != 'A')
            return;
        // An animation inside a handler: the window delivers more input.
        platform_.batches = {[] { QueueInput(Key('B')); }, [] { QueueInput(Key('C')); }};
        platform_.next = 0;
        PumpMessages();
        PumpMessages();
    };
    QueueInput(Key('A'));
    PumpMessages();
    // Each nested pass took in one batch, yet the log still ends at A. B and C wait in the queue
    // until the handler has returned.
    EXPECT_EQ(mode_.trace, std::vector<std::string>{"key 65"});
    EXPECT_EQ(PendingInput().size(), 2u);
    PumpMessages();
    PumpMessages();
    EXPECT_EQ(mode_.trace, (std::vector<std::string>{"key 65", "key 66", "key 67"}));
}

TEST_F(Pump, ClearedQueueDropsWhatArrivedWhileBusy)
{
    mode_.onKey = [&](int key) {
        if (key != 'A')
            return;
        // A long animation: the player types ahead, and the handler then
        // throws away what it does not want acted on.
        platform_.batches = {[] {
            QueueInput(Key('B'));
            QueueInput(Mouse(InputMessage::LeftDown, 1, 2));
        }};
        platform_.next = 0;
        PumpMessages();
        EXPECT_EQ(PendingInput().size(), 2u);
        ClearPendingInput();
    };
    QueueInput(Key('A'));
    PumpMessages();
    EXPECT_TRUE(PendingInput().empty());
    // Clearing drops only what was queued at that moment; a key that comes later is dispatched as
    // usual.
    QueueInput(Key('C'));
    PumpMessages();
    PumpMessages();
    EXPECT_EQ(mode_.trace, (std::vector<std::string>{"key 65", "key 67", "idle"}));
}

TEST_F(Pump, ReleaseOfAPressMadeBeforeActivationIsIgnored)
{
    // The cursor gets a position that differs from the event data, so the log shows which of the
    // two a move reports.
    TheDisplay().CursorX = 7;
    TheDisplay().CursorY = 9;
    // No press has been seen yet, so the release neither reaches the mode nor changes the button
    // state.
    DispatchInput(Mouse(InputMessage::LeftUp, 5, 5));
    EXPECT_TRUE(mode_.trace.empty());
    EXPECT_FALSE(TheModes().LeftDown);
    DispatchInput(Mouse(InputMessage::LeftDown, 5, 6));
    EXPECT_TRUE(TheModes().PressSeen);
    DispatchInput(Mouse(InputMessage::LeftUp, 5, 6));
    // The 3 sets both button flags. The position part is 0, but the mode is told 7,9, which comes
    // from the display's cursor.
    DispatchInput({InputMessage::MouseMove, 3, 0});
    EXPECT_TRUE(TheModes().LeftDown && TheModes().RightDown);
    DispatchInput(Mouse(InputMessage::RightDown, 1, 1));
    DispatchInput(Mouse(InputMessage::RightUp, 1, 1));
    EXPECT_EQ(mode_.trace, (std::vector<std::string>{"down 1 5,6", "up 1", "move 7,9", "down 2 1,1", "up 2"}));
    // A new activation forgets the press.
    tmode fresh("Bare");
    WriteFile("Modes/Bare/Image.bmp", MakeSolidBmp(8, 8, {0, 0, 0}), true);
    // Each reading advances the clock by 100, so code that waits for time to pass finishes at
    // once.
    SetClockOverride([t = 0u]() mutable { return t += 100; });
    fresh.Activate();
    EXPECT_FALSE(TheModes().PressSeen);
}

TEST_F(Pump, InactiveWindowWaitsAndRestoresFirst)
{
    QueueInput(Key('A'));
    WindowActivated(false);
    // Three empty passes while inactive, then the window comes back.
    platform_.batches = {[] {}, [] {}, [] { WindowActivated(true); }};
    // With this flag off, the redraw in the log can only come from the restore.
    TheModes().RedrawPending = false;
    PumpMessages();
    // The first two batches leave the window inactive, and each is followed by a wait without
    // limit. The third activates it, so no wait follows.
    EXPECT_EQ(platform_.waits, (std::vector<int>{-1, -1})); // one blocking wait per inactive pass
    EXPECT_EQ(platform_.sleeps, 0);
    // Activation asked for a restore; it ran (redrawing the mode) before any input.
    EXPECT_FALSE(TheModes().RestorePending);
    // The restore used up this pass; the key queued before the window went inactive is still there
    // for the next one.
    EXPECT_EQ(mode_.trace, (std::vector<std::string>{"redraw"}));
    PumpMessages();
    EXPECT_EQ(mode_.trace, (std::vector<std::string>{"redraw", "key 65"}));
}

TEST_F(Pump, WaitsOnlyAsLongAsTheModeHasNothingToDo)
{
    // Nothing to do: block in the window system until an event arrives.
    WaitForWork();
    mode_.idleWait = 250;
    WaitForWork();
    EXPECT_EQ(platform_.waits, (std::vector<int>{-1, 250}));
    // Work already waiting: no wait at all.
    platform_.waits.clear();
    // From here on each reason not to wait is set up alone: a mode with work, a queued event, then
    // a pending redraw.
    mode_.idleWait = 0;
    WaitForWork();
    mode_.idleWait = -1;
    QueueInput(Key('A'));
    WaitForWork();
    ClearPendingInput();
    TheModes().RedrawPending = true;
    WaitForWork();
    EXPECT_TRUE(platform_.waits.empty());
    // WaitForWork only decides whether to wait; it dispatches nothing, not even the pending
    // redraw.
    EXPECT_EQ(mode_.trace, std::vector<std::string>{});
}

TEST_F(Pump, InputFieldsWakeForTheirCaretOnly)
{
    SetClockOverride([] { return 1000u; });
    tmode plain("Plain");
    EXPECT_EQ(plain.IdleWaitMs(), -1);
    plain.InputCount = 1;
    EXPECT_EQ(plain.IdleWaitMs(), 200); // the caret turns at 1200
}

TEST_F(Pump, RedrawPendingRunsBeforeTheIdleTick)
{
    TheModes().RedrawPending = true;
    PumpMessages();
    // One pass does both: a redraw does not use up the idle tick.
    EXPECT_EQ(mode_.trace, (std::vector<std::string>{"redraw", "idle"}));
    EXPECT_FALSE(TheModes().RedrawPending);
}

TEST_F(Pump, MouseMovesMoveTheCursorAndQueue)
{
    WindowMouseMove(123, 45, 1);
    // The cursor moves as soon as the window reports it, before the queued event is dispatched.
    EXPECT_EQ(TheDisplay().CursorX, 123);
    EXPECT_EQ(TheDisplay().CursorY, 45);
    ASSERT_EQ(PendingInput().size(), 1u);
    EXPECT_EQ(PendingInput().front().message, InputMessage::MouseMove);
    for (size_t i = 0; i < InputQueueCapacity + 10; ++i)
        QueueInput(Key('X'));
    // The move and the extra keys exceed the capacity by 11, and the queue stays at its limit.
    EXPECT_EQ(PendingInput().size(), InputQueueCapacity);
    EXPECT_THROW(WindowDestroyed(), ProgramEnded);
}

TEST_F(Pump, RunModalPumpsUntilItsWindowIsGone)
{
    WriteFile("Modes/Win/Image.bmp", MakeSolidBmp(40, 30, {0, 255, 0}), true);
    WriteText("Modes/Win/size.inf", "40 30\n", true);
    SetClockOverride([t = 0u]() mutable { return t += 100; });
    struct Closing : tWindowedMode {
        Closing() : tWindowedMode("Win") {}
        void KeyDown(int key) override
        {
            // Popping itself is what lets RunModal return.
            if (key == vk::Escape)
                PopMode();
        }
    } win;
    // The caller runs from a dispatched operation, with input disabled.
    TheModes().InputEnabled = false;
    // Escape arrives only once the modal loop pumps. It must be dispatched although the caller had
    // input disabled, or the loop would not end.
    platform_.batches = {[] { QueueInput(Key(vk::Escape)); }};
    RunModal(&win);
    EXPECT_EQ(CurrentMode(), &mode_);
    // The caller gets back the input state it had before the call.
    EXPECT_FALSE(TheModes().InputEnabled);
}
