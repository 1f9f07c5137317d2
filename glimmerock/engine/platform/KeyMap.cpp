/*
 * Translates Qt keys into the modes' key codes and keeps the keyboard state they ask for. The
 * window passes its key events to KeyEvent, which updates the set of held codes and the Shift,
 * Caps Lock and Num Lock flags. State later merges the set and the flags into one answer.
 */
#include "engine/platform/KeyMap.h"

#include "engine/VirtualKeys.h"

#include <QString>

namespace glimmerock::engine {

int VirtualKeyFromQt(int k, bool keypad)
{
    if (keypad) {
        // With Num Lock on the keypad sends digits, so Key_7 becomes 96 + 7 = 103. With it off the
        // same key arrives as Key_Home, matches nothing in this block and falls through to the
        // navigation keys below.
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return vk::Numpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return vk::Multiply;
        case Qt::Key_Plus: return vk::Add;
        case Qt::Key_Minus: return vk::Subtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vk::Decimal;
        case Qt::Key_Slash: return vk::Divide;
        case Qt::Key_Enter: return vk::Return;
        default: break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return vk::F1 + (k - Qt::Key_F1);
    switch (k) {
    // Shifted digits on a US layout still name their digit key.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    // The keypad's asterisk has already returned as Multiply, so this one belongs to the digit
    // row.
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Pause: return vk::Pause;
    case Qt::Key_CapsLock: return vk::Capital;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_NumLock: return vk::NumLock;
    case Qt::Key_ScrollLock: return vk::ScrollLock;
    default: return 0;
    }
}

void KeyboardState::SetPressed(int code, bool down)
{
    if (down)
        down_.insert(code);
    else
        down_.erase(code);
}

void KeyboardState::KeyEvent(int qtKey, Qt::KeyboardModifiers mods, bool pressed, const QString& text)
{
    shift_ = mods.testFlag(Qt::ShiftModifier);
    const bool keypad = mods.testFlag(Qt::KeypadModifier);
    const int code = VirtualKeyFromQt(qtKey, keypad);
    // The key's own press or release decides, because the modifiers sent with a Shift event may
    // still show the state before it.
    if (qtKey == Qt::Key_Shift)
        shift_ = pressed;
    if (pressed) {
        if (qtKey == Qt::Key_CapsLock)
            caps_ = !caps_;
        else if (qtKey == Qt::Key_NumLock)
            num_ = !num_;
        if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z && text.size() == 1 && text[0].isLetter()) {
            const bool upper = text[0].isUpper();
            // Caps Lock and Shift cancel each other out: 'A' without Shift gives true != false, so
            // on; 'A' with Shift gives true != true, so off. A typed letter thus also corrects a
            // flag that started out wrong.
            caps_ = upper != shift_;
        }
        if (keypad) {
            if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
                num_ = true;
            else if (qtKey == Qt::Key_Home || qtKey == Qt::Key_End || qtKey == Qt::Key_Insert ||
                     qtKey == Qt::Key_PageUp || qtKey == Qt::Key_PageDown || qtKey == Qt::Key_Left ||
                     qtKey == Qt::Key_Right || qtKey == Qt::Key_Up || qtKey == Qt::Key_Down || qtKey == Qt::Key_Clear)
                num_ = false;
        }
    }
    // A key without a code can still change the flags above, but is not recorded as held.
    if (code != 0)
        SetPressed(code, pressed);
}

short KeyboardState::State(int code) const
{
    short s = down_.count(code) ? KeyStateDown : short(0);
    // Shift also counts as held when only the modifiers of another key's event showed it.
    if (code == vk::Shift && shift_)
        s = static_cast<short>(s | KeyStateDown);
    if ((code == vk::Capital && caps_) || (code == vk::NumLock && num_))
        s = static_cast<short>(s | KeyStateToggled);
    return s;
}

} // namespace glimmerock::engine
