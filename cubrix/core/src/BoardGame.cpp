/*
 * Runs the coloured-box board, from queued pieces to fired large boxes and the score. A placed box
 * takes the front colour of a queue fed by random numbers or by the piece list, then falls.
 * findSquares only marks complete 2x2 squares of landed boxes; stepCells then moves the cells
 * through falling, rising, merging, charging and firing. A firing box clears small boxes of its
 * target colour and hands its chain depth to large ones, which score more when they fire in turn.
 * Loading or staging a piece list leaves the queue as it was, so fillQueue or restartQueue has to
 * follow.
 */
#include "cubrix/BoardGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cubrix {

namespace {

// Flight ignores the step factor f: lift goes 20, 16, 12, 8, 4, 0, and the box lands on the sixth
// stepCells, when lift drops below 0.
constexpr float FlightStart = 20.f;
constexpr float FlightStep = 4.f;
// Scaled by f; at f = 1 a marked box passes RiseTop on the twelfth step (12 * 0.9 = 10.8).
constexpr float RiseStep = 0.9f;
constexpr float RiseTop = 10.f;
// Taken off once per step whatever f is, so settling from RiseTop takes twelve steps.
constexpr float SettleStep = 0.9f;
constexpr float FullCharge = 1.8f;
constexpr float ShakeAmplitude = 1.2f;
// Dissolving timers start at -1 and finish at 0, which is about ten steps at f = 1.
constexpr float DissolveStep = 0.1f;
constexpr float SpinStep = 1.5f;

bool isSingle(const Cell& c)
{
    return c.state == CellState::Single;
}
bool isRising(const Cell& c)
{
    return c.phase == CellPhase::RisingAnchor || c.phase == CellPhase::RisingMember;
}

// The whole points of a chain term, held within the score's range: the powers
// grow past what an integer holds in a chain some seventy boxes deep.
long long wholePoints(double points)
{
    // The cap comes before the cast, since converting a double outside the range of long long is
    // undefined. A capped value times an int multiplier still fits long long, and addScore caps
    // the sum again.
    constexpr double most = std::numeric_limits<int>::max();
    return static_cast<long long>(std::min(std::floor(points), most));
}

} // namespace

BoardGame::BoardGame(SoundOutlet& s, ParticleOutlet& p, RandomSource& r) : sound_(&s), particles_(&p), random_(&r)
{
    // Home positions are worked out once, before resetBoard, which carries them over and puts the
    // boxes back on them. Cell (4, 4) is the origin.
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Cell& c = at(x, y);
            c.homeX = static_cast<float>(x - 4) * CellWidth;
            c.homeY = static_cast<float>(y - 4) * CellHeight;
        }
    resetBoard();
    clearPieceList();
    queue_.fill(BoxColour::Red);
}

void BoardGame::resetBoard()
{
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Cell& c = at(x, y);
            const float spin = c.spin;
            const float hx = c.homeX, hy = c.homeY;
            c = Cell{};
            c.spin = spin;
            c.homeX = hx;
            c.homeY = hy;
            c.posX = hx;
            c.posY = hy;
            c.x = x;
            c.y = y;
        }
}

// Level, score, longest chain, queue and piecesSize_ stay as they are; clearPieceList only sets
// the entries to Red.
void BoardGame::resetLevel()
{
    resetBoard();
    clearPieceList();
    placedCount_ = 0;
    redCount_ = greenCount_ = blueCount_ = 0;
    piecePos_ = 0;
}

void BoardGame::resetGame()
{
    resetLevel();
    level_ = 1;
    score_ = 0;
    maxChain_ = 0;
}

int BoardGame::firedCount(BoxColour colour) const
{
    switch (colour) {
    case BoxColour::Red: return redCount_;
    case BoxColour::Green: return greenCount_;
    case BoxColour::Blue: return blueCount_;
    default: return 0;
    }
}

