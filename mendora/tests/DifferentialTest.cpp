// The indexed generator against the plain one: every table identical, seed
// after seed. The full 40000 attempts run on a share of the seeds; the rest use
// fewer attempts, which makes sparser meshes with more refused and narrow
// links, and keeps the run short under the sanitizers.
#include <gtest/gtest.h>

#include <memory>

#include "MeshChecks.h"
#include "PuzzleGenerator.h"

using namespace mendora;

namespace {

constexpr int kShards = 8;
constexpr int kSeedsPerShard = 125;  // 1000 seeds in all

class DifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(DifferentialTest, IndexedMatchesPlain) {
  const CShapeLibrary shapes;
  auto plain = std::make_unique<CPuzzleMesh>(CPuzzleMesh::EMode::Plain);
  auto indexed = std::make_unique<CPuzzleMesh>(CPuzzleMesh::EMode::Indexed);
  CLibcRandom random;
  for (int k = 0; k < kSeedsPerShard; ++k) {
    const int32_t seed = 1765000000 + GetParam() * kSeedsPerShard + k;
    // Every tenth seed at full size; the others at 1/40 to 1/4 of the attempts.
    const int attempts = k % 10 == 0 ? CPuzzleMesh::kFillAttempts : 1000 * (1 + k % 10);
    const int slot = k % 10 == 5 ? (k % 20 == 5 ? CShapeLibrary::kEllipseSlot : CShapeLibrary::kWheelSlot)
                                 : CShapeLibrary::kHeartSlot;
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

}  // namespace
