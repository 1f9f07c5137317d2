#pragma once

#include <string>

namespace cubrix {

// A number as the game shows it: rounded to a whole number, without sign, and
// zero as an empty text.
std::string numberText(double value);

} // namespace cubrix
