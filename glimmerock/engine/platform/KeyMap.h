// Qt keys to the virtual-key codes the modes work with, and the keyboard
// state (Shift held, Caps Lock and Num Lock toggled) as the modes ask for it.
#pragma once

#include <Qt>

#include <set>

namespace glimmerock::engine {

// The virtual-key code for a Qt key, 0 when the modes have no code for it.
// Keypad keys give the keypad codes (96..105 for the digits).
int VirtualKeyFromQt(int qtKey, bool keypad);

// Keyboard state kept from the key events the window sees. Qt reports no
// lock-key state, so Caps Lock and Num Lock are learned from what the keys
// produce: a letter typed without Shift in upper case means Caps Lock is on,
// a keypad key giving a digit means Num Lock is on.
class KeyboardState {
public:
    // Called for every key press and release the window receives.
    void KeyEvent(int qtKey, Qt::KeyboardModifiers mods, bool pressed, const QString& text);
    void SetPressed(int vk, bool down);
    // Forgets the held keys (their releases go elsewhere while we are inactive).
    void ReleaseAll()
    {
        down_.clear();
        shift_ = false;
    }
    // Bit 15: held; bit 0: toggled (lock keys).
    short State(int vk) const;
    bool CapsOn() const { return caps_; }
    bool NumOn() const { return num_; }

private:
    std::set<int> down_;
    bool shift_ = false;
    bool caps_ = false;
    bool num_ = true;
};

} // namespace glimmerock::engine
