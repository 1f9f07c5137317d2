/*
 * Connects the rules of the stone game to the screen. Keys, buttons and idle ticks go into game_,
 * which calls back through the StonesView methods to animate, redraw and open windows. Resting
 * stones are painted into the compose surface along with the background, while falling stones and
 * the current piece go into the frame target, so they can move without the board being repainted.
 * Animations and pauses pump messages while they run, so the current mode can change under them;
 * several callbacks therefore test CurrentMode() before they draw.
 */
#include "tMainMode.h"

#include "GameScreens.h"
#include "tHiScoresMode.h"
#include "tMesMode.h"
#include "tNagScrMode.h"
#include "tnewnamemode.h"

#include "engine/DirectText.h"
#include "engine/Display.h"
#include "engine/Pictures.h"
#include "engine/Pump.h"
#include "engine/Runtime.h"
#include "engine/VirtualKeys.h"

#include <algorithm>
#include <chrono>
#include <string>

using namespace glimmerock::engine;

using glimmerock::Cell;
using glimmerock::GameMessage;

namespace {
constexpr int kStoneSize = 29;
constexpr int kFallMs = 60;
constexpr int kRemovalMs = 150;
constexpr int kDropRowMs = 30;
// Board rows and columns the screen draws stones for.
constexpr int kFirstRow = 2, kLastRow = 16, kFirstCol = 1, kLastCol = 8;
} // namespace

std::int64_t tMainMode::Clock::nowMs()
{
    // The engine's clock is 32 bits wide; keep counting across its wrap.
    const uint32_t now = NowMs();
    // The first call only records a starting point, so no interval is added against the initial
    // zero in last_.
    if (!started_) {
        started_ = true;
        last_ = now;
        total_ = now;
        return total_;
    }
    // Unsigned subtraction gives the true interval across a wrap: from 0xFFFFFFF0 to 0x10 it adds
    // 32. Calls must come less than one full 32-bit range apart, about 49 days, or whole turns are
    // lost.
    total_ += static_cast<uint32_t>(now - last_);
    last_ = now;
    return total_;
}

// The seed is the system time cut to the generator's result type, so games differ from run to run
// until SeedRandom fixes it.
tMainMode::Random::Random()
    : gen_(static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()))
{}

int tMainMode::Random::below(int n)
{
    // Both bounds are inclusive, so n = 6 gives 0 to 5. n must be at least 1, or the range is
    // invalid.
    return std::uniform_int_distribution<int>(0, n - 1)(gen_);
}

// clock_ and random_ are declared before game_ in the class, so they are already built when game_
// receives them. Keep that order.
tMainMode::tMainMode() : tmode("Main"), game_(*this, random_, clock_, HighScores())
{
    game_.newGame();
}

void tMainMode::Load()
{
    Name = "Main";
    tmode::Load();
    // Button 8 leads to the publisher's web page.
    if (ButtonCount >= 8)
        Buttons[8].HandCursor = true;
    // Slot 0 stays empty so that colour numbers 1 to 6 index the array directly.
    for (int c = 1; c <= 6; ++c)
        Stones[c] = LoadImage("Modes\\Main\\Figure" + std::to_string(c));
    RemovalImage = LoadImage("Modes\\Main\\Redfigure");
}

// Stops at the first non-empty result and hands it on; an empty string means that each check
// passed. The names must match those in Load.
std::string tMainMode::CheckFiles(PictureCheck& pictures) const
{
    if (std::string p = tmode::CheckFiles(pictures); !p.empty())
        return p;
    for (int c = 1; c <= 6; ++c)
        if (std::string p = pictures.Check("Modes\\Main\\Figure" + std::to_string(c)); !p.empty())
            return p;
    return pictures.Check("Modes\\Main\\Redfigure");
}

void tMainMode::Activate()
{
    tmode::Activate();
}

void tMainMode::KeyDown(int key)
{
    tmode::KeyDown(key);
    // Tested after the base call, so a key that made another mode current does not move the piece
    // as well.
    if (game_.gameOver() || CurrentMode() != this)
        return;
    switch (key) {
    case vk::Left:
    case vk::Numpad0 + 4: game_.moveLeft(); break;
    case vk::Right:
    case vk::Numpad0 + 6: game_.moveRight(); break;
    case vk::Up:
    case vk::Numpad0 + 8: game_.rotate(); break;
    case vk::Down:
    case vk::Numpad0 + 2: game_.hardDrop(); break;
    default: break;
    }
}

