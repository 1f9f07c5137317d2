// cubrix core: the board, the game flow and the level, script and record files.
//
// Dependency rule: this library uses the C++ standard library only, and the POSIX
// file calls in the one place that flushes record files to the disk. It includes no
// Qt or platform header; everything it needs from the platform (the millisecond
// tick, randomness, sound, particles, dialogs, status panels) comes in through the
// small interfaces in Platform.h, Outlets.h and FlowDialogs.h, supplied by the caller.
//
// Error levels: outside input (level, script and record files) never crashes the
// core; unreadable or damaged files are treated as missing or partly missing, as
// documented on each reader. Broken internal invariants are asserts.
#pragma once

#include "cubrix/BoardGame.h"
#include "cubrix/BoxColour.h"
#include "cubrix/Cell.h"
#include "cubrix/CellPhase.h"
#include "cubrix/CellState.h"
#include "cubrix/FlowDialogs.h"
#include "cubrix/GameFlow.h"
#include "cubrix/GamePaths.h"
#include "cubrix/HighScoreTable.h"
#include "cubrix/LevelFile.h"
#include "cubrix/NumberText.h"
#include "cubrix/Outlets.h"
#include "cubrix/Platform.h"
#include "cubrix/RecordFiles.h"
#include "cubrix/ScriptEntry.h"
#include "cubrix/ScriptFile.h"
#include "cubrix/SoundCue.h"
