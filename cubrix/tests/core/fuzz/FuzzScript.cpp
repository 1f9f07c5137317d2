// Script files: the reader, then the script played as help and as a solution.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cubrix/GameFlow.h"
#include "cubrix/ScriptFile.h"

// Plays one parsed script through both paths of a single flow, so the solution run starts from the
// state the help run left behind.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cubrix::ManualClock clock;
    cubrix::SilentSound sound;
    cubrix::NoParticles particles;
    cubrix::StdRandom random(1);
    cubrix::DefaultDialogs dialogs;
    cubrix::GameFlow flow({clock, sound, particles, random, dialogs, dialogs, cubrix::GamePaths{}});

    std::istringstream in(bytes);
    cubrix::Script script;
    // The outcome is not checked, so whatever the script holds after malformed bytes is played
    // too.
    cubrix::readScript(in, script);
    flow.stageHelpScript(script);
    flow.stageSolutionScript(script);
    flow.stageScreen(cubrix::Screen::Help);
    // The cap of 60 rounds ends scripts that do not finish by themselves.
    for (int i = 0; i < 60 && !flow.helpScript().atEnd(); ++i) {
        // Rounds 0, 7, 14 and so on jump far ahead, the others advance by 30.
        clock.advance(i % 7 == 0 ? 5000 : 30);
        flow.stepFlow(1.f);
        if (i % 5 == 0)
            flow.clickAnywhere();
        (void)flow.currentHelpPicture();
    }
    flow.stageScreen(cubrix::Screen::Playing);
    flow.board().setPuzzleMode(true);
    flow.stageOutcome(cubrix::Outcome::ShowingSolution);
    for (int i = 0; i < 60 && !flow.solutionScript().atEnd(); ++i) {
        clock.advance(i % 5 == 0 ? 5000 : 30);
        flow.stepFlow(1.f);
    }
    return 0;
}
