#pragma once
// The game screen: the well with its stones, the next piece, the counters,
// eight buttons and the game keys. The rules live in StonesGame; this mode
// shows them, feeds them keys, buttons and idle ticks, and runs their
// animations and windows.

#include "StonesGame.h"

#include "engine/Modes.h"

#include <cstdint>
#include <random>

using namespace glimmerock::engine;

class tMainMode : public tmode, private glimmerock::StonesView {
public:
    // Seeds the random generator and prepares a first game.
    tMainMode();

    glimmerock::StonesGame& Game() { return game_; }
    // Restarts the random generator from a fixed seed (pictures that must
    // come out the same every time).
    void SeedRandom(unsigned seed) { random_.seed(seed); }

    // Screen position of board cell (row, col): its top-left corner.
    static int CellX(int col) { return 30 * col + 235; }
    static int CellY(int row) { return 30 * row + 31; }

    void KeyDown(int key) override;
    void KeyUp(int key) override;
    void ButtonAction(int index) override;
    void Idle() override;
    int IdleWaitMs() override;
    void Activate() override;
    void DrawBackground() override;
    void DrawControls() override;
    void Load() override;
    // Also the stone pictures.
    std::string CheckFiles(PictureCheck& pictures) const override;

    SurfacePtr Stones[7];    // 1..6: the stone pictures
    SurfacePtr RemovalImage; // shown where stones vanish

private:
    class Clock : public glimmerock::StonesClock {
    public:
        std::int64_t nowMs() override;

    private:
        bool started_ = false;
        uint32_t last_ = 0;
        std::int64_t total_ = 0;
    };
    class Random : public glimmerock::StonesRandom {
    public:
        Random();
        int below(int n) override;
        void seed(unsigned s) { gen_.seed(s); }

    private:
        std::mt19937 gen_;
    };

    // StonesView
    void redraw(bool full) override;
    void animateFall() override;
    void showRemoval(const std::vector<glimmerock::Cell>& cells) override;
    void hardDropPause() override;
    void hardDropFinished() override;
    void showMessage(const glimmerock::GameMessage& message, bool modal) override;
    std::string askPlayerName() override;
    void saveScores() override;
    void showHighScores() override;
    void flushInput() override;

    void drawStone(Surface& target, int colour, int x, int y);
    // Pumps messages until more than `ms` milliseconds have passed.
    static void wait(uint32_t ms);

    Clock clock_;
    Random random_;
    glimmerock::StonesGame game_;
};
