// A fingerprint of everything the scene draws from the game's state: two frames
// with the same fingerprint draw the same picture, so the second need not be
// drawn. Motion the state does not hold (live particles, shaking boxes, whose
// jitter is drawn at random) makes every frame's fingerprint new. The spinning
// logo of the welcome screen and the menu counts as moved every second frame.
#pragma once

#include <cstdint>

#include <cubrix/GameFlow.h>

#include "ParticleField.h"
#include "StatusPanel.h"
#include "TitleCubes.h"

namespace cubrix_ui {

// frame: a number that grows with every frame, mixed in while something moves
// that the state does not hold. While the pause or waiting picture covers the
// board, the board and the spinning queue beside it stand still in the picture.
std::uint64_t sceneSignature(const cubrix::GameFlow& flow, const ParticleField& particles, const TitleCubes& title,
                             const StatusPanels& panels, long frame);

} // namespace cubrix_ui
