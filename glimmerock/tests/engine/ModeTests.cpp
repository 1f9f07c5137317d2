/*
 * Drives engine modes through loading, mouse and keyboard input, text fields, windows and the mode
 * stack, using a small set of pictures and button lists written afresh for each test. Recording
 * subclasses of the mode classes note the actions they receive, and the tests compare those notes
 * with pixels read back from the display. Time and key states come from the fixture instead of the
 * machine, so transitions, the caret and letter case are repeatable. Modes are locals of the test
 * bodies, so the engine must let go of them before the next test begins.
 */
#include "EngineFixture.h"

#include "engine/VirtualKeys.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

using namespace glimmerock::engine;

namespace {

const Rgb Grey{100, 100, 100}, Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255};

// A mode that records its actions and redraws.
class RecordingMode : public tmode {
public:
    using tmode::tmode;
    std::vector<int> actions;
    int redraws = 0;
    int mouseUps = 0;
    // Does not call the base class, so an action leaves no trace but its index in the list.
    void ButtonAction(int index) override { actions.push_back(index); }
    // Counts the call and still passes it on, because the tests also look at the pixels that the
    // redraw leaves.
    void Redraw(bool full) override
    {
        ++redraws;
        tmode::Redraw(full);
    }
    void MouseUp(int button, int x, int y) override
    {
        ++mouseUps;
        tmode::MouseUp(button, x, y);
    }
};

// A window whose button 1 closes it. PopMode runs inside the window's own action, so the key press
// that triggered it returns into a mode that is no longer on the stack.
class RecordingWindow : public tWindowedMode {
public:
    using tWindowedMode::tWindowedMode;
    std::vector<int> actions;
    void ButtonAction(int index) override
    {
        actions.push_back(index);
        if (index == 1)
            PopMode();
    }
};

class Modes : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The clock runs 60 ms per reading, so transitions finish in a few passes.
        SetClockOverride([this] { return clock_ += 60; });
        // Keys missing from keys_ read as 0, neither down nor toggled. The count test comes first
        // because keys_[key] alone would insert an entry for each key asked about.
        SetKeyStateHandler([this](int key) { return keys_.count(key) ? keys_[key] : short(0); });
        WriteFile("Modes/Test/Image.bmp", MakeSolidBmp(800, 600, Grey), true);
        // The first number is how many buttons follow. Each row then holds x, y, width, height and
        // hot key, 65 being 'A', and a last number that is 1 just for button 2, the one later
        // expected to be ColorKeyed. Buttons 1 and 3 overlap, and buttons 1 and 2 share a key, so
        // that the order of precedence can be tested.
        WriteText("Modes/Test/buttons.inf", "3\n10 10 50 20 65 0\n100 10 50 20 65 1\n10 10 30 30 0 0\n", true);
        // Three kinds of picture exist per button number: but is shown under the mouse, defbut
        // when idle and prbut while pressed. Button 1 has no pressed picture and button 2 no idle
        // one, which gives the tests both fallbacks.
        WriteFile("Modes/Test/but1.bmp", MakeSolidBmp(50, 20, Red), true);
        WriteFile("Modes/Test/defbut1.bmp", MakeSolidBmp(50, 20, Green), true);
        WriteFile("Modes/Test/but2.bmp", MakeSolidBmp(50, 20, Blue), true);
        WriteFile("Modes/Test/prbut2.bmp", MakeSolidBmp(50, 20, Green), true);
        WriteFile("Modes/Test/but3.bmp", MakeSolidBmp(30, 30, Red), true);
        WriteFile("Modes/Bare/Image.bmp", MakeSolidBmp(800, 600, Blue), true);
        WriteFile("Modes/Win/Image.bmp", MakeSolidBmp(400, 300, Green), true);
        WriteText("Modes/Win/size.inf", "400 300\n", true);
        WriteText("Modes/Win/buttons.inf", "1\n10 10 40 40 13 0\n", true);
        WriteFile("Modes/Win/but1.bmp", MakeSolidBmp(40, 40, Red), true);
    }
    // The modes a test entered were locals of its body and are already destroyed here, while the
    // stack may still point to them. InitModes therefore runs before the base class tears down the
    // rest.
    void TearDown() override
    {
        InitModes();
        EngineTest::TearDown();
    }
    // Fields are numbered from 1, so the count is raised before it is used as the index. The first
    // field lies at y 140 and the second at y 180; with a height of 30 they do not overlap.
    void AddField(tmode& m, const std::string& text, bool enterEnds = false, int maxLength = 12)
    {
        tinputfield& f = m.Inputs[++m.InputCount];
        f.X = 300;
        f.Y = 100 + 40 * m.InputCount;
        f.Width = 200;
        f.Height = 30;
        f.Text = text;
        f.EnterEnds = enterEnds;
        f.MaxLength = maxLength;
    }
    // Starts at 0 and grows by 60 with each reading, so elapsed time depends on how often the
    // engine asks, not on the speed of the machine.
    uint32_t clock_ = 0;
    std::map<int, short> keys_;
};

} // namespace

