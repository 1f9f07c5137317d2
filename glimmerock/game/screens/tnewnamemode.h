#pragma once
// The name-entry window for a new high score: the score, the place it
// gained and one input field for the name. Only its OK button closes it.

#include "engine/Modes.h"

#include <string>

using namespace glimmerock::engine;

class tnewnamemode : public tWindowedMode {
public:
    tnewnamemode();

    static constexpr const char* DefaultName = "Player";

    // The name in the field, or the default name before the field exists.
    std::string PlayerName() const;

    void ButtonAction(int index) override;
    void DrawBackground() override;
    void Load() override;

private:
    bool fieldReady_ = false;
};