void tMainMode::KeyUp(int key)
{
    tmode::KeyUp(key);
}

void tMainMode::ButtonAction(int index)
{
    // The four moves test for a finished game one by one, unlike KeyDown, because the other
    // buttons must still work after the game has ended.
    switch (index) {
    case 1:
        game_.newGame();
        Redraw(true);
        break;
    case 2: PushMode(Screens().hiScores); break;
    case 3:
        SetGameLeft(true);
        SetOnlyMode(Screens().nagScreen);
        break;
    case 4:
        if (!game_.gameOver())
            game_.rotate();
        break;
    case 5:
        if (!game_.gameOver())
            game_.moveLeft();
        break;
    case 6:
        if (!game_.gameOver())
            game_.hardDrop();
        break;
    case 7:
        if (!game_.gameOver())
            game_.moveRight();
        break;
    case 8: OpenWebPage(WebPage(0)); break;
    default: break;
    }
}

void tMainMode::Idle()
{
    game_.idle();
}

int tMainMode::IdleWaitMs()
{
    // Wakes for the next automatic fall step; rests while no game runs.
    const std::int64_t wait = game_.msUntilFallStep();
    // A negative wait becomes -1, and the cap of 1000000 ms keeps the 64-bit value within int.
    return wait < 0 ? -1 : int(std::min<std::int64_t>(wait, 1000000));
}

void tMainMode::drawStone(Surface& target, int colour, int x, int y)
{
    // Colours outside 1 to 6, such as 0, and pictures that are null draw nothing, so callers may
    // pass board cells unchecked.
    if (colour >= 1 && colour <= 6 && Stones[colour])
        CopySurface(target, x, y, *Stones[colour]);
}

void tMainMode::DrawBackground()
{
    tmode::DrawBackground();
    Surface& compose = *TheDisplay().ComposeSurface;
    // Moving stones are left out because DrawControls draws them at their fall offset; painted
    // here too, they would leave a still copy behind.
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (!game_.moving(r, c))
                drawStone(compose, game_.cell(r, c), CellX(c), CellY(r));
    const glimmerock::Piece& next = game_.nextPiece();
    // Only the middle row of the 3 by 3 piece is shown, at x = 355, 385 and 415.
    for (int j = 1; j <= 3; ++j)
        drawStone(compose, next.cells[2][j], 325 + 30 * j, 25);

    SelectFont(2);
    SetFontColor(1, RGBToPixel(255, 255, 255));
    SetFontColor(2, RGBToPixel(50, 50, 50));
    DrawGlowText(compose, 580, 100, "Level: " + std::to_string(game_.level()), 2);
    DrawGlowText(compose, 580, 140, "Scores: " + std::to_string(game_.score()), 2);
    SetFontColor(1, RGBToPixel(255, 255, 140));
    SetFontColor(2, RGBToPixel(40, 40, 0));
    DrawGlowText(compose, 580, 180, "Advance: " + std::to_string(game_.advancePercent()) + "%", 2);
}

void tMainMode::DrawControls()
{
    tmode::DrawControls();
    Surface& back = FrameTarget();
    // The board already holds a falling stone at its new row r, so drawing starts one row higher:
    // progress 0 gives 30 * r + 1, which is CellY(r - 1), and progress 60 gives 30 * r + 31, which
    // is CellY(r).
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (game_.moving(r, c))
                drawStone(back, game_.cell(r, c), CellX(c), 30 * r + game_.fallProgress() / 2 + 1);
    const glimmerock::Piece& p = game_.piece();
    // The offsets place piece cell (i, j) on board cell (py + i - 2, px + j - 2), so (py, px) is
    // the cell under the centre of the piece.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            if (p.cells[i][j])
                drawStone(back, p.cells[i][j], 30 * (p.px + j) + 175, 30 * (p.py + i) - 29);
}