TEST_F(Modes, LoadReadsButtonsAndPictures)
{
    RecordingMode m("Test");
    SetOnlyMode(&m);
    EXPECT_TRUE(m.Loaded);
    ASSERT_EQ(m.ButtonCount, 3);
    EXPECT_EQ(m.Buttons[1].HotKey, 65);
    EXPECT_TRUE(m.Buttons[1].IdleImage);
    // With no prbut1 picture, the pressed state shares the hover picture.
    EXPECT_EQ(m.Buttons[1].PressedImage, m.Buttons[1].HoverImage);
    EXPECT_FALSE(m.Buttons[2].IdleImage);
    EXPECT_NE(m.Buttons[2].PressedImage, m.Buttons[2].HoverImage);
    EXPECT_TRUE(m.Buttons[2].ColorKeyed);
    EXPECT_TRUE(m.Buttons[2].Visible && m.Buttons[2].Shown);
    EXPECT_NE(ReadWritable("Log.txt").find("Test loading"), std::string::npos);
    // After the transition the screen shows the background and the idle picture of button 1.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(400, 400), Px(Grey));
    // This point lies inside button 3 as well, but that button has no idle picture to cover the
    // green one.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(20, 15), Px(Green));

    RecordingMode bare("Bare");
    SetOnlyMode(&bare);
    EXPECT_EQ(bare.ButtonCount, 0);
    // The point and the key that would fire button 1 of "Test" do nothing in a mode without a
    // buttons file.
    bare.MouseUp(1, 20, 15);
    bare.KeyDown('A');
    EXPECT_TRUE(bare.actions.empty());
}

TEST_F(Modes, HitTestsAndHotKeys)
{
    RecordingMode m("Test");
    SetOnlyMode(&m);
    EXPECT_EQ(m.ButtonAt(10, 10), 1); // button 3 overlaps; the lower index wins
    // The right and bottom edges are exclusive: x 10 with width 50 covers 10 to 59, and y 10 with
    // height 20 covers 10 to 29.
    EXPECT_EQ(m.ButtonAt(59, 29), 1);
    EXPECT_EQ(m.ButtonAt(60, 29), 0);
    EXPECT_EQ(m.ButtonAt(149, 10), 2);
    m.KeyDown('A'); // buttons 1 and 2 share the key
    EXPECT_EQ(m.actions, std::vector<int>{1});
    // Hiding a button takes it out of both searches, so the key passes to button 2 and the point
    // (20, 20) to button 3.
    m.Buttons[1].Visible = false;
    m.KeyDown('A');
    EXPECT_EQ(m.actions, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.ButtonAt(20, 20), 3);
    m.Buttons[2].Visible = false;
    m.KeyDown('A');
    EXPECT_EQ(m.actions.size(), 2u);
}

