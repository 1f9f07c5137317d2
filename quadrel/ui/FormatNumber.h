#pragma once

#include <QString>

#include <cstdint>

// A whole number with its digits grouped the way the player's locale groups
// them ("10,000" in English). The bare "C" locale, which groups nothing, reads
// as English.
QString FormatNumber(std::int64_t value);