void tMainMode::wait(uint32_t ms)
{
    const uint32_t start = NowMs();
    // Unsigned subtraction keeps the elapsed time right even if the 32-bit clock wraps during the
    // wait.
    while (NowMs() - start <= ms) {
        PumpMessages();
        EngineSleep(1);
    }
}

void tMainMode::redraw(bool full)
{
    if (CurrentMode() == this)
        Redraw(full);
}

// Expects the stones to be in their new rows and marked as moving. With another mode on top the
// animation is skipped, but the compose surface is still brought up to date.
void tMainMode::animateFall()
{
    Surface& compose = *TheDisplay().ComposeSurface;
    // The stones leave their old cells: the background shows there again.
    for (int r = kFirstRow; r <= kLastRow + 1; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (game_.moving(r, c) && Background) {
                // A stone now in row r came from row r - 1. The background shares the screen's
                // coordinates, so one rectangle gives both source and destination.
                const SurfaceRect old{CellX(c), CellY(r - 1), CellX(c) + kStoneSize, CellY(r - 1) + kStoneSize};
                CopySurface(compose, old.left, old.top, *Background, &old);
            }
    if (CurrentMode() == this) {
        const uint32_t start = NowMs();
        for (;;) {
            const uint32_t elapsed = NowMs() - start;
            // The time is read once per pass, so the pass that ends the loop has drawn progress 60
            // and the stones finish exactly on their rows.
            game_.setFallProgress(static_cast<int>(std::min<uint32_t>(kFallMs, elapsed)));
            PumpMessages();
            Redraw(false);
            if (elapsed >= static_cast<uint32_t>(kFallMs))
                break;
            EngineSleep(1);
        }
    }
    // Drawn only after all the old cells were cleared, because the old cell of one stone can be
    // the new cell of the stone above it.
    for (int r = kFirstRow; r <= kLastRow; ++r)
        for (int c = kFirstCol; c <= kLastCol; ++c)
            if (game_.moving(r, c))
                drawStone(compose, game_.cell(r, c), CellX(c), CellY(r));
}

void tMainMode::showRemoval(const std::vector<Cell>& cells)
{
    // The marks go straight into the compose surface, and the full redraw at the end repaints it
    // from the board.
    if (RemovalImage)
        for (const Cell& cell : cells)
            CopySurface(*TheDisplay().ComposeSurface, CellX(cell.col), CellY(cell.row), *RemovalImage);
    redraw(false);
    if (CurrentMode() == this)
        wait(kRemovalMs);
    redraw(true);
}

void tMainMode::hardDropPause()
{
    const uint32_t start = NowMs();
    while (NowMs() - start < static_cast<uint32_t>(kDropRowMs)) {
        PumpMessages();
        EngineSleep(1);
    }
}

void tMainMode::hardDropFinished()
{
    // A drop that completed a level ends with the message window on top.
    if (CurrentMode() == this)
        tmode::MouseMove(TheModes().LastPointerX, TheModes().LastPointerY);
}

void tMainMode::showMessage(const GameMessage& message, bool modal)
{
    tMesMode* mes = Screens().message;
    // Message colours are packed as 0xRRGGBB: 0xFF8000 splits into 255, 128 and 0.
    mes->TextColor = RGBToPixel((message.textRgb >> 16) & 0xFF, (message.textRgb >> 8) & 0xFF, message.textRgb & 0xFF);
    mes->OutlineColor =
        RGBToPixel((message.outlineRgb >> 16) & 0xFF, (message.outlineRgb >> 8) & 0xFF, message.outlineRgb & 0xFF);
    // Empty lines are copied too, because tMesMode works out its line count from which ones are
    // empty.
    for (int i = 0; i < 3; ++i)
        mes->Lines[i] = message.lines[i];
    if (modal) {
        RunModal(mes);
    } else {
        PumpMessages();
        PushMode(mes);
    }
}

std::string tMainMode::askPlayerName()
{
    tnewnamemode* entry = Screens().newName;
    RunModal(entry);
    // Read after the modal run, so it holds what the player typed.
    return entry->Inputs[1].Text;
}

void tMainMode::saveScores()
{
    SaveHighScores();
}

void tMainMode::showHighScores()
{
    RunModal(Screens().hiScores);
}

void tMainMode::flushInput()
{
    ClearInputQueue();
}