TEST_F(Modes, MouseRedrawsOnlyWhenTheHoverChanges)
{
    RecordingMode m("Test");
    SetOnlyMode(&m);
    // Read after the mode is entered, so the frames of the opening transition are not counted.
    const uint32_t frames = TheDisplay().FrameCounter;
    m.MouseMove(120, 15);
    EXPECT_EQ(m.HoverButton, 2);
    EXPECT_EQ(TheDisplay().FrameCounter, frames + 1);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(120, 15), Px(Blue));
    m.MouseMove(125, 18); // within the same button
    EXPECT_EQ(TheDisplay().FrameCounter, frames + 1);
    // Leaving button 2 and entering button 1 are drawn together, which costs one frame and not
    // two.
    m.MouseMove(20, 15); // straight onto another
    EXPECT_EQ(TheDisplay().FrameCounter, frames + 2);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(20, 15), Px(Red));
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(120, 15), Px(Grey)); // button 2 has no idle picture

    m.MouseDown(1, 120, 15);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(120, 15), Px(Green)); // its pressed picture
    m.MouseDown(2, 20, 15);                                              // right presses are ignored
    m.MouseUp(1, 20, 15);                                                // released over another button: that one fires
    EXPECT_EQ(m.actions, std::vector<int>{1});
    // The right button is ignored on release as well, so the list still holds the one action.
    m.MouseUp(2, 20, 15);
    EXPECT_EQ(m.actions.size(), 1u);
}

TEST_F(Modes, InputFieldEditing)
{
    RecordingMode m("Bare");
    AddField(m, "Preset");
    AddField(m, "", true);
    // Set by hand because this test neither loads the mode nor puts it on the stack; Activate and
    // KeyDown are called on it directly.
    m.Loaded = true;
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::string text1, text2;
        int focus;
    };
    // vk::Shift in a key list is just a key press; whether letters come out as capitals depends on
    // keys_. In the length case "Preset" has 6 characters and 8 letters are typed, so the limit of
    // 12 keeps A to F and drops G and H.
    const Case cases[] = {
        {"a letter is appended to a preset text", {'A'}, "Preseta", "", 1},
        {"the first Backspace clears a preset text", {vk::Back}, "", "", 1},
        {"after any other key Backspace removes one", {vk::Shift, vk::Back}, "Prese", "", 1},
        {"space and digits", {vk::Space, '4', '2'}, "Preset 42", "", 1},
        {"Tab moves on and wraps", {vk::Tab, 'B', vk::Tab, 'C'}, "Presetc", "b", 1},
        {"Enter moves on from a field that does not end with it", {vk::Return, 'Z'}, "Preset", "z", 2},
        {"cut to the maximum length", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, "PresetABCDEF", "", 1},
        {"keypad digits without Num Lock do nothing", {vk::Numpad0 + 7}, "Preset", "", 1},
        {"unknown keys do nothing", {vk::F1, vk::Left}, "Preset", "", 1},
    };
    for (const Case& c : cases) {
        keys_.clear();
        if (std::string(c.what) == "cut to the maximum length")
            keys_[vk::Shift] = KeyStateDown;
        m.Inputs[1].Text = "Preset";
        m.Inputs[2].Text = "";
        // Puts the focus back on field 1 and lets the first Backspace clear the whole text again.
        // Without it a case would start from what the one before left behind, such as the focus on
        // field 2 after the Enter case.
        m.Activate();
        for (int k : c.keys)
            m.KeyDown(k);
        EXPECT_EQ(m.Inputs[1].Text, c.text1) << c.what;
        EXPECT_EQ(m.Inputs[2].Text, c.text2) << c.what;
        EXPECT_EQ(m.FocusedInput, c.focus) << c.what;
    }
    EXPECT_TRUE(m.actions.empty());
    // Enter on a field that ends with Enter, and Escape anywhere, give action 0 without a redraw.
    m.Activate();
    // Moves to field 2, the one made with enterEnds. The redraws are counted after this key, since
    // moving the focus may itself redraw.
    m.KeyDown(vk::Tab);
    const int redraws = m.redraws;
    m.KeyDown(vk::Return);
    m.KeyDown(vk::Escape);
    EXPECT_EQ(m.actions, (std::vector<int>{0, 0}));
    EXPECT_EQ(m.redraws, redraws);
}

