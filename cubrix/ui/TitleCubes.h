// The small spinning cubes that spell the program's name on the welcome
// screen. Entries 0..11 double as the menu's option icons (three per option).
// Standard C++ only.
#pragma once

#include <array>

namespace cubrix_ui {

struct TitleCube {
    float x = 0, y = 0; // centre, scene units at the board plane
    int angle = 0;      // whole degrees about (1, 1, 1)
    int colour = 1;     // 1 red, 2 green, 3 blue
};

class TitleCubes {
public:
    static constexpr int Count = 95;
    static constexpr float Size = 0.2f;   // side of one cube
    static constexpr float Pitch = 0.25f; // distance between neighbours

    // Colours come from a fixed sequence, so the logo looks the same at every start.
    TitleCubes();

    // Angles grow by 3 f per frame, kept as whole degrees.
    void spin(double f);

    const std::array<TitleCube, Count>& cubes() const { return cubes_; }

private:
    std::array<TitleCube, Count> cubes_{};
    double carry_ = 0;
};

} // namespace cubrix_ui
