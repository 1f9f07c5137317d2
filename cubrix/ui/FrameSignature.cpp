#include "FrameSignature.h"

#include <cstring>

namespace cubrix_ui {

namespace {

using cubrix::CellState;

// FNV-1a over the bytes of the values fed to it.
class Hash {
public:
    template <typename T>
    Hash& operator<<(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            h_ ^= b;
            h_ *= 1099511628211ull;
        }
        return *this;
    }
    Hash& operator<<(const QString& text)
    {
        *this << text.size();
        for (QChar c : text)
            *this << c.unicode();
        return *this;
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

} // namespace

std::uint64_t sceneSignature(const cubrix::GameFlow& flow, const ParticleField& particles, const TitleCubes& title,
                             const StatusPanels& panels, long frame)
{
    Hash h;
    h << flow.screen() << flow.transition() << flow.slide() << flow.runState() << flow.choice() << flow.chooseFrames()
      << flow.outcome() << flow.newLevelBanner() << flow.bannerFrames() << flow.puzzleCount() << flow.tryCount()
      << flow.goal().needRed << flow.goal().needGreen << flow.goal().needBlue;
    const cubrix::BoardGame& b = flow.board();
    h << b.level() << b.puzzleMode() << b.chargeRate() << b.redCount() << b.greenCount() << b.blueCount();
    for (const cubrix::ScriptEntry& p : flow.shownPictures())
        h << p.pictureId << p.slot << p.slideFrames;
    if (const cubrix::ScriptEntry* current = flow.currentHelpPicture())
        h << current->pictureId;
    // The logo's cubes turn 3 degrees a frame; on the screen they move on
    // every second frame, which keeps the welcome screen light on the machine.
    if (flow.titleOnScreen())
        for (const TitleCube& c : title.cubes())
            h << c.angle / 6;
    for (const StatusPanel& p : panels) {
        h << p.isVisible();
        if (p.isVisible())
            h << p.geometry().x() << p.geometry().y() << p.geometry().width() << p.geometry().height() << p.label()
              << p.value();
    }

    // Behind the pause or waiting picture the board goes on, unseen.
    const bool covered = flow.boardCovered();
    bool moving = false;
    if (!covered) {
        for (int i = 0; i < cubrix::BoardGame::QueueLength; ++i)
            h << b.queue()[static_cast<std::size_t>(i)] << b.queueSpin()[static_cast<std::size_t>(i)];
        for (const cubrix::Cell& c : b.cells()) {
            h << c.state << c.phase << c.colour << c.lift << c.spin << c.posX << c.posY << c.hit << c.dissolving;
            // A shaking box and a charging one jitter at random where they are drawn.
            const bool charging = c.state == CellState::Anchor && c.lift > 0 && cubrix::isCharging(c);
            moving = moving || c.timer != 0.f || c.dissolving || charging;
        }
        moving = moving || particles.liveCount() > 0;
    } else {
        for (int i = 0; i < cubrix::BoardGame::QueueLength; ++i)
            h << b.queue()[static_cast<std::size_t>(i)];
    }
    if (moving)
        h << frame;
    return h.value();
}

} // namespace cubrix_ui