TEST_F(Modes, LetterCaseFollowsShiftAndCapsLock)
{
    RecordingMode m("Bare");
    AddField(m, "");
    struct Case {
        short shift, caps;
        char expected;
    };
    // Shift and Caps Lock cancel each other out: either one gives a capital, both together a small
    // letter.
    const Case cases[] = {
        {0, 0, 'q'},
        {KeyStateDown, 0, 'Q'},
        {0, KeyStateToggled, 'Q'},
        {KeyStateDown, KeyStateToggled, 'q'},
        {0, short(KeyStateToggled | KeyStateDown), 'q'}, // Caps Lock held down counts as off
    };
    for (const Case& c : cases) {
        keys_ = {{vk::Shift, c.shift}, {vk::Capital, c.caps}};
        m.Inputs[1].Text.clear();
        m.KeyDown('Q');
        EXPECT_EQ(m.Inputs[1].Text, std::string(1, c.expected)) << c.shift << " " << c.caps;
    }
    // Replaces the whole map, so Shift and Caps Lock are off again and Num Lock alone turns the
    // keypad key into a digit.
    keys_ = {{vk::NumLock, KeyStateToggled}};
    m.Inputs[1].Text.clear();
    m.KeyDown(vk::Numpad0 + 3);
    EXPECT_EQ(m.Inputs[1].Text, "3");
}

TEST_F(Modes, InputFieldTextStaysInsideItsBox)
{
    RecordingMode m("Bare");
    SetOnlyMode(&m);
    // Thirty letters stay below the limit of 40, so it is the box and not the maximum length that
    // has to hold the text back.
    AddField(m, std::string(30, 'W'), false, 40);
    tinputfield& f = m.Inputs[1];
    f.FontHeight = 24;
    f.TextDX = 4;
    f.TextDY = 3;
    m.DrawControls();
    const Surface& back = *TheDisplay().BackSurface;
    // The background has a single colour, so one pixel taken at x 650, beyond the scanned columns
    // 500 to 639, serves as the reference for all of them.
    const uint16_t outside = back.PixelAt(f.X + f.Width + 150, f.Y + f.Height / 2);
    int changed = 0, inked = 0;
    for (int y = f.Y; y < f.Y + f.Height; ++y) {
        for (int x = f.X + f.Width; x < f.X + f.Width + 140; ++x)
            changed += back.PixelAt(x, y) != outside;
        for (int x = f.X + 4; x < f.X + f.Width - 4; ++x)
            inked += back.PixelAt(x, y) != 0;
    }
    EXPECT_EQ(changed, 0); // nothing drawn right of the field
    EXPECT_GT(inked, 0);   // but the text is there inside it
}

TEST_F(Modes, IdleAnimatesTheCaret)
{
    RecordingMode m("Bare");
    SetOnlyMode(&m);
    const int before = m.redraws;
    m.Idle();
    EXPECT_EQ(m.redraws, before); // no fields: nothing to animate
    AddField(m, "x");
    m.FocusedInput = 1;
    const char expected[3] = {'-', '\\', '/'};
    for (uint32_t t : {0u, 300u, 600u, 900u, 1250u}) {
        // Freezes the clock at t in place of the fixture's running one, so the caret does not
        // depend on how many readings Idle makes.
        SetClockOverride([t] { return t; });
        m.Idle();
        // The caret changes every 300 ms and repeats after three signs: 900 / 300 = 3 gives sign 0
        // again, and 1250 / 300 = 4 gives sign 1.
        EXPECT_EQ(TheModes().CaretChar, expected[(t / 300) % 3]) << t;
    }
    EXPECT_EQ(m.redraws, before + 5);
}

