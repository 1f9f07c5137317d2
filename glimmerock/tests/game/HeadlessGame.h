#pragma once
// Runs the game's screens on the screen engine without a window: the staged
// content, a temporary writable directory, a fast clock and an ending that
// throws instead of leaving the process.

#include "GameScreens.h"
#include "tHiScoresMode.h"
#include "tInitMode.h"
#include "tMainMode.h"
#include "tMesMode.h"
#include "tNagScrMode.h"
#include "tnewnamemode.h"

#include "engine/DirectText.h"
#include "engine/Display.h"
#include "engine/Modes.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Pump.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace glimmerock::testing {

struct ProgramEnded : std::runtime_error {
    ProgramEnded(int code, const std::string& why) : std::runtime_error(why), exitCode(code) {}
    int exitCode;
};

// The content the build staged; STUDIO_STAGE overrides the build's own.
inline std::string StagedContent()
{
    if (const char* stage = std::getenv("STUDIO_STAGE"); stage && *stage)
        return std::string(stage) + "/share/glimmerock";
    return GLIMMEROCK_STAGED_CONTENT;
}

class HeadlessGame {
public:
    // stepMs: how far the clock moves on every reading, so animations and
    // transitions finish at once.
    explicit HeadlessGame(uint32_t stepMs = 40)
    {
        SetEndProgramHandler([](int code, const std::string& why) { throw ProgramEnded(code, why); });
        SetClockOverride([this, stepMs] {
            now_ += stepMs;
            if (now_ > 300000u)
                throw std::runtime_error("the screens waited for input that never came");
            return now_;
        });
        SetBaseDirectories(home_.path().toStdString(), StagedContent());
        SetWebPageOpener([this](const std::string& url) { opened.push_back(url); });
        ResetFontEngine();
        InitPackageReader();
        InitPump();
        InitTransitions();
        InitColors();
        StartLog();
        InitModes();
        CreateGameScreens();
        InitDisplayDefaults();
        StartDisplay(Screens().init);
    }
    ~HeadlessGame()
    {
        SetClockOverride(nullptr);
        SetWebPageOpener(nullptr);
        SetEndProgramHandler(nullptr);
    }

    std::string writable() const { return home_.path().toStdString(); }
    static void key(int vkCode) { QueueInput(InputEvent{InputMessage::KeyDown, static_cast<uint16_t>(vkCode), 0}); }
    static void click(int x, int y)
    {
        const uint32_t xy = static_cast<uint32_t>(x) | (static_cast<uint32_t>(y) << 16);
        QueueInput(InputEvent{InputMessage::LeftDown, 1, xy});
        QueueInput(InputEvent{InputMessage::LeftUp, 0, xy});
    }
    // Dispatches everything queued.
    static void pump()
    {
        for (int i = 0; i < 100 && !PendingInput().empty(); ++i)
            PumpMessages();
    }

    // Runs fn as the pump runs a dispatched operation: with queued input held
    // back until a modal window pumps for itself.
    template <typename F>
    static void asDispatched(F&& fn)
    {
        InputEnabled = false;
        fn();
        InputEnabled = true;
    }

    std::vector<std::string> opened;

private:
    QTemporaryDir home_;
    uint32_t now_ = 1000;
};

}  // namespace glimmerock::testing
