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
#include "engine/Engine.h"
#include "engine/Display.h"
#include "engine/Modes.h"
#include "engine/Package.h"
#include "engine/Pictures.h"
#include "engine/Pump.h"
#include "engine/RecordWriter.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

using namespace glimmerock::engine;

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
    struct Options {
        uint32_t stepMs = 40; // how far the clock moves on every reading
        std::string content;  // the read-only content; the staged content when empty
        // Runs before the start, with the writable directory (files placed
        // there win over the content).
        std::function<void(const std::string& writable)> prepare;
        // Loads the start screen on a thread of its own before the start, as
        // the program does while it makes its window.
        bool loadAhead = false;
    };

    // stepMs: how far the clock moves on every reading, so animations and
    // transitions finish at once.
    explicit HeadlessGame(uint32_t stepMs = 40) : HeadlessGame(Options{stepMs, {}, {}}) {}
    explicit HeadlessGame(const Options& options)
    {
        RuntimeSetup setup;
        setup.endProgram = [](int code, const std::string& why) { throw ProgramEnded(code, why); };
        setup.clock = [this, step = options.stepMs] {
            now_ += step;
            if (now_ > 300000u)
                throw std::runtime_error("the screens waited for input that never came");
            return now_;
        };
        setup.writableDir = home_.path().toStdString();
        setup.contentDir = options.content.empty() ? StagedContent() : options.content;
        SetWebPageOpener([this](const std::string& url) { opened.push_back(url); });
        if (options.prepare)
            options.prepare(writable());
        try {
            engine_ = std::make_unique<Engine>(setup);
            CreateGameScreens();
            if (options.loadAhead)
                std::thread([this] { loadedAhead = engine_->LoadAhead(Screens().init); }).join();
            engine_->Start(Screens().init);
        } catch (const ProgramEnded& e) {
            startFailure = std::make_unique<ProgramEnded>(e);
        }
    }
    ~HeadlessGame()
    {
        engine_.reset();
        SetClockOverride(nullptr);
        SetWebPageOpener(nullptr);
        SetEndProgramHandler(nullptr);
        SetStopRescue(nullptr);
        SetFatalMessageHandler(nullptr);
        SetWriteFaultHook(nullptr);
    }

    // Set when the start itself ended the program.
    std::unique_ptr<ProgramEnded> startFailure;
    // What LoadAhead answered (with Options::loadAhead).
    bool loadedAhead = false;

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
        TheModes().InputEnabled = false;
        fn();
        TheModes().InputEnabled = true;
    }

    std::vector<std::string> opened;

private:
    QTemporaryDir home_;
    std::unique_ptr<Engine> engine_;
    uint32_t now_ = 1000;
};

} // namespace glimmerock::testing