TEST_F(Modes, WindowedModeSitsOverTheScreenWithAShadow)
{
    RecordingMode base("Bare");
    SetOnlyMode(&base);
    RecordingWindow w("Win");
    PushMode(&w);
    // A width of 400 on a screen of 800 is centred at (800 - 400) / 2 = 200. The height is not
    // centred: that would give 150, and the window sits higher, at 100.
    EXPECT_EQ(w.X, 200);
    EXPECT_EQ(w.Y, 100);
    EXPECT_EQ(ModeDepth(), 2);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(300, 200), Px(Green));
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(100, 100), Px(Blue));             // the screen behind shows
    // The window covers x 200 to 599 and y 100 to 399, so both shadow samples lie 4 pixels past
    // its edge.
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(603, 300), Darken(Px(Blue), 56)); // right shadow
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(300, 402), Darken(Px(Blue), 56)); // bottom shadow
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(203, 402), Px(Blue));             // shadow starts 7 in
    // Its button is placed relative to the window.
    EXPECT_EQ(w.ButtonAt(215, 115), 1);
    // Return is key 13, the hot key in the window's buttons file. It fires button 1, whose action
    // pops the window and brings the base mode back to the screen.
    w.KeyDown(vk::Return);
    EXPECT_EQ(ModeDepth(), 1);
    EXPECT_EQ(CurrentMode(), &base);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(300, 200), Px(Blue));

    // A full-size window lies at the origin.
    WriteText("Modes/Win/size.inf", "800 600\n", true);
    RecordingWindow big("Win");
    PushMode(&big);
    EXPECT_EQ(big.X, 0);
    EXPECT_EQ(big.Y, 0);
}

TEST_F(Modes, TransitionsChosenByTheModeNames)
{
    // Entering "Init" slides bands; these checks only need it to end on the new picture.
    WriteFile("Modes/Init/Image.bmp", MakeSolidBmp(800, 600, Red), true);
    WriteFile("Modes/NagScreen/Image.bmp", MakeSolidBmp(800, 600, Green), true);
    RecordingMode init("Init"), nag("NagScreen"), bare("Bare");
    SetOnlyMode(&init);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(5, 5), Px(Red));
    PushMode(&bare);
    EXPECT_EQ(TheModes().PreviousMode, &init);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(5, 5), Px(Blue));
    SetOnlyMode(&nag);
    // The stack held two modes; SetOnlyMode replaces both with the new one.
    EXPECT_EQ(ModeDepth(), 1);
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(5, 5), Px(Green));
    // SetOnlyMode counts as entering by push too, although it replaced the stack.
    EXPECT_TRUE(TheModes().EnteredByPush);
}

// Ending this way is a normal exit: code 0, no reason, nothing in the report and a black screen.
// The fixture throws ProgramEnded in place of leaving the process, which lets the test look at the
// state afterwards.
TEST_F(Modes, PoppingTheLastModeEndsWithoutAnErrorReport)
{
    RecordingMode m("Bare");
    SetOnlyMode(&m);
    try {
        PopMode();
        FAIL() << "the program went on";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
        EXPECT_TRUE(e.reason.empty());
    }
    EXPECT_EQ(ReadWritable("Error.rep"), "");
    EXPECT_EQ(TheDisplay().PrimarySurface->PixelAt(400, 300), 0);
}

