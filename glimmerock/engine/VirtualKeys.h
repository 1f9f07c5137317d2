// Virtual-key codes the modes work with. Letters and digits are their ASCII
// upper-case codes ('A' = 65, '0' = 48).
#pragma once

#include "engine/EngineLayer.h"
GLIMMEROCK_ENGINE_LAYER_HEADER(5, "modes");

namespace glimmerock::engine {

namespace vk {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18; // Alt
constexpr int Pause = 19;
constexpr int Capital = 20; // Caps Lock
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33; // Page Up
constexpr int Next = 34;  // Page Down
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Numpad0 = 96; // .. Numpad9 = 105
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112; // .. F12 = 123
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
} // namespace vk

// State of a key as the modes ask for it: bit 15 set while the key is held,
// bit 0 set while a lock key (Caps Lock, Num Lock) is toggled on.
constexpr short KeyStateDown = short(0x8000);
constexpr short KeyStateToggled = 0x0001;

} // namespace glimmerock::engine
