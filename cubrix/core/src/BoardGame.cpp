#include "cubrix/BoardGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cubrix {

namespace {

constexpr float FlightStart = 20.f;
constexpr float FlightStep = 4.f;
constexpr float RiseStep = 0.9f;
constexpr float RiseTop = 10.f;
constexpr float SettleStep = 0.9f;
constexpr float FullCharge = 1.8f;
constexpr float ShakeAmplitude = 1.2f;
constexpr float DissolveStep = 0.1f;
constexpr float SpinStep = 1.5f;

bool isSingle(const Cell& c) { return c.state == CellState::Single; }
bool isRising(const Cell& c) { return c.phase == CellPhase::RisingAnchor || c.phase == CellPhase::RisingMember; }

// The whole points of a chain term, held within the score's range: the powers
// grow past what an integer holds in a chain some seventy boxes deep.
long long wholePoints(double points)
{
    constexpr double most = std::numeric_limits<int>::max();
    return static_cast<long long>(std::min(std::floor(points), most));
}

} // namespace

BoardGame::BoardGame(SoundOutlet& s, ParticleOutlet& p, RandomSource& r)
    : sound(&s), particles(&p), random(&r)
{
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Cell& c = cell(x, y);
            c.homeX = static_cast<float>(x - 4) * CellWidth;
            c.homeY = static_cast<float>(y - 4) * CellHeight;
        }
    resetBoard();
    clearPieceList();
    queue.fill(BoxColour::Red);
}

