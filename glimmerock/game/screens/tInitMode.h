#pragma once
// The start screen. Entering it loads the game screen and checks the files
// of the other screens; any key or mouse button starts the game.

#include "engine/Modes.h"

using namespace glimmerock::engine;

class tInitMode : public tmode {
public:
    tInitMode();

    void MouseDown(int button, int x, int y) override;
    void KeyDown(int key) override;
    void Activate() override;
    void Load() override;

    // Checks the files of every screen not loaded yet, once; damage ends the
    // program with a message naming the file.
    void CheckScreens();

private:
    void startGame();

    bool checked_ = false;
};
