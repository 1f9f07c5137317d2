// mendora-dump SEED: runs the puzzle generator for SEED and prints the puzzle
// (or the failure message) as text.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "PuzzleGenerator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mendora-dump SEED\n");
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
  auto mesh = std::make_unique<mendora::CPuzzleMesh>();
  mendora::CLibcRandom random;
  std::string cause;
  const bool ok = mendora::BuildPuzzle(*mesh, shapes, seed, random, cause);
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
