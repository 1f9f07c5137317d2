// When the view draws: the fingerprint of what the scene would draw changes
// with what moves on the screen, and only with that.
#include <gtest/gtest.h>

#include <cubrix/GameFlow.h>

#include "FrameSignature.h"

using namespace cubrix_ui;

namespace {

struct Game {
    cubrix::ManualClock clock;
    cubrix::SilentSound sound;
    cubrix::NoParticles noParticles;
    cubrix::StdRandom random{1};
    cubrix::DefaultDialogs dialogs;
    cubrix::GameFlow flow{{clock, sound, noParticles, random, dialogs, dialogs, cubrix::GamePaths{}}};
    ParticleField particles;
    TitleCubes title;
    StatusPanels panels;

    std::uint64_t signature(long frame) const { return sceneSignature(flow, particles, title, panels, frame); }
};

} // namespace

TEST(FrameSignature, ChangesWithWhatMovesOnTheScreenOnly)
{
    Game g;
    g.flow.stageScreen(cubrix::Screen::Playing);
    g.flow.stageRunState(cubrix::RunState::Running);
    const std::uint64_t still = g.signature(1);
    EXPECT_EQ(g.signature(2), still) << "nothing moved";

    // A box that spins, a queue entry that turns, a panel's text: drawn anew.
    cubrix::Cell& c = g.flow.board().stageCell(3, 4);
    c.state = cubrix::CellState::Single;
    c.colour = cubrix::BoxColour::Red;
    const std::uint64_t placed = g.signature(3);
    EXPECT_NE(placed, still);
    c.spin += 1.5f;
    EXPECT_NE(g.signature(3), placed);
    const std::uint64_t spun = g.signature(3);
    g.flow.board().spinQueue(1.f);
    EXPECT_NE(g.signature(3), spun);
    const std::uint64_t turned = g.signature(3);
    g.panels[0].setValue("12");
    EXPECT_EQ(g.signature(3), turned) << "a hidden panel is not drawn";
    g.panels[0].show();
    EXPECT_NE(g.signature(3), turned);

    // Behind the pause picture the board and the queue stand still.
    g.flow.stageRunState(cubrix::RunState::Paused);
    const std::uint64_t paused = g.signature(4);
    c.spin += 1.5f;
    g.flow.board().spinQueue(1.f);
    EXPECT_EQ(g.signature(5), paused);

    // Live particles and shaking boxes move whatever the state says.
    g.flow.stageRunState(cubrix::RunState::Running);
    g.particles.burst(0, 10, 0, 0, -10, 1, 20);
    g.particles.step();
    EXPECT_NE(g.signature(6), g.signature(7));
    g.particles.clear();
    EXPECT_EQ(g.signature(6), g.signature(7));
    c.timer = 1.2f;
    EXPECT_NE(g.signature(6), g.signature(7));
}

TEST(FrameSignature, TheLogoMovesEverySecondStep)
{
    Game g; // the welcome screen
    const std::uint64_t first = g.signature(1);
    int changes = 0;
    std::uint64_t previous = first;
    for (int frame = 0; frame < 20; ++frame) {
        g.title.spin(1.0);
        const std::uint64_t now = g.signature(frame);
        changes += now != previous;
        previous = now;
    }
    EXPECT_GE(changes, 9);
    EXPECT_LE(changes, 11);
}
