// The quadrel game model: board, rules, rounds, timer steps and the
// high-score table.
//
// Dependency rule: this library uses the C++ standard library only. It never
// includes a Qt or other platform header. What it needs from the platform
// (the display, the three timers, random numbers) comes in through the small
// interfaces GameView, Timers and RandomSource, passed to Game's constructor,
// so tests can script every one of them.
#pragma once

#include "quadrel/BoardCodes.h"
#include "quadrel/Game.h"
#include "quadrel/GameView.h"
#include "quadrel/HighScoreTable.h"
#include "quadrel/RandomSource.h"
#include "quadrel/Timers.h"
