#pragma once

namespace cubrix {

// Named sounds the core asks for; the window layer maps them to wave files.
enum class SoundCue {
    Place,     // a box accepted, or a scripted box starting to fly in
    Refused,   // a placement refused
    Combine,   // a square found
    Activate,  // a box struck or marked for the first time
    Explode,   // a box destroyed, fired or dissolved
    NewLevel,  // next chain level, puzzle solved
    Intro,     // music, once, at start-up
    MenuMusic, // music, looping, on the menu
    GameMusic, // music, looping, while playing
};

inline constexpr int SoundCueCount = 9;

} // namespace cubrix
