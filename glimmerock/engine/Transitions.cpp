/*
 * Replaces the picture on the primary surface with the next screen over a given time, by a
 * dissolve or by rows sliding in from both sides. A dissolve reads a threshold for each pixel from
 * an 800 by 600 byte map and copies the pixel once the progress reaches it; the slide needs only
 * an offset. The maps live in the shared TransitionState and must be built before a dissolve
 * starts. RunTransition drives both from the clock, giving the dissolve passes a working copy of
 * the map because they use it up.
 */
#include "engine/Transitions.h"

#include "engine/Display.h"
#include "engine/EngineParts.h"
#include "engine/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace glimmerock::engine {

namespace {

void EnsureMaps()
{
    if (TheTransitions().noise.empty())
        InitTransitions();
}

} // namespace

TransitionState& TheTransitions()
{
    if (!Parts().transitions)
        NoEngine("transition maps");
    return *Parts().transitions;
}

// Shifts the map down by its lowest value and scales it so that no result exceeds 200.
// RunTransition relies on that bound: its last pass has a limit of at least 200 and so reaches all
// pixels.
void NormaliseMap(uint8_t* map, int size)
{
    if (size <= 0)
        return;
    int lo = 255, hi = 0;
    for (int i = 0; i < size; ++i) {
        lo = std::min<int>(lo, map[i]);
        hi = std::max<int>(hi, map[i]);
    }
    lo = std::min(lo, 200);
    hi = std::max(hi, 0);
    if (hi == 0)
        return; // all zero: nothing to stretch
    for (int i = 0; i < size; ++i)
        map[i] = static_cast<uint8_t>((map[i] - lo) * 200 / hi);
}

namespace {
// Rebuilds the angle and cross maps (released after start-up).
void BuildShapeMaps()
{
    TransitionState& t = TheTransitions();
    if (!t.angle.empty())
        return;
    t.angle.assign(MapSize, 0);
    t.cross.assign(MapSize, 0);
    for (int k = -150; k <= 149; ++k) {
        for (int i = 0; i <= 199; ++i) {
            // The arctangent keeps this between 1 and 99 on the right half; the left half, turned
            // by 180 degrees, gets 101 to 199. Each value fills a 2 by 2 block: k = 149, i = 0
            // lands on rows 0 and 1, columns 400 and 401.
            const int a = static_cast<int>(std::nearbyint(31.0 * std::atan((k + 0.5) / (i + 0.5)) + 50.0));
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    t.angle[size_t(298 - 2 * k + dy) * 800 + size_t(400 + 2 * i + dx)] = static_cast<uint8_t>(a);
                    t.angle[size_t(300 + 2 * k + dy) * 800 + size_t(398 - 2 * i + dx)] = static_cast<uint8_t>(a + 100);
                }
        }
    }
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            t.cross[size_t(y) * 800 + x] = static_cast<uint8_t>(std::min(std::abs(x - 400), std::abs(y - 300)) / 2);
}
} // namespace

void InitTransitions()
{
    TransitionState& t = TheTransitions();
    t.noise.assign(MapSize, 0);
    t.map8.assign(MapSize, 0);
    t.map9.assign(MapSize, 0);
    t.work.assign(MapSize, 0);

    // Its own generator, so the game's random sequence is left alone.
    std::minstd_rand rng(20061217u);
    std::uniform_int_distribution<int> dist(0, 199);
    for (auto& v : t.noise)
        v = static_cast<uint8_t>(dist(rng));

    t.angle.clear();
    BuildShapeMaps();

    for (int i = 0; i < MapSize; ++i)
        t.map8[i] = static_cast<uint8_t>((t.noise[i] + 3 * t.cross[i]) / 4);
    NormaliseMap(t.map8.data(), MapSize);

    for (int y = 0; y < 600; ++y) {
        for (int x = 400; x < 800; ++x) {
            const size_t i = size_t(y) * 800 + x;
            // Only the right half is computed, then mirrored: column 400 also goes to 399, column
            // 799 to 0. Noise 199 with angle 99 gives the largest value, 893 / 7 = 127.
            const uint8_t v = static_cast<uint8_t>((2 * t.noise[i] + 5 * t.angle[i]) / 7);
            t.map9[i] = v;
            t.map9[size_t(y) * 800 + (799 - x)] = v;
        }
    }
    NormaliseMap(t.map9.data(), MapSize);
    // The angle and cross maps only feed maps 8 and 9; they are rebuilt if asked for.
    std::vector<uint8_t>().swap(t.angle);
    std::vector<uint8_t>().swap(t.cross);
}

