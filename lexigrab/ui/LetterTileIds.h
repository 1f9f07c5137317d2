#pragma once
// The resource ids of the letter tiles, which name their picture files
// (<id>.png): the tile generator writes the files under these names and the
// game view loads them by the same names. Standard C++ only.
#include <array>
#include <cstddef>

namespace lexigrab {

// Letters A to Z on the white background (0) and on the light blue one (1).
inline constexpr std::array<int, 26> kWhiteTileIds = {154, 155, 156, 164, 179, 157, 158, 159, 160, 162, 163, 161, 180,
                                                      178, 165, 177, 176, 174, 175, 173, 172, 171, 168, 170, 169, 167};
inline constexpr std::array<int, 26> kBlueTileIds = {215, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201,
                                                     202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214};

// The id of `letter`'s tile on `background` (1 light blue, anything else
// white); 0 for a character that is not a letter A to Z.
constexpr int TileResourceId(char letter, int background)
{
    if (letter < 'A' || letter > 'Z')
        return 0;
    return (background == 1 ? kBlueTileIds : kWhiteTileIds)[std::size_t(letter - 'A')];
}

} // namespace lexigrab
