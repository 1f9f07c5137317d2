#pragma once
// The start screen. Entering it loads the game screen; any key or mouse
// button starts the game.

#include "engine/Modes.h"

class tInitMode : public tmode {
public:
    tInitMode();

    void MouseDown(int button, int x, int y) override;
    void KeyDown(int key) override;
    void Activate() override;
    void Load() override;

private:
    void startGame();
};
