// The indexed generator against the plain one: every table identical, seed
// after seed. A fifth of the seeds run the whole Generate of the heart; the
// rest use fewer attempts and the other shapes, which makes sparser meshes with
// more refused and narrow links and failures, and keeps the run short under
// the sanitizers.
#include <gtest/gtest.h>

#include <memory>

#include "MeshChecks.h"
#include "PuzzleGenerator.h"

using namespace mendora;

namespace {

constexpr int kShards = 8;
constexpr int kSeedsPerShard = 125; // 1000 seeds in all

class DifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(DifferentialTest, IndexedMatchesPlain)
{
    const CShapeLibrary shapes;
    auto plain = std::make_unique<CPuzzleMesh>(CPuzzleMesh::EMode::Plain);
    auto indexed = std::make_unique<CPuzzleMesh>(CPuzzleMesh::EMode::Indexed);
    CLibcRandom random;
    for (int k = 0; k < kSeedsPerShard; ++k) {
        const int32_t seed = 1765000000 + GetParam() * kSeedsPerShard + k;
        // Every fifth seed is a whole Generate of the heart; the others use 1/40
        // to 1/4 of the attempts on the heart, the ellipse or the wheel.
        const bool full = k % 5 == 0;
        const int attempts = full ? CPuzzleMesh::kFillAttempts : 1000 * (1 + k % 10);
        const int slots[3] = {CShapeLibrary::kHeartSlot, CShapeLibrary::kEllipseSlot, CShapeLibrary::kWheelSlot};
        const int slot = full ? CShapeLibrary::kHeartSlot : slots[k % 3];
        bool ok[2];
        std::string cause[2];
        CPuzzleMesh* meshes[2] = {plain.get(), indexed.get()};
        for (int m = 0; m < 2; ++m) {
            random.Seed(static_cast<uint32_t>(seed));
            meshes[m]->Reset();
            meshes[m]->LoadShape(shapes.Slot(slot));
            meshes[m]->SetFillAttempts(attempts);
            ok[m] = meshes[m]->Create(random, cause[m]);
            meshes[m]->SeedPieces();
            meshes[m]->GrowPieces(random);
            meshes[m]->ScatterPieces(random);
        }
        ASSERT_EQ(ok[0], ok[1]) << "seed " << seed;
        ASSERT_EQ(cause[0], cause[1]) << "seed " << seed;
        ASSERT_TRUE(test::SameMesh(*plain, *indexed)) << "seed " << seed << " attempts " << attempts;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DifferentialTest, ::testing::Range(0, kShards));

} // namespace
