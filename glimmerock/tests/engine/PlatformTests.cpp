/*
 * Checks the window layer from Qt's side: how key codes become virtual keys, how lock states are
 * deduced from key events, and how a 4:3 picture is fitted into a window of another shape. The
 * window tests send synthetic Qt events to a GameWindow, then read what arrived in the shared
 * input queue and in TheDisplay().
 */
#include "EngineFixture.h"

#include "engine/VirtualKeys.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/KeyMap.h"

#include <QApplication>
#include <QTest>

using namespace glimmerock::engine;

TEST(KeyMapping, QtKeysBecomeVirtualKeys)
{
    struct Case {
        int qt;
        bool keypad;
        int vk;
    };
    // The pair for Key_5 shows that the keypad flag alone can change the result. A shifted symbol
    // goes back to its digit key, and a key without a virtual code gives 0.
    const Case cases[] = {
        {Qt::Key_A, false, 'A'},
        {Qt::Key_Z, false, 'Z'},
        {Qt::Key_5, false, '5'},
        {Qt::Key_5, true, vk::Numpad0 + 5},
        {Qt::Key_Backspace, false, vk::Back},
        {Qt::Key_Tab, false, vk::Tab},
        {Qt::Key_Return, false, vk::Return},
        {Qt::Key_Enter, true, vk::Return},
        {Qt::Key_Escape, false, vk::Escape},
        {Qt::Key_Space, false, vk::Space},
        {Qt::Key_Left, false, vk::Left},
        {Qt::Key_Down, false, vk::Down},
        {Qt::Key_F1, false, vk::F1},
        {Qt::Key_Shift, false, vk::Shift},
        {Qt::Key_CapsLock, false, vk::Capital},
        {Qt::Key_Exclam, false, '1'},
        {Qt::Key_Pause, false, vk::Pause},
        {Qt::Key_Eacute, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromQt(c.qt, c.keypad), c.vk) << std::hex << c.qt;
}

TEST(KeyMapping, LockStatesAreLearnedFromTheKeys)
{
    // One object serves the whole test, so each step starts from the lock states the previous one
    // left behind.
    KeyboardState k;
    k.KeyEvent(Qt::Key_A, Qt::NoModifier, true, QStringLiteral("A")); // upper case without Shift
    EXPECT_TRUE(k.CapsOn());
    EXPECT_EQ(k.State(vk::Capital), KeyStateToggled);
    EXPECT_EQ(k.State('A'), short(KeyStateDown));
    k.KeyEvent(Qt::Key_A, Qt::NoModifier, false, QStringLiteral("A"));
    EXPECT_EQ(k.State('A'), 0);
    k.KeyEvent(Qt::Key_B, Qt::ShiftModifier, true, QStringLiteral("B")); // upper with Shift: off
    EXPECT_FALSE(k.CapsOn());
    // No Shift key event was sent, so the down state has to come from the modifier.
    EXPECT_NE(k.State(vk::Shift) & KeyStateDown, 0);
    // This press carries no text to judge by, so the key itself flips Caps from off to on.
    k.KeyEvent(Qt::Key_CapsLock, Qt::NoModifier, true, QString());
    EXPECT_TRUE(k.CapsOn());
    k.KeyEvent(Qt::Key_Home, Qt::KeypadModifier, true, QString()); // keypad without digits
    EXPECT_FALSE(k.NumOn());
    k.KeyEvent(Qt::Key_7, Qt::KeypadModifier, true, QStringLiteral("7"));
    EXPECT_TRUE(k.NumOn());
}

class Window : public EngineTest {};

TEST_F(Window, MapsThePointerAndQueuesInput)
{
    GameWindow w;
    w.resize(1600, 900); // wider than 4:3: bars left and right
    const QRect r = w.PictureRect();
    // 900 high at 4:3 is 1200 wide, which leaves (1600 - 1200) / 2 = 200 on each side.
    EXPECT_EQ(r, QRect(200, 0, 1200, 900));
    EXPECT_EQ(w.ToScreen(QPointF(200, 0)), QPoint(0, 0));
    // (800 - 200) * 800 / 1200 = 400 and 450 * 600 / 900 = 300.
    EXPECT_EQ(w.ToScreen(QPointF(800, 450)), QPoint(400, 300));
    EXPECT_EQ(w.ToScreen(QPointF(10, 899)), QPoint(0, 599)); // clamped into the picture
    EXPECT_EQ(w.ToScreen(QPointF(1599, 0)), QPoint(799, 0));
    w.resize(800, 1000);
    EXPECT_EQ(w.PictureRect(), QRect(0, 200, 800, 600));

    w.resize(1600, 900);
    QTest::mouseMove(&w, QPoint(800, 450));
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(800, 450));
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(800, 450));
    QTest::keyClick(&w, Qt::Key_Q);
    std::vector<InputMessage> kinds;
    for (const InputEvent& e : PendingInput())
        kinds.push_back(e.message);
    // Four is the least expected: button down and up, key down and up. Mouse moves may add more.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(TheDisplay().CursorX, 400);
    EXPECT_EQ(TheDisplay().CursorY, 300);
    const auto& q = PendingInput();
    auto find = [&](InputMessage m) {
        for (const auto& e : q)
            if (e.message == m)
                return e;
        // A sentinel for a message that was not found; its 0xFFFF makes the param1 checks below
        // fail.
        return InputEvent{InputMessage::KeyUp, 0xFFFF, 0};
    };
    // param2 packs x into the low 16 bits and y into the high 16.
    EXPECT_EQ(find(InputMessage::LeftDown).param2, 400u | (300u << 16));
    EXPECT_EQ(find(InputMessage::KeyDown).param1, 'Q');
    EXPECT_EQ(find(InputMessage::KeyUp).param1, 'Q');
    EXPECT_NE(find(InputMessage::LeftUp).param1, 0xFFFF);
}

TEST_F(Window, PaintsThePictureWithBlackBars)
{
    GameWindow w;
    // The picture is 800 wide here and covers x 100 to 899, so 50 and 950 fall in the bars.
    w.resize(1000, 600);
    ThePen().CurrentColor = RGBToPixel(255, 0, 0);
    FillSurface(*TheDisplay().PrimarySurface);
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(500, 300)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(50, 300)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(950, 300)), QColor(0, 0, 0));
}
