// Which entries of a package the game can find. The game asks a package for
// a picture's name without its extension and takes the first entry whose
// name contains it, ignoring case; an earlier entry can therefore hide a
// later one (DEFBUT1.JPG hides BUT1.JPG, and BUT10.BMP hides BUT1.BMP).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The name the game looks an entry up by: the entry name without a
// three-letter extension (BUT1 for BUT1.JPG).
std::string RequestName(const std::string& entryName);

constexpr size_t NoEntry = size_t(-1);

// An entry the game does not find as asked for (indices from 0).
struct Shadowing {
    size_t entry = 0;
    size_t sameNameAs = NoEntry; // the first earlier entry of the same name, ignoring case
    size_t hiddenBy = NoEntry;   // the earlier entry the game finds instead, when it is another
};

// Every entry with the name of an earlier one or hidden by an earlier one,
// in directory order.
std::vector<Shadowing> FindShadowedEntries(const std::vector<std::string>& names);
