// A frame of the game allocates nothing: a busy chain-mode board is stepped with
// every allocation counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TestSupport.h"
#include "cubrix/GameFlow.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
} // namespace

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace cubrix {
namespace {

TEST(AllocationTest, FramesOfABusyBoardAllocateNothing)
{
    test::TempDir content, data;
    content.write(GamePaths::chainLevel(1), "0");
    ManualClock clock;
    SilentSound sound;
    NoParticles particles;
    StdRandom random(11);
    DefaultDialogs dialogs;
    GameFlow flow(
        {clock, sound, particles, random, dialogs, dialogs, GamePaths{content.path().string(), data.path().string()}});
    flow.startUp();
    flow.clickAnywhere();
    for (int i = 0; i < 60; ++i) {
        clock.advance(30);
        flow.stepFlow(1.f);
    }
    flow.clickOption(2);
    for (int i = 0; i < 100 && flow.screen() != Screen::Playing; ++i) {
        clock.advance(30);
        flow.stepFlow(1.f);
    }
    ASSERT_EQ(flow.screen(), Screen::Playing);
    flow.clickAnywhere();

    long frames = 0;
    int fired = 0;
    g_allocations = 0;
    for (int i = 0; i < 3000 && flow.screen() == Screen::Playing; ++i) {
        flow.clickCell(static_cast<int>(random.next() % 10), static_cast<int>(random.next() % 10));
        clock.advance(30);
        g_counting = true;
        flow.stepFlow(i % 2 ? 1.f : 2.75f);
        g_counting = false;
        ++frames;
        fired = flow.board().redCount() + flow.board().greenCount() + flow.board().blueCount();
        if (fired >= 15)
            break; // stay clear of the level change, which reads a file
    }
    EXPECT_GT(frames, 100);
    EXPECT_GT(flow.board().score(), 0);
    EXPECT_EQ(g_allocations.load(), 0) << "allocations in " << frames << " frames";
}

} // namespace
} // namespace cubrix