void BoardGame::resetBoard()
{
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Cell& c = cell(x, y);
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

bool BoardGame::placeBox(int x, int y)
{
    if (!onBoard(x, y))
        return false;
    Cell& c = cell(x, y);
    if (c.state != CellState::Empty || c.phase == CellPhase::Falling)
        return false;
    c.colour = queue[0];
    c.phase = CellPhase::Falling;
    c.lift = FlightStart;
    c.radius = 0;
    c.activationSounded = 0;
    c.dissolving = 0;
    c.hit = 0;
    c.scriptedDrop = 0;
    advanceQueue();
    ++placedCount;
    return true;
}

void BoardGame::dropBox(int x, int y, BoxColour colour)
{
    if (!onBoard(x, y))
        return;
    Cell& c = cell(x, y);
    c.phase = CellPhase::Falling;
    c.lift = FlightStart;
    c.radius = 0;
    c.state = CellState::Empty;
    c.dissolving = 0;
    c.colour = colour;
    c.scriptedDrop = 1;
}

void BoardGame::timedDrop(int x, int y)
{
    if (!onBoard(x, y))
        return;
    Cell& c = cell(x, y);
    c.phase = CellPhase::Falling;
    c.colour = queue[0];
    advanceQueue();
    ++placedCount;
}

BoxColour BoardGame::nextRandomColour()
{
    return static_cast<BoxColour>(1 + static_cast<int>(random->next() % 3u));
}

BoxColour BoardGame::listEntry(int index) const
{
    if (index < 0 || index >= MaxPieces)
        return BoxColour::None;
    return pieces[static_cast<std::size_t>(index)];
}

void BoardGame::advanceQueue()
{
    for (int i = 0; i + 1 < QueueLength; ++i) {
        queue[static_cast<std::size_t>(i)] = queue[static_cast<std::size_t>(i + 1)];
        queueSpin[static_cast<std::size_t>(i)] = queueSpin[static_cast<std::size_t>(i + 1)];
    }
    BoxColour fresh;
    if (randomPieces) {
        fresh = nextRandomColour();
    } else {
        fresh = listEntry(piecePos);
        if (piecePos < MaxPieces)
            ++piecePos;
        if (piecePos >= piecesSize)
            fresh = BoxColour::None;
    }
    queue[QueueLength - 1] = fresh;
    queueSpin[QueueLength - 1] = 0;
}

void BoardGame::fillQueue()
{
    for (int i = 0; i < QueueLength; ++i) {
        BoxColour c;
        if (randomPieces) {
            c = nextRandomColour();
        } else {
            // The list's last counted entry is the padding after the values read;
            // the queue shows None from there on, so it delivers exactly the list.
            const int index = piecePos + i;
            c = index < piecesSize - 1 ? listEntry(index) : BoxColour::None;
        }
        queue[static_cast<std::size_t>(i)] = c;
        queueSpin[static_cast<std::size_t>(i)] = 0;
    }
    if (!randomPieces)
        piecePos = std::min(piecePos + QueueLength, static_cast<int>(MaxPieces));
}

void BoardGame::clearPieceList()
{
    pieces.fill(BoxColour::Red);
}

void BoardGame::spinQueue(float f)
{
    for (float& s : queueSpin)
        s += SpinStep * f;
}

bool BoardGame::boardFull() const
{
    for (const Cell& c : cells)
        if (c.state == CellState::Empty)
            return false;
    return true;
}

void BoardGame::findSquares()
{
    for (int x = 1; x < Size; ++x)
        for (int y = 0; y + 1 < Size; ++y) {
            Cell* four[4] = {&cell(x - 1, y), &cell(x, y), &cell(x, y + 1), &cell(x - 1, y + 1)};
            bool complete = true;
            for (Cell* c : four)
                if (!isSingle(*c) || c->lift != 0.f || c->colour == BoxColour::None)
                    complete = false;
            if (!complete)
                continue;
            four[0]->phase = CellPhase::RisingAnchor;
            for (int i = 1; i < 4; ++i)
                four[i]->phase = CellPhase::RisingMember;
            sound->play(SoundCue::Combine);
        }
}

void BoardGame::combineSquare(int x, int y)
{
    if (!onBoard(x + 1, y + 1) || !onBoard(x, y))
        return;
    Cell& a = cell(x, y);
    int counts[4] = {0, 0, 0, 0};
    auto count = [&](BoxColour c) {
        if (isPrimary(c))
            ++counts[toInt(c)];
    };
    count(a.colour);
    a.radius += 1;
    float sumX = a.posX, sumY = a.posY;
    const CellRef refs[3] = {{x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
    for (int i = 0; i < 3; ++i) {
        Cell& m = cell(refs[i]);
        count(m.colour);
        m.radius += 1;
        if (a.radius < m.radius)
            a.radius = m.radius;
        sumX += m.posX;
        sumY += m.posY;
        m.anchor = {x, y};
        if (m.phase == CellPhase::RisingMember)
            m.state = CellState::Member;
    }
    a.posX = sumX * 0.25f + CellWidth * 0.5f;
    a.posY = sumY * 0.25f + CellHeight * 0.5f;
    a.state = CellState::Anchor;
    for (int i = 0; i < 3; ++i)
        a.members[i] = refs[i];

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

void BoardGame::markTargets(int x, int y)
{
    const Cell& a = cell(x, y);
    const BoxColour target = targetColour(a.colour);
    const int r = a.radius;
    for (int cx = std::max(0, x - r); cx <= std::min(Size - 1, x + r + 1); ++cx)
        for (int cy = std::max(0, y - r); cy <= std::min(Size - 1, y + r + 1); ++cy) {
            Cell& c = cell(cx, cy);
            if (c.state == CellState::Single && c.colour == target && c.phase == CellPhase::Resting) {
                c.hit = 1;
                if (!c.activationSounded) {
                    sound->play(SoundCue::Activate);
                    c.activationSounded = 1;
                }
            }
        }
}

void BoardGame::addScore(long long points)
{
    const long long total = static_cast<long long>(score) + points;
    score = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

void BoardGame::activate(Cell& box, int chain)
{
    box.chain = chain;
    box.hit = 1;
    if (!box.activationSounded) {
        sound->play(SoundCue::Activate);
        box.activationSounded = 1;
    }
}

void BoardGame::burstAt(const Cell& c, int count, BoxColour colour, int life)
{
    particles->burst(c.x, c.y, count, CellWidth * 0.5f - c.posX, CellHeight * 0.5f - c.posY, colour, life);
}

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

void BoardGame::fireBox(int x, int y)
{
    Cell& a = cell(x, y);
    const int r = a.radius;
    if (a.dissolving) {
        for (CellRef ref : a.members) {
            if (!ref.valid())
                continue;
            Cell& m = cell(ref);
            if (m.state == CellState::Anchor)
                continue;
            m.chain = 0;
            m.state = static_cast<CellState>(levelLayout[m.x][m.y]);
            m.anchor.clear();
            m.radius = 0;
            m.phase = CellPhase::Resting;
            m.lift = 0;
            m.timer = 0;
            m.hit = 0;
            m.dissolving = 0;
        }
        for (CellRef& ref : a.members)
            ref.clear();
        endFiring(a, r, static_cast<CellState>(levelLayout[x][y]));
        return;
    }

    if (a.colour == BoxColour::Red)
        ++redCount;
    else if (a.colour == BoxColour::Green)
        ++greenCount;
    else if (a.colour == BoxColour::Blue)
        ++blueCount;
    const long long multiplier = puzzleMode ? 1 : level;
    addScore(wholePoints(std::pow(1.8, a.chain) + 2.0) * multiplier);
    a.chain += 1;
    if (maxChain < a.chain)
        maxChain = a.chain;
    const int chain = a.chain;

    for (CellRef ref : a.members) {
        if (!ref.valid())
            continue;
        Cell& m = cell(ref);
        if (m.state == CellState::Anchor)
            continue;
        clearBox(m);
        m.anchor.clear();
    }
    for (CellRef& ref : a.members)
        ref.clear();

    const BoxColour target = targetColour(a.colour);
    for (int cx = std::max(0, x - r); cx <= std::min(Size - 1, x + r + 1); ++cx)
        for (int cy = std::max(0, y - r); cy <= std::min(Size - 1, y + r + 1); ++cy) {
            Cell& c = cell(cx, cy);
            if (c.state == CellState::Single && c.colour == target && !isRising(c)) {
                clearBox(c);
                burstAt(c, 15, c.colour, 20);
                sound->play(SoundCue::Explode);
                addScore(wholePoints(std::pow(1.6, chain)) * level + 1);
            } else if (c.state == CellState::Anchor && c.colour == target && c.phase != CellPhase::Merging) {
                activate(c, chain);
            } else if (c.state == CellState::Member && c.anchor.valid()) {
                Cell& owner = cell(c.anchor);
                if (owner.state == CellState::Anchor && owner.colour == target && owner.phase != CellPhase::Merging)
                    activate(owner, chain);
            }
        }

    endFiring(a, r, CellState::Empty);
}

void BoardGame::endFiring(Cell& a, int r, CellState after)
{
    burstAt(a, r * 13 + 30, a.colour, 10);
    sound->play(SoundCue::Explode);
    a.chain = 0;
    a.state = after;
    a.dissolving = 0;
    a.anchor.clear();
    a.radius = 0;
    a.phase = CellPhase::Resting;
    a.lift = 0;
    a.timer = 0;
    a.hit = 0;
    a.posX = a.homeX;
    a.posY = a.homeY;
}

void BoardGame::stepSingle(Cell& c, float f)
{
    if (isRising(c)) {
        busy = true;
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
        if (c.dissolving) {
            c.timer += DissolveStep * f;
            if (c.timer >= 0.f) {
                c.dissolving = 0;
                c.state = CellState::Blocked;
                burstAt(c, 15, c.colour, 20);
                sound->play(SoundCue::Explode);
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
        Cell& m = cell(ref);
        if (m.state != CellState::Anchor && !m.anchor.valid()) {
            m.anchor = {c.x, c.y};
            m.state = CellState::Member;
        }
        if (m.dissolving && !c.dissolving) {
            c.dissolving = 1;
            c.timer = -1.f;
        }
    }
    if (c.phase == CellPhase::Merging) {
        busy = true;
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
            return;
        }
    }
    const bool selfCharging = isMixed(c.colour) && c.phase == CellPhase::Formed;
    if (selfCharging || c.hit) {
        busy = true;
        c.lift += chargeRate * f;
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
    for (Cell& c : cells)
        if (c.colour == BoxColour::None)
            c.state = CellState::Empty;

    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            Cell& c = cell(x, y);
            if (c.phase == CellPhase::Falling) {
                if (toInt(c.colour) >= 1)
                    busy = true;
                if (c.scriptedDrop && c.lift == FlightStart)
                    sound->play(SoundCue::Place);
                c.lift -= FlightStep;
                if (c.lift < 0.f) {
                    c.lift = 0;
                    c.phase = CellPhase::Resting;
                    c.state = CellState::Single;
                    c.scriptedDrop = 0;
                }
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