bool BoardGame::placeBox(int x, int y)
{
    if (!onBoard(x, y))
        return false;
    Cell& c = at(x, y);
    // A cell keeps state Empty while its box is in flight, so the phase test is what stops a
    // second box from being placed there.
    if (c.state != CellState::Empty || c.phase == CellPhase::Falling)
        return false;
    c.colour = queue_[0];
    c.phase = CellPhase::Falling;
    c.lift = FlightStart;
    c.radius = 0;
    c.activationSounded = 0;
    c.dissolving = 0;
    c.hit = 0;
    c.scriptedDrop = 0;
    advanceQueue();
    ++placedCount_;
    return true;
}

// Replaces whatever the cell holds, and leaves the queue and placedCount_ alone. scriptedDrop
// makes stepCells play the placing sound on the first step of the flight.
void BoardGame::dropBox(int x, int y, BoxColour colour)
{
    if (!onBoard(x, y))
        return;
    Cell& c = at(x, y);
    c.phase = CellPhase::Falling;
    c.lift = FlightStart;
    c.radius = 0;
    c.state = CellState::Empty;
    c.dissolving = 0;
    c.colour = colour;
    c.scriptedDrop = 1;
}

// Lift is not set, so a cell at rest with lift 0 gets its box on the next stepCells. Only the
// board range is checked; the choice of cell is the caller's.
void BoardGame::timedDrop(int x, int y)
{
    if (!onBoard(x, y))
        return;
    Cell& c = at(x, y);
    c.phase = CellPhase::Falling;
    c.colour = queue_[0];
    advanceQueue();
    ++placedCount_;
}

BoxColour BoardGame::nextRandomColour()
{
    return static_cast<BoxColour>(1 + static_cast<int>(random_->next() % 3u));
}

BoxColour BoardGame::listEntry(int index) const
{
    if (index < 0 || index >= MaxPieces)
        return BoxColour::None;
    return pieces_[static_cast<std::size_t>(index)];
}

void BoardGame::advanceQueue()
{
    for (int i = 0; i + 1 < QueueLength; ++i) {
        queue_[static_cast<std::size_t>(i)] = queue_[static_cast<std::size_t>(i + 1)];
        queueSpin_[static_cast<std::size_t>(i)] = queueSpin_[static_cast<std::size_t>(i + 1)];
    }
    BoxColour fresh;
    if (randomPieces_) {
        fresh = nextRandomColour();
    } else {
        fresh = listEntry(piecePos_);
        if (piecePos_ < MaxPieces)
            ++piecePos_;
        // piecePos_ has already moved on, so this drops the padding entry. With five values read
        // piecesSize_ is 6: entry 4 moves the position to 5 and is delivered, entry 5 moves it to
        // 6 and becomes None.
        if (piecePos_ >= piecesSize_)
            fresh = BoxColour::None;
    }
    queue_[QueueLength - 1] = fresh;
    queueSpin_[QueueLength - 1] = 0;
}

void BoardGame::fillQueue()
{
    for (int i = 0; i < QueueLength; ++i) {
        BoxColour c;
        if (randomPieces_) {
            c = nextRandomColour();
        } else {
            // The list's last counted entry is the padding after the values read;
            // the queue shows None from there on, so it delivers exactly the list.
            const int index = piecePos_ + i;
            c = index < piecesSize_ - 1 ? listEntry(index) : BoxColour::None;
        }
        queue_[static_cast<std::size_t>(i)] = c;
        queueSpin_[static_cast<std::size_t>(i)] = 0;
    }
    // The position moves past the entries now in the queue, so that advanceQueue goes on with the
    // next one.
    if (!randomPieces_)
        piecePos_ = std::min(piecePos_ + QueueLength, static_cast<int>(MaxPieces));
}

void BoardGame::restartQueue()
{
    piecePos_ = 0;
    fillQueue();
    // In random mode fillQueue leaves piecePos_ alone; setting it here gives the same position in
    // both modes.
    piecePos_ = QueueLength;
}

void BoardGame::emptyQueue()
{
    queue_.fill(BoxColour::None);
}

void BoardGame::clearPieceList()
{
    pieces_.fill(BoxColour::Red);
}

void BoardGame::emptyPieceList()
{
    clearPieceList();
    piecesSize_ = 0;
}

LevelData BoardGame::readLevelFile(const std::string& path, LevelHeader& header)
{
    return cubrix::readLevelFile(path, header, pieces_.data(), MaxPieces, piecesSize_);
}