// Holds CheckFiles and Load to the same verdict: for each kind of damage the check must name the
// file and loading must end the program, and undamaged files must pass both.
TEST_F(Modes, CheckFilesFindsWhatLoadWouldStopOn)
{
    // Leaves a file that exists and begins like a picture but ends long before its 50 x 20 pixels
    // do.
    auto cut = [](std::vector<uint8_t> b) {
        b.resize(60);
        return b;
    };
    struct Case {
        const char* mode;
        // A function and not a finished change, because it may run only after the files have been
        // restored for its case.
        std::function<void()> damage;
        std::string file; // what the message names; empty: no damage
    };
    const Case cases[] = {
        {"Test", [] {}, ""},
        {"Win", [] {}, ""},
        {"Test", [&] { std::filesystem::remove(content_.filePath("Modes/Test/but3.bmp").toStdString()); },
         "modes\\Test\\but3"},
        {"Test", [&] { WriteText("Modes/Test/buttons.inf", "3\n10 10 50 20 65 0\n", true); }, "buttons.inf"},
        {"Test", [&] { WriteText("Modes/Test/buttons.inf", "1\n10 10 fifty 20 65 0\n", true); }, "buttons.inf"},
        {"Test", [&] { WriteFile("Modes/Test/prbut2.bmp", cut(MakeSolidBmp(50, 20, Green)), true); },
         "modes\\Test\\prbut2.bmp"},
        {"Test", [&] { std::filesystem::remove(content_.filePath("Modes/Test/Image.bmp").toStdString()); },
         "modes\\Test\\Image"},
        {"Win", [&] { std::filesystem::remove(content_.filePath("Modes/Win/size.inf").toStdString()); },
         "Modes\\Win\\size.inf"},
        {"Win", [&] { WriteText("Modes/Win/size.inf", "400 tall\n", true); }, "Modes\\Win\\size.inf"},
    };
    // Each case damages a fresh copy of the two modes' files.
    std::map<std::string, std::vector<uint8_t>> original;
    for (const char* dir : {"Modes/Test", "Modes/Win"})
        for (const auto& e : std::filesystem::directory_iterator(content_.filePath(dir).toStdString())) {
            std::ifstream in(e.path(), std::ios::binary);
            original[e.path().string()] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
    for (const Case& c : cases) {
        // Rewriting the saved files undoes edits and removals, which is all the cases do; a file
        // newly created by a case would stay for the later ones. Each stream is a temporary,
        // closed at the end of its statement and so before the damage is done.
        for (const auto& [path, bytes] : original)
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        c.damage();
        SCOPED_TRACE(c.file);
        std::unique_ptr<tmode> m;
        // "Win" needs the windowed class, as its cases expect size.inf to be read and checked.
        if (std::string(c.mode) == "Win")
            m = std::make_unique<RecordingWindow>(c.mode);
        else
            m = std::make_unique<RecordingMode>(c.mode);
        // New for each case, so no result about a picture is carried over to files that have
        // changed since.
        PictureCheck pictures;
        const std::string problem = m->CheckFiles(pictures);
        // Checking must leave the mode unloaded, so that the Load below really reads the files.
        EXPECT_FALSE(m->Loaded);
        if (c.file.empty()) {
            EXPECT_EQ(problem, "");
            EXPECT_NO_THROW(m->Load());
        } else {
            EXPECT_NE(problem.find(c.file), std::string::npos) << problem;
            EXPECT_THROW(m->Load(), ProgramEnded);
        }
    }
}

TEST_F(Modes, MalformedButtonsFileIsFatal)
{
    // The count and the first row are valid; the fault sits in the second row, so the reader has
    // to check each number and not just the start of the file.
    WriteText("Modes/Test/buttons.inf", "2\n1 2 3 4 5 0\n1 2 x 4 5 0\n", true);
    RecordingMode m("Test");
    EXPECT_THROW(SetOnlyMode(&m), ProgramEnded);
    EXPECT_NE(ReadWritable("Error.rep").find("buttons.inf"), std::string::npos);
}

TEST_F(Modes, EveryEngineStartsFromNothing)
{
    WriteFile("Modes/Test/Image.bmp", MakeSolidBmp(800, 600, {0, 0, 255}), true);
    RecordingMode m("Test");
    SetOnlyMode(&m);
    // Leaves marks in several parts of the engine: the cursor, a held button, a waiting key and
    // the transition maps. The two assertions on the maps make sure there is something to lose, or
    // the checks at the end would prove nothing.
    MoveCursor(120, 80);
    TheModes().LeftDown = true;
    QueueInput({InputMessage::KeyDown, 'A', 0});
    ASSERT_NE(TransitionMapData(TransitionMap::Noise), nullptr);
    ASSERT_FALSE(TheTransitions().noise.empty());

    // Destroys the old engine before the new one is built. The assignment alone would construct
    // the second while the first still existed.
    engine_.reset();
    engine_ = std::make_unique<Engine>(Setup());
    EXPECT_EQ(CurrentMode(), nullptr);
    EXPECT_EQ(ModeDepth(), 0);
    EXPECT_EQ(TheDisplay().PrimarySurface, nullptr);
    EXPECT_EQ(TheDisplay().CursorX, 0);
    EXPECT_FALSE(TheModes().LeftDown);
    EXPECT_TRUE(PendingInput().empty());
    EXPECT_TRUE(TheTransitions().noise.empty()) << "the maps are built by Start or on first use";
}