const uint8_t* TransitionMapData(TransitionMap which)
{
    TransitionState& t = TheTransitions();
    // Must come before BuildShapeMaps, because InitTransitions ends by releasing the angle and
    // cross maps.
    EnsureMaps();
    switch (which) {
    case TransitionMap::Noise: return t.noise.data();
    case TransitionMap::Angle: BuildShapeMaps(); return t.angle.data();
    case TransitionMap::Cross: BuildShapeMaps(); return t.cross.data();
    case TransitionMap::Map8: return t.map8.data();
    case TransitionMap::Map9: return t.map9.data();
    }
    return t.noise.data();
}

// The full duration corresponds to 200, so 500 ms of 1000 give 100. The cap of 254 stays below
// 255, the mark of a finished pixel. A duration of zero or less gives 254, so the first pass
// copies everything.
int DissolveProgress(uint32_t elapsedMs, int durationMs)
{
    if (durationMs <= 0)
        return 254;
    const uint64_t p = uint64_t(elapsedMs) * 200 / uint64_t(durationMs);
    return static_cast<int>(std::min<uint64_t>(p, 254));
}

// A map byte of 100 is due at the first pass with p of 100 or more and then becomes 255, so work
// must be refilled before another dissolve. Returns how many pixels this pass copied.
int DissolvePass(uint8_t* work, int p)
{
    Surface& dst = *TheDisplay().PrimarySurface;
    const Surface& src = *TheDisplay().NextScreenSurface;
    const uint8_t limit = static_cast<uint8_t>(std::clamp(p, 0, 254));
    static_assert(ScreenWidth % 16 == 0);
    // Sixteen pixels at a time, without branches per pixel: a map byte not
    // above the limit selects the new pixel and becomes 255 (done); done
    // bytes are above every limit, so they are never copied again.
    typedef uint8_t Bytes16 __attribute__((vector_size(16)));
    typedef uint16_t Pixels8 __attribute__((vector_size(16)));
    const Bytes16 limits = Bytes16{} + limit;
    int copied = 0;
    for (int y = 0; y < ScreenHeight; ++y) {
        uint8_t* __restrict m = work + size_t(y) * ScreenWidth;
        const uint16_t* __restrict s = src.Line(y);
        uint16_t* __restrict d = dst.Line(y);
        Bytes16 counts{}; // per lane, at most 50 a row
        for (int x = 0; x < ScreenWidth; x += 16) {
            Bytes16 v;
            std::memcpy(&v, m + x, 16);
            const Bytes16 due = v <= limits;
            v |= due;
            std::memcpy(m + x, &v, 16);
            // A selected lane holds 255, which is -1 in byte arithmetic, so subtracting it counts
            // one.
            counts -= due;
            // Each byte of the mask twice: the masks of the first and the last eight pixels.
#if defined(__clang__)
            const Pixels8 lo = reinterpret_cast<Pixels8>(
                __builtin_shufflevector(due, due, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7));
            const Pixels8 hi = reinterpret_cast<Pixels8>(
                __builtin_shufflevector(due, due, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15));
#else
            const Pixels8 lo = reinterpret_cast<Pixels8>(
                __builtin_shuffle(due, Bytes16{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
            const Pixels8 hi = reinterpret_cast<Pixels8>(
                __builtin_shuffle(due, Bytes16{8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15}));
#endif
            Pixels8 s0, s1, d0, d1;
            std::memcpy(&s0, s + x, 16);
            std::memcpy(&s1, s + x + 8, 16);
            std::memcpy(&d0, d + x, 16);
            std::memcpy(&d1, d + x + 8, 16);
            d0 = (s0 & lo) | (d0 & ~lo);
            d1 = (s1 & hi) | (d1 & ~hi);
            std::memcpy(d + x, &d0, 16);
            std::memcpy(d + x + 8, &d1, 16);
        }
        // Summed after each row, since at 50 a row a byte lane could overflow in the sixth.
        for (int k = 0; k < 16; ++k)
            copied += counts[k];
    }
    return copied;
}

// The curve gets steeper at each quarter: 25, 50, 75 and 100 percent of the time give e = 10, 30,
// 60 and 100, thus offsets 80, 240, 480 and 799. At 99 percent the offset is still 784, so 799,
// which ends the slide, comes only when the time is up.
int BandSlideOffset(uint32_t elapsedMs, int durationMs)
{
    const int g = durationMs > 0
                      ? static_cast<int>(std::min<uint64_t>(uint64_t(elapsedMs) * 100 / uint64_t(durationMs), 1000))
                      : 1000;
    int e;
    if (g <= 24)
        e = 2 * g / 5;
    else if (g <= 49)
        e = 4 * (g - 25) / 5 + 10;
    else if (g <= 74)
        e = (6 * g - 300) / 5 + 30;
    else
        e = 8 * (g - 75) / 5 + 60;
    return std::min(8 * e, 799);
}

void BandSlideStep(int f)
{
    f = std::clamp(f, 0, 799);
    Surface& dst = *TheDisplay().PrimarySurface;
    const Surface& src = *TheDisplay().NextScreenSurface;
    const size_t n = size_t(f) + 1;
    for (int row = 0; row < ScreenHeight; ++row) {
        const uint16_t* s = src.Line(row);
        uint16_t* d = dst.Line(row);
        // The first two rows of each four enter at the left edge, showing the right end of the new
        // row first; the other two enter at the right edge. With f = 240, 241 pixels are new and
        // the rest of the row is left as it was.
        if (row % 4 < 2)
            std::memcpy(d, s + (799 - f), n * 2);
        else
            std::memcpy(d + (799 - f), s, n * 2);
    }
}

void RunTransition(int kind, int durationMs)
{
    if (!TheDisplay().PrimarySurface || !TheDisplay().NextScreenSurface)
        return;
    // The band slide needs no map; a dissolve builds them if start-up has
    // not yet (before its clock starts, so it keeps its length).
    if (kind != 7)
        EnsureMaps();
    if (TheDisplay().CursorShown && TheDisplay().SnapshotSurface && TheDisplay().CursorSaveSurface) {
        SurfaceRect screen, pic;
        CursorRects(TheDisplay().CursorX, TheDisplay().CursorY, screen, pic);
        CopySurface(*TheDisplay().SnapshotSurface, screen.left, screen.top, *TheDisplay().CursorSaveSurface, &pic);
    }
    // Both loops write straight into the primary surface, so the cursor comes off first and is
    // drawn again after the last step.
    EraseCursor();
    const uint32_t start = NowMs();
    if (kind == 7) {
        TheDisplay().PrimarySurface->Lock();
        TheDisplay().NextScreenSurface->Lock();
        int f = 0;
        do {
            // The unsigned difference stays right when the 32-bit clock wraps. Only the passing of
            // time ends the loop, so the clock must advance.
            f = BandSlideOffset(NowMs() - start, durationMs);
            BandSlideStep(f);
            NotifyPresent(true);
        } while (f < 799);
    } else {
        TransitionState& t = TheTransitions();
        const std::vector<uint8_t>& map = kind == 8 ? t.map8 : kind == 9 ? t.map9 : t.noise;
        std::memcpy(t.work.data(), map.data(), MapSize);
        TheDisplay().PrimarySurface->Lock();
        TheDisplay().NextScreenSurface->Lock();
        int p = 0;
        do {
            p = DissolveProgress(NowMs() - start, durationMs);
            DissolvePass(t.work.data(), p);
            NotifyPresent(true);
        } while (p < 200);
    }
    TheDisplay().NextScreenSurface->Unlock();
    TheDisplay().PrimarySurface->Unlock();
    DrawCursor();
    NotifyPresent(true);
}

} // namespace glimmerock::engine
