#pragma once

#include <cstdint>

namespace cubrix {

// Colour of a box. 1 to 3 also appear in level and script files. Any int32
// value may be stored (files may hold others); only the named ones have meaning.
enum class BoxColour : std::int32_t {
    None = -1, // queue exhausted: flies in, lands, and is cleared one frame later
    Red = 1,
    Green = 2,
    Blue = 3,
    Yellow = 4,  // two red and two green
    Magenta = 5, // two red and two blue
    Cyan = 6,    // two green and two blue
};

constexpr std::int32_t toInt(BoxColour c)
{
    return static_cast<std::int32_t>(c);
}

// True for Red, Green and Blue.
constexpr bool isPrimary(BoxColour c)
{
    return c == BoxColour::Red || c == BoxColour::Green || c == BoxColour::Blue;
}

// True for Yellow, Magenta and Cyan (the boxes that charge on their own).
constexpr bool isMixed(BoxColour c)
{
    return toInt(c) >= 4 && toInt(c) <= 6;
}

// The colour of single boxes (and large boxes) that a firing large box strikes.
// Colours without a target give 0, which matches no box.
constexpr BoxColour targetColour(BoxColour c)
{
    switch (c) {
    case BoxColour::Red: return BoxColour::Green;
    case BoxColour::Green: return BoxColour::Blue;
    case BoxColour::Blue: return BoxColour::Red;
    case BoxColour::Yellow: return BoxColour::Blue;
    case BoxColour::Magenta: return BoxColour::Green;
    case BoxColour::Cyan: return BoxColour::Red;
    default: return static_cast<BoxColour>(0);
    }
}

// Colour of the light a box is drawn in (red, green, blue components).
struct LightColour {
    float r, g, b;
};
constexpr LightColour lightColour(BoxColour c)
{
    switch (c) {
    case BoxColour::Red: return {0.6f, 0.f, 0.f};
    case BoxColour::Green: return {0.f, 0.6f, 0.f};
    case BoxColour::Blue: return {0.f, 0.f, 0.6f};
    case BoxColour::Yellow: return {0.7f, 0.7f, 0.f};
    case BoxColour::Magenta: return {0.7f, 0.f, 0.7f};
    case BoxColour::Cyan: return {0.f, 0.7f, 0.7f};
    default: return {0.f, 0.f, 0.f};
    }
}

} // namespace cubrix
