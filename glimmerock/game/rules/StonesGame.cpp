/*
 * Runs the rules of a falling-stones game: timed steps lower a three-stone piece until it lands,
 * then the board settles, lines vanish and the level may advance. Both idle() and hardDrop() go
 * through fallStep(), which moves the piece, hands it to land() or ends the game. After a landing,
 * gravity and line removal alternate until the board is stable, and only then is the next piece
 * dealt or the well refilled. Board indices start at 1, and 0 means an empty cell.
 */
#include "StonesGame.h"

#include <algorithm>
#include <string>

namespace glimmerock {

namespace {

constexpr LevelInfo kLevels[kLastLevel] = {
    {5, 60, 1200},  {12, 75, 1150}, {15, 80, 1100}, {20, 100, 1050}, {8, 125, 1000},
    {30, 110, 950}, {25, 130, 900}, {32, 150, 850}, {28, 180, 800},  {24, 200, 750},
};

// Columns that are wall, row by row: the well is 7 cells wide in rows 1..12,
// 5 wide in rows 13..15 and 3 wide in row 16; row 17 is the floor.
bool wallAt(int row, int col)
{
    if (row == 17 || col == 1 || col == 9)
        return true;
    if (row >= 13 && row <= 15)
        return col == 2 || col == 8;
    if (row == 16)
        return col <= 3 || col >= 7;
    return false;
}

constexpr std::uint32_t kMessageText = 0xFAFAA0;         // (250, 250, 160)
constexpr std::uint32_t kLevelMessageOutline = 0x646432; // (100, 100, 50)
constexpr std::uint32_t kLostMessageOutline = 0x64641E;  // (100, 100, 30)

// One chance in this many, per drawn colour, of starting a fill afresh.
constexpr int kFillRestartOdds = 100000;

} // namespace

const LevelInfo& levelInfo(int level)
{
    return kLevels[std::clamp(level, 1, kLastLevel) - 1];
}

bool isWall(int row, int col)
{
    if (row < 1 || row > kBoardRows || col < 1 || col > kBoardCols)
        return true;
    return wallAt(row, col);
}

StonesGame::StonesGame(StonesView& view, StonesRandom& random, StonesClock& clock, ScoreTable& scores)
    : view_(view), random_(random), clock_(clock), scores_(scores)
{}

int StonesGame::advancePercent() const
{
    return removed_ * 100 / levelInfo(level_).target;
}

void StonesGame::clearBoard()
{
    board_ = {};
    moving_ = {};
}

bool StonesGame::collides(const Piece& p) const
{
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            if (p.cells[i][j] == 0)
                continue;
            const int r = p.boardRow(i);
            const int c = p.boardCol(j);
            // isWall() has to come first: it is true for anything off the board, so the short
            // circuit keeps board_ from being indexed there.
            if (isWall(r, c) || board_[r][c] != 0)
                return true;
        }
    return false;
}

void StonesGame::makeNextPiece()
{
    std::uint8_t a, b, c;
    do {
        a = static_cast<std::uint8_t>(random_.below(kStoneColours) + 1);
        b = static_cast<std::uint8_t>(random_.below(kStoneColours) + 1);
        c = static_cast<std::uint8_t>(random_.below(kStoneColours) + 1);
    } while (a == b || b == c || a == c);
    next_ = Piece{};
    next_.cells[2][1] = a;
    next_.cells[2][2] = b;
    next_.cells[2][3] = c;
    piece_.px = 5;
    piece_.py = 3;
}

// Only the cells are copied; the position comes from makeNextPiece(), which also puts piece_ back
// at column 5, row 3, so a dealt row starts in row 3, columns 4 to 6.
void StonesGame::takeNextPiece()
{
    piece_.cells = next_.cells;
    makeNextPiece();
}

void StonesGame::newGame()
{
    level_ = 1;
    score_ = 0;
    gameOver_ = false;
    dropping_ = false;
    scoreEntered_ = false;
    makeNextPiece();
    takeNextPiece();
    makeNextPiece();
    fillForLevel();
}

// tryFill() works through the columns from the left and downwards in each, so only cells to the
// left and above can already hold a stone. The bounds keep both neighbours on the playing field,
// and wall cells hold 0 here, which no drawn colour equals.
bool StonesGame::completesLineInFill(int r, int c, std::uint8_t colour) const
{
    auto at = [this](int row, int col) { return board_[row][col]; };
    if (c > 3 && colour == at(r, c - 1) && colour == at(r, c - 2))
        return true;
    if (c > 3 && r > 2 && colour == at(r - 1, c - 1) && colour == at(r - 2, c - 2))
        return true;
    if (c > 3 && r < 15 && colour == at(r + 1, c - 1) && colour == at(r + 2, c - 2))
        return true;
    if (r > 2 && colour == at(r - 1, c) && colour == at(r - 2, c))
        return true;
    return false;
}

