#include "TitleCubes.h"

#include <cassert>
#include <cstdint>

namespace cubrix_ui {

namespace {

// Seven rows per letter, five columns; '#' is a cube.
constexpr const char* Letters[6][7] = {
    {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}, // C
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // U
    {"####.", "#...#", "#...#", "#####", "#...#", "#...#", "####."}, // B
    {"####.", "#...#", "#...#", "####.", "#..#.", "#...#", "#...#"}, // R
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}, // I
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}, // X
};

} // namespace

TitleCubes::TitleCubes()
{
    const int columns = 6 * 6 - 1;
    const float left = -(columns - 1) * Pitch / 2;
    const float top = 0.9f + 3 * Pitch;
    std::uint32_t seed = 1;
    int n = 0;
    for (int letter = 0; letter < 6; ++letter) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (Letters[letter][row][col] != '#')
                    continue;
                assert(n < Count);
                TitleCube& c = cubes_[n++];
                c.x = left + (letter * 6 + col) * Pitch;
                c.y = top - row * Pitch;
                c.angle = 0;
                seed = seed * 1103515245u + 12345u;
                c.colour = 1 + static_cast<int>((seed >> 16) & 0x7fff) % 3;
            }
        }
    }
    assert(n == Count);
}

void TitleCubes::spin(double f)
{
    // The stored angle is whole; the fraction carries over so that slow frames
    // do not lose motion.
    carry_ += 3 * f;
    const int step = static_cast<int>(carry_);
    carry_ -= step;
    for (TitleCube& c : cubes_)
        c.angle = (c.angle + step) % 360;
}

} // namespace cubrix_ui
