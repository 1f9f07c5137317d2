#pragma once
// The message window: up to three centred lines in the colours its caller
// chose. Any button, or Escape, closes it.

#include "engine/Modes.h"

#include <cstdint>
#include <string>

using namespace glimmerock::engine;

class tMesMode : public tWindowedMode {
public:
    tMesMode();

    uint16_t TextColor = 0;    // 16-bit pixel
    uint16_t OutlineColor = 0; // 16-bit pixel
    std::string Lines[3];

    // The first line's top for the number of lines in use (1..3), and the
    // distance between lines.
    static int FirstLineY(int lineCount);
    static int LineStep(int lineCount);
    int LineCount() const;

    void ButtonAction(int index) override;
    void DrawBackground() override;
    void Load() override;
};