LevelData BoardGame::readLevel(std::istream& in, LevelHeader& header)
{
    return cubrix::readLevel(in, header, pieces_.data(), MaxPieces, piecesSize_);
}

void BoardGame::readPieceList(const std::string& path)
{
    cubrix::readPieceList(path, pieces_.data(), MaxPieces, piecesSize_);
}

// Overwrites the list from its start with the script's placement colours and keeps the entries
// after them. piecesSize_ is only ever raised here.
void BoardGame::usePiecesOf(const Script& script, int minimumSize)
{
    int i = 0;
    for (const ScriptEntry& e : script.entries)
        if (e.kind == ScriptEntry::Placement && i < MaxPieces)
            pieces_[static_cast<std::size_t>(i++)] = e.colour;
    piecesSize_ = std::max(piecesSize_, minimumSize);
}

void BoardGame::applyStartLayout(const LevelData& data)
{
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            if (data.hasCell(x, y)) {
                // A wall marked 1 becomes state 9, the value later layouts use for a wall. The
                // product is taken in long long and clamped, so a huge value in the file cannot
                // overflow.
                const long long state = 9LL * data.cells[x][y];
                at(x, y).state = static_cast<CellState>(std::clamp<long long>(
                    state, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
            }
}

void BoardGame::applyLevelLayout(const LevelData& data)
{
    // Without a file the stored layout becomes all free, and the cells on the board are not
    // changed.
    if (!data.opened) {
        for (auto& column : levelLayout_)
            for (int& v : column)
                v = 0;
        return;
    }
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Cell& c = at(x, y);
            if (!data.hasCell(x, y)) {
                levelLayout_[x][y] = 0;
                continue;
            }
            const int v = data.cells[x][y];
            // A puzzle is written straight into the cells; a 0 leaves the cell as it is, so the
            // board should be reset first.
            if (puzzleMode_) {
                if (v == 9) {
                    c.state = CellState::Blocked;
                    c.colour = static_cast<BoxColour>(0);
                } else if (v > 0) {
                    c.state = CellState::Single;
                    c.colour = static_cast<BoxColour>(v);
                }
                continue;
            }
            levelLayout_[x][y] = v;
            // In chain mode boxes may still stand where the new layout has a wall. An empty cell
            // turns into a wall at once; a box dissolves first, and a member only carries the mark
            // until stepAnchor passes it to its large box.
            if (v == 9) {
                switch (c.state) {
                case CellState::Anchor:
                    c.dissolving = 1;
                    c.timer = -1.f;
                    break;
                case CellState::Member: c.dissolving = 1; break;
                case CellState::Single:
                    c.hit = 1;
                    c.timer = -1.f;
                    c.dissolving = 1;
                    if (!c.activationSounded) {
                        sound_->play(SoundCue::Activate);
                        c.activationSounded = 1;
                    }
                    break;
                case CellState::Empty: c.state = CellState::Blocked; break;
                default: break;
                }
            } else if (v == 0 && c.state == CellState::Blocked) {
                c.state = CellState::Empty;
            }
        }
}

void BoardGame::stageCounts(int red, int green, int blue)
{
    redCount_ = red;
    greenCount_ = green;
    blueCount_ = blue;
}

void BoardGame::stagePieces(const BoxColour* entries, int count, int size)
{
    // Clearing first leaves Red after the copied entries. As with a list that was read, the queue
    // delivers size - 1 entries.
    clearPieceList();
    std::copy(entries, entries + std::min(count, static_cast<int>(MaxPieces)), pieces_.begin());
    piecesSize_ = size;
}

void BoardGame::spinQueue(float f)
{
    for (float& s : queueSpin_)
        s += SpinStep * f;
}

// A box in flight does not fill its cell until it lands.
bool BoardGame::boardFull() const
{
    for (const Cell& c : cells_)
        if (c.state == CellState::Empty)
            return false;
    return true;
}

void BoardGame::findSquares()
{
    // This order visits every square that has a cell as a member before the square that has it as
    // anchor, so where squares overlap the anchor mark wins.
    for (int x = 1; x < Size; ++x)
        for (int y = 0; y + 1 < Size; ++y) {
            Cell* four[4] = {&at(x - 1, y), &at(x, y), &at(x, y + 1), &at(x - 1, y + 1)};
            bool complete = true;
            // Phase is not tested, so overlapping squares found in one call are all marked. The
            // lift test keeps out boxes that began rising in an earlier step.
            for (Cell* c : four)
                if (!isSingle(*c) || c->lift != 0.f || c->colour == BoxColour::None)
                    complete = false;
            if (!complete)
                continue;
            four[0]->phase = CellPhase::RisingAnchor;
            for (int i = 1; i < 4; ++i)
                four[i]->phase = CellPhase::RisingMember;
            sound_->play(SoundCue::Combine);
        }
}

void BoardGame::combineSquare(int x, int y)
{
    if (!onBoard(x + 1, y + 1) || !onBoard(x, y))
        return;
    Cell& a = at(x, y);
    int counts[4] = {0, 0, 0, 0};
    auto count = [&](BoxColour c) {
        if (isPrimary(c))
            ++counts[toInt(c)];
    };
    count(a.colour);
    // Each square a box belongs to adds one to its radius, and the anchor takes the largest. In a
    // 3x2 block of fresh boxes the anchor at x = 0 merges first with radius 1; the one at x = 1
    // has been raised by then and ends with 2.
    a.radius += 1;
    float sumX = a.posX, sumY = a.posY;
    const CellRef refs[3] = {{x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
    for (int i = 0; i < 3; ++i) {
        Cell& m = at(refs[i]);
        count(m.colour);
        m.radius += 1;
        if (a.radius < m.radius)
            a.radius = m.radius;
        sumX += m.posX;
        sumY += m.posY;
        m.anchor = {x, y};
        // A member that is also the anchor of an overlapping square stays Single here, so that its
        // own merge can still run.
        if (m.phase == CellPhase::RisingMember)
            m.state = CellState::Member;
    }
    // The mean of the four positions plus half a cell: columns 4 and 5 lie at 0 and CellWidth,
    // which gives CellWidth.
    a.posX = sumX * 0.25f + CellWidth * 0.5f;
    a.posY = sumY * 0.25f + CellHeight * 0.5f;
    a.state = CellState::Anchor;
    for (int i = 0; i < 3; ++i)
        a.members[i] = refs[i];

    // Four primary boxes always hold a pair. Two red, one green and one blue give Red; two red and
    // two green first give Green, then the mixed case below makes it Yellow.
    const int r = counts[1], g = counts[2], b = counts[3];
    if (r >= 2)
        a.colour = BoxColour::Red;
    if (g >= 2)
        a.colour = BoxColour::Green;
    if (b >= 2)
        a.colour = BoxColour::Blue;
    if (r == 2 && g == 2)
        a.colour = BoxColour::Yellow;
    if (r == 2 && b == 2)
        a.colour = BoxColour::Magenta;
    if (g == 2 && b == 2)
        a.colour = BoxColour::Cyan;
}

// A large box covers x to x + 1, so the block reaches r cells beyond it on each side: r = 1 at x =
// 4 visits columns 3 to 6. Board edges cut it off.
template <typename Visit>
void BoardGame::forEachInReach(int x, int y, int r, Visit visit)
{
    for (int cx = std::max(0, x - r); cx <= std::min(Size - 1, x + r + 1); ++cx)
        for (int cy = std::max(0, y - r); cy <= std::min(Size - 1, y + r + 1); ++cy)
            visit(at(cx, cy));
}

// Runs on each charging step until the box itself is hit. The marks make the targets shake;
// nothing is destroyed before fireBox.
void BoardGame::markTargets(int x, int y)
{
    const Cell& a = at(x, y);
    const BoxColour target = targetColour(a.colour);
    forEachInReach(x, y, a.radius, [&](Cell& c) {
        if (c.state == CellState::Single && c.colour == target && c.phase == CellPhase::Resting) {
            c.hit = 1;
            if (!c.activationSounded) {
                sound_->play(SoundCue::Activate);
                c.activationSounded = 1;
            }
        }
    });
}

void BoardGame::addScore(long long points)
{
    const long long total = static_cast<long long>(score_) + points;
    score_ = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

void BoardGame::activate(Cell& box, int chain)
{
    box.chain = chain;
    box.hit = 1;
    if (!box.activationSounded) {
        sound_->play(SoundCue::Activate);
        box.activationSounded = 1;
    }
}

void BoardGame::burstAt(const Cell& c, int count, BoxColour colour, int life)
{
    particles_->burst(c.x, c.y, count, CellWidth * 0.5f - c.posX, CellHeight * 0.5f - c.posY, colour, life);
}

// Colour, position, spin, anchor and activationSounded are kept; fireBox relies on the colour for
// the burst after clearing.
void BoardGame::clearBox(Cell& c)
{
    c.dissolving = 0;
    c.chain = 0;
    c.state = CellState::Empty;
    c.radius = 0;
    c.phase = CellPhase::Resting;
    c.lift = 0;
    c.timer = 0;
    c.hit = 0;
}

void BoardGame::releaseMembers(Cell& a, bool toLayout)
{
    for (CellRef& ref : a.members) {
        if (!ref.valid())
            continue;
        Cell& m = at(ref);
        ref.clear();
        // This member leads an overlapping large box of its own and must outlive this one.
        if (m.state == CellState::Anchor)
            continue;
        clearBox(m);
        if (toLayout)
            m.state = static_cast<CellState>(levelLayout_[m.x][m.y]);
        // Clearing the link lets another large box that shares this cell claim it again in
        // stepAnchor.
        m.anchor.clear();
    }
}

void BoardGame::fireBox(int x, int y)
{
    Cell& a = at(x, y);
    const int r = a.radius;
    // Dissolving for a new layout earns no score, fired count or chain, and strikes nothing; the
    // cells take their layout values.
    if (a.dissolving) {
        releaseMembers(a, true);
        endFiring(a, r, static_cast<CellState>(levelLayout_[x][y]));
        return;
    }

    if (a.colour == BoxColour::Red)
        ++redCount_;
    else if (a.colour == BoxColour::Green)
        ++greenCount_;
    else if (a.colour == BoxColour::Blue)
        ++blueCount_;
    const long long multiplier = puzzleMode_ ? 1 : level_;
    // At chain 0 and level 1 this is 1 + 2 = 3 points; at chain 1 and level 2, floor(3.8) * 2 = 6.
    addScore(wholePoints(std::pow(1.8, a.chain) + 2.0) * multiplier);
    a.chain += 1;
    if (maxChain_ < a.chain)
        maxChain_ = a.chain;
    const int chain = a.chain;

    // Members are emptied before the strike, so the loop below does not meet them as part of this
    // box.
    releaseMembers(a, false);

    const BoxColour target = targetColour(a.colour);
    forEachInReach(x, y, r, [&](Cell& c) {
        if (c.state == CellState::Single && c.colour == target && !isRising(c)) {
            clearBox(c);
            burstAt(c, 15, c.colour, 20);
            sound_->play(SoundCue::Explode);
            // Uses the chain already raised by this firing: chain 2 at level 3 gives floor(2.56) *
            // 3 + 1 = 7.
            addScore(wholePoints(std::pow(1.6, chain)) * level_ + 1);
        } else if (c.state == CellState::Anchor && c.colour == target && c.phase != CellPhase::Merging) {
            // A struck large box is not cleared; it inherits the chain and fires later with a
            // higher score. One still merging is spared.
            activate(c, chain);
        } else if (c.state == CellState::Member && c.anchor.valid()) {
            // Reaching any covered cell strikes the whole large box. Several cells may lead to the
            // same owner, which does no harm, as activate sets the same values again.
            Cell& owner = at(c.anchor);
            if (owner.state == CellState::Anchor && owner.colour == target && owner.phase != CellPhase::Merging)
                activate(owner, chain);
        }
    });

    endFiring(a, r, CellState::Empty);
}

void BoardGame::endFiring(Cell& a, int r, CellState after)
{
    // The burst needs the merged position and colour, so it comes before the box is cleared and
    // moved back home. Radius 1 asks for 43 particles.
    burstAt(a, r * 13 + 30, a.colour, 10);
    sound_->play(SoundCue::Explode);
    clearBox(a);
    // Has to follow clearBox, which sets the state to Empty.
    a.state = after;
    a.anchor.clear();
    a.posX = a.homeX;
    a.posY = a.homeY;
}

void BoardGame::stepSingle(Cell& c, float f)
{
    if (isRising(c)) {
        // Stepping only ever raises busy_; resetting it is left to the caller.
        busy_ = true;
        c.lift += RiseStep * f;
        if (c.lift >= RiseTop) {
            c.lift = RiseTop;
            if (c.phase == CellPhase::RisingAnchor) {
                c.phase = CellPhase::Merging;
                combineSquare(c.x, c.y);
            } else {
                c.phase = CellPhase::MemberDone;
            }
        }
    }
    if (c.state != CellState::Single) {
        c.spin += SpinStep * f; // just became the anchor of a large box
        return;
    }
    if (c.hit) {
        // hit stays set while a small box dissolves, which keeps the timer running until the cell
        // turns into a wall.
        if (c.dissolving) {
            c.timer += DissolveStep * f;
            if (c.timer >= 0.f) {
                c.dissolving = 0;
                c.state = CellState::Blocked;
                burstAt(c, 15, c.colour, 20);
                sound_->play(SoundCue::Explode);
            }
        } else {
            c.timer = ShakeAmplitude;
            c.hit = 0;
        }
    } else if (!c.dissolving) {
        c.timer = 0; // the shake of a strike lasts one step
    }
    c.spin += SpinStep * f;
}

void BoardGame::stepAnchor(Cell& c, float f)
{
    for (CellRef ref : c.members) {
        if (!ref.valid())
            continue;
        Cell& m = at(ref);
        // The cell was released when an overlapping large box fired; this one still lists it and
        // takes it back.
        if (m.state != CellState::Anchor && !m.anchor.valid()) {
            m.anchor = {c.x, c.y};
            m.state = CellState::Member;
        }
        // One dissolving member makes the whole large box dissolve.
        if (m.dissolving && !c.dissolving) {
            c.dissolving = 1;
            c.timer = -1.f;
        }
    }
    if (c.phase == CellPhase::Merging) {
        busy_ = true;
        c.lift -= SettleStep;
        if (c.lift <= 0.f) {
            c.lift = 0;
            c.phase = CellPhase::Formed;
        }
    }
    if (c.dissolving) {
        c.timer += DissolveStep * f;
        if (c.timer >= 0.f) {
            fireBox(c.x, c.y);
            // The cell no longer holds the box, and returning keeps it from firing a second time
            // in this step.
            return;
        }
    }
    if (isCharging(c)) {
        busy_ = true;
        c.lift += chargeRate_ * f;
        // A box that was hit goes on charging but no longer marks targets.
        if (!c.hit)
            markTargets(c.x, c.y);
        if (c.lift >= FullCharge) {
            fireBox(c.x, c.y);
            return;
        }
    }
    c.spin += SpinStep * f;
}

void BoardGame::stepCells(float f)
{
    for (Cell& c : cells_)
        if (c.colour == BoxColour::None)
            c.state = CellState::Empty;

    // Rows go upward and columns left to right, so an anchor is stepped before its three members.
    // When it merges, a member that leads its own square still has its original colour to be
    // counted.
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Cell& c = at(x, y);
            if (c.phase == CellPhase::Falling) {
                if (toInt(c.colour) >= 1)
                    busy_ = true;
                // Lift equals the start value only before the first decrement, so the sound plays
                // once.
                if (c.scriptedDrop && c.lift == FlightStart)
                    sound_->play(SoundCue::Place);
                c.lift -= FlightStep;
                if (c.lift < 0.f) {
                    c.lift = 0;
                    c.phase = CellPhase::Resting;
                    c.state = CellState::Single;
                    c.scriptedDrop = 0;
                }
                // A box that has just landed waits for the next step, which gives findSquares a
                // chance to see it at lift 0.
                continue;
            }
            switch (c.state) {
            case CellState::Single: stepSingle(c, f); break;
            case CellState::Anchor: stepAnchor(c, f); break;
            default: break;
            }
        }
}

} // namespace cubrix
