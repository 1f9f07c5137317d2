// mendora-dump SEED [SHAPE PIECES]: runs the puzzle generator for SEED and
// prints the puzzle (or the failure message) as text; the heart's own nine
// pieces unless a shape ("heart", "ellipse", "wheel") and a piece count are
// given.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "PuzzleGenerator.h"
#include "SeedLayout.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: mendora-dump SEED [SHAPE PIECES]\n");
        return 2;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(argv[1], &end, 10);
    if (errno != 0 || end == argv[1] || *end != '\0' || value < INT32_MIN || value > INT32_MAX) {
        std::fprintf(stderr, "mendora-dump: SEED must be a whole number from %ld to %ld\n", long{INT32_MIN},
                     long{INT32_MAX});
        return 2;
    }
    const auto seed = static_cast<int32_t>(value);
    mendora::CShapeLibrary shapes;
    mendora::CShapeTemplate shape = shapes.Slot(mendora::CShapeLibrary::kHeartSlot);
    if (argc == 4) {
        const int slot = mendora::CShapeLibrary::SlotOfName(argv[2]);
        char* countEnd = nullptr;
        const long pieces = std::strtol(argv[3], &countEnd, 10);
        if (slot < 0 || countEnd == argv[3] || *countEnd != '\0' || pieces < 1 || pieces > mendora::kMaxSeeds ||
            !mendora::WithSeedCount(shapes.Slot(slot), static_cast<int>(pieces), shape)) {
            std::fprintf(stderr, "mendora-dump: SHAPE is heart, ellipse or wheel and PIECES a number from 1 to %d\n",
                         mendora::kMaxSeeds);
            return 2;
        }
    }
    auto mesh = std::make_unique<mendora::CPuzzleMesh>();
    mendora::CLibcRandom random;
    std::string cause;
    const bool ok = mendora::BuildPuzzle(*mesh, shape, seed, random, cause);
    std::printf("seed %ld\n", static_cast<long>(seed));
    if (ok) {
        std::printf("result ok\n");
    } else {
        // The message exactly as the player sees it: its line breaks are a line
        // feed and a carriage return, which a terminal shows as plain breaks.
        std::printf("result failed\n%s\n", mendora::FailureMessage(cause, seed).c_str());
    }
    std::fputs(mendora::DescribePuzzle(*mesh).c_str(), stdout);
    return 0;
}