// One attempt at a fill; false when it was abandoned by the rare restart.
bool StonesGame::tryFill(int n, int& placed)
{
    clearBoard();
    removed_ = 0;
    placed = 0;
    for (int c = 2; c <= 8; ++c) {
        // A larger n raises the column tops: n = 32 gives a start row of 9 to 15, n = 5 gives 13
        // to 19, where 17 or more leaves the column empty. Filling down to row 16 leaves no gaps.
        const int s = 19 - random_.below(7) - n / 7;
        for (int r = s; r <= 16; ++r) {
            if (isWall(r, c))
                continue;
            std::uint8_t colour;
            do {
                if (random_.below(kFillRestartOdds) == 0)
                    return false;
                colour = static_cast<std::uint8_t>(random_.below(kStoneColours) + 1);
            } while (completesLineInFill(r, c, colour));
            board_[r][c] = colour;
            ++placed;
        }
    }
    return true;
}

void StonesGame::fillForLevel()
{
    const int n = levelInfo(level_).startStones;
    int placed = 0;
    // The number placed is random, so whole fills are thrown away until one has exactly n stones.
    // tryFill() runs first, so placed is fresh when compared.
    while (!tryFill(n, placed) || placed != n) {}
    lastStepMs_ = clock_.nowMs();
}

void StonesGame::idle()
{
    if (gameOver_)
        return;
    const std::int64_t now = clock_.nowMs();
    if (now - lastStepMs_ > levelInfo(level_).stepMs) {
        lastStepMs_ = now;
        fallStep();
    }
}

std::int64_t StonesGame::msUntilFallStep()
{
    if (gameOver_)
        return -1;
    // The extra 1 matches the strict comparison in idle(): with a 1200 ms step last run at 0, the
    // next is due at 1201.
    const std::int64_t wait = lastStepMs_ + levelInfo(level_).stepMs + 1 - clock_.nowMs();
    return std::max<std::int64_t>(wait, 0);
}

void StonesGame::fallStep()
{
    // A piece that already overlaps something where it stands, as a newly dealt one can on a high
    // pile, loses the game. Testing the row below first would land it on occupied cells.
    if (collides(piece_)) {
        loseGame();
        return;
    }
    Piece lower = piece_;
    ++lower.py;
    if (collides(lower)) {
        // Clearing this ends the loop in hardDrop(), which would otherwise go on to drop the piece
        // that land() deals.
        dropping_ = false;
        land();
        return;
    }
    piece_ = lower;
    view_.redraw(false);
}

void StonesGame::moveLeft()
{
    if (gameOver_)
        return;
    --piece_.px;
    if (collides(piece_))
        ++piece_.px;
    view_.redraw(true);
}

void StonesGame::moveRight()
{
    if (gameOver_)
        return;
    ++piece_.px;
    if (collides(piece_))
        --piece_.px;
    view_.redraw(true);
}

void StonesGame::rotate()
{
    if (gameOver_)
        return;
    // The copy serves twice: as the source while cells are overwritten, and to undo a turn that
    // collides. A row a, b, c becomes a column with c on top and a at the bottom.
    const Piece old = piece_;
    auto& k = piece_.cells;
    // The four edge-middle cells turn a quarter counter-clockwise about the
    // centre; centre and corners stay.
    k[2][1] = old.cells[1][2];
    k[1][2] = old.cells[2][3];
    k[2][3] = old.cells[3][2];
    k[3][2] = old.cells[2][1];
    if (collides(piece_))
        piece_ = old;
    view_.redraw(true);
}

void StonesGame::hardDrop()
{
    if (gameOver_)
        return;
    dropping_ = true;
    while (dropping_) {
        fallStep();
        if (dropping_) {
            // Points are paid per row actually fallen: three rows on level 4 give 12. The step
            // that lands or loses has cleared dropping_ and pays nothing.
            score_ += level_;
            view_.hardDropPause();
        }
    }
    view_.hardDropFinished();
}

void StonesGame::land()
{
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            std::uint8_t& v = piece_.cells[i][j];
            if (v == 0)
                continue;
            const int r = piece_.boardRow(i);
            const int c = piece_.boardCol(j);
            if (!isWall(r, c))
                board_[r][c] = v;
            v = 0;
        }
    view_.redraw(true);
    settle();
    --lastStepMs_;
    view_.redraw(true);

    const LevelInfo& info = levelInfo(level_);
    if (removed_ < info.target) {
        takeNextPiece();
        view_.redraw(true);
    } else {
        // The bonus is for the level just completed, so it precedes the increment: level 3 pays
        // 300.
        score_ += 100 * level_;
        view_.redraw(true);
        const int completed = level_;
        ++level_;
        GameMessage msg;
        msg.textRgb = kMessageText;
        msg.outlineRgb = kLevelMessageOutline;
        msg.lines[0] = "Congratulations!";
        if (level_ > kLastLevel) {
            msg.lines[1] = "You win!";
            view_.showMessage(msg, true);
            gameOver_ = true;
            level_ = kLastLevel;
            takeNextPiece();
            if (scores_.qualifies(score_))
                enterHighScore();
        } else {
            msg.lines[1] = "You complete level " + std::to_string(completed);
            view_.showMessage(msg, false);
            fillForLevel();
            takeNextPiece();
        }
    }
    view_.flushInput();
    // Time spent on animations and dialogs above must not count towards the next piece's first
    // step.
    lastStepMs_ = clock_.nowMs();
}

