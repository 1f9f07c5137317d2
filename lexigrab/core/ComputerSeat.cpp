/*
 * Builds a computer player's seat, turning its skill name into the level number its worker reads.
 */
#include "ComputerSeat.h"

#include "ComputerWorker.h"
#include "SkillLevel.h"

#include <cassert>

namespace lexigrab {

namespace {

int SeatLevel(const std::string& skill)
{
    const auto number = LevelNumberForName(skill);
    return number && *number != kLevelNone ? *number : *LevelNumberForName("Beginner");
}

} // namespace

ComputerSeat::ComputerSeat(ComputerSeatInfo seat) : info(std::move(seat)), level(SeatLevel(info.skill))
{
    assert(IsComputerSeat(info.id));
}

// Defined here because destroying the unique_ptr needs the complete ComputerWorker type.
ComputerSeat::~ComputerSeat() = default;

} // namespace lexigrab
