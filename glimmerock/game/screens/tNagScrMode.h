#pragma once
// The closing screen: a farewell with links to the publisher's pages;
// button 1 ends the program.

#include "engine/Modes.h"

using namespace glimmerock::engine;

class tNagScrMode : public tmode {
public:
    tNagScrMode();

    void ButtonAction(int index) override;
    void Load() override;
};