// Lines are sought only once nothing can fall. A removal can open gaps that lead to new lines,
// hence the loop; it ends because each repeat has taken stones off the board.
void StonesGame::settle()
{
    for (;;) {
        while (applyGravity()) {}
        if (!removeLines())
            return;
    }
}

// One row of gravity; false when nothing could fall.
bool StonesGame::applyGravity()
{
    BoardFlags marked{};
    bool any = false;
    for (int c = 2; c <= 8; ++c)
        for (int r = 2; r <= 16; ++r) {
            if (board_[r][c] == 0)
                continue;
            // A gap anywhere further down is enough, so a stack moves together: stones in rows 10
            // and 11 over an empty row 12 both drop one row in this pass.
            for (int below = r + 1; below <= 16; ++below)
                if (board_[below][c] == 0 && !isWall(below, c)) {
                    marked[r][c] = true;
                    any = true;
                    break;
                }
        }
    if (!any)
        return false;
    // Bottom up, so a target cell has been vacated before the stone above moves in; top down would
    // overwrite stones.
    for (int r = 16; r >= 2; --r)
        for (int c = 2; c <= 8; ++c)
            if (marked[r][c]) {
                board_[r + 1][c] = board_[r][c];
                board_[r][c] = 0;
                moving_[r + 1][c] = true;
            }
    fallProgress_ = 0;
    view_.animateFall();
    moving_ = {};
    fallProgress_ = 0;
    return true;
}

// One round of removal; false when no line was found.
bool StonesGame::removeLines()
{
    // Stones are marked first and cleared afterwards, so crossing lines are both found and a
    // shared stone counts once. Longer lines need no extra test: four in a row are two overlapping
    // threes.
    BoardFlags marked{};
    auto same = [this](std::uint8_t v, int r, int c) { return board_[r][c] == v; };
    auto mark = [&marked](int r1, int c1, int r2, int c2, int r3, int c3) {
        marked[r1][c1] = marked[r2][c2] = marked[r3][c3] = true;
    };
    for (int r = 2; r <= 16; ++r)
        for (int c = 2; c <= 8; ++c) {
            const std::uint8_t v = board_[r][c];
            if (v == 0)
                continue;
            if (c > 3 && same(v, r, c - 1) && same(v, r, c - 2))
                mark(r, c, r, c - 1, r, c - 2);
            if (c > 3 && r > 2 && same(v, r - 1, c - 1) && same(v, r - 2, c - 2))
                mark(r, c, r - 1, c - 1, r - 2, c - 2);
            if (c > 3 && r < 15 && same(v, r + 1, c - 1) && same(v, r + 2, c - 2))
                mark(r, c, r + 1, c - 1, r + 2, c - 2);
            if (r > 2 && same(v, r - 1, c) && same(v, r - 2, c))
                mark(r, c, r - 1, c, r - 2, c);
        }
    std::vector<Cell> cleared;
    const int target = levelInfo(level_).target;
    for (int r = 2; r <= 16; ++r)
        for (int c = 2; c <= 8; ++c)
            if (marked[r][c]) {
                // Progress stops at the target while points do not: with 73 of 75 removed on level
                // 2, clearing 4 stones gives 75 and 80 points.
                if (removed_ < target)
                    ++removed_;
                board_[r][c] = 0;
                score_ += 10 * level_;
                cleared.push_back({r, c});
            }
    if (cleared.empty()) {
        view_.redraw(false);
        return false;
    }
    view_.showRemoval(cleared);
    return true;
}

void StonesGame::loseGame()
{
    gameOver_ = true;
    dropping_ = false;
    if (scores_.qualifies(score_)) {
        enterHighScore();
        return;
    }
    GameMessage msg;
    msg.textRgb = kMessageText;
    msg.outlineRgb = kLostMessageOutline;
    msg.lines[0] = "GAME OVER";
    msg.lines[1] = "You have got only " + std::to_string(score_) + " scores";
    view_.showMessage(msg, true);
}

void StonesGame::enterHighScore()
{
    // The rank is set before the dialogs so that the high-score window can highlight the new row,
    // and cleared once they are done. scoreEntered_ follows the insert directly, so
    // recordUnsavedScore() cannot enter the same score again during the later calls.
    newRank_ = scores_.rankFor(score_);
    const std::string name = view_.askPlayerName();
    scores_.insert(newRank_, name, score_);
    scoreEntered_ = true;
    view_.saveScores();
    view_.showHighScores();
    newRank_ = 0;
}

int StonesGame::recordUnsavedScore(const std::string& name)
{
    if (scoreEntered_ || score_ <= 0 || !scores_.qualifies(score_))
        return 0;
    const int rank = scores_.rankFor(score_);
    scores_.insert(rank, name, score_);
    scoreEntered_ = true;
    return rank;
}

} // namespace glimmerock
