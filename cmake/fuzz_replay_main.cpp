// Replays fuzz inputs without libFuzzer: every file named on the command line
// (directories are walked), then a fixed, seeded set of random and mutated
// inputs. Used by the sanitizer test build so each fuzz entry point runs in
// every test run, not only in the clang fuzz build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::vector<uint8_t>> g_seeds;

void runFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    g_seeds.push_back(std::move(bytes));
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file())
                    runFile(e.path());
        } else if (fs::is_regular_file(p, ec)) {
            runFile(p);
        }
    }
    std::mt19937 rng(12345);
    const int rounds = 3000;
    for (int r = 0; r < rounds; ++r) {
        std::vector<uint8_t> buf;
        if (!g_seeds.empty() && (r & 1)) {
            buf = g_seeds[rng() % g_seeds.size()];
            const int flips = 1 + int(rng() % 8);
            for (int f = 0; f < flips && !buf.empty(); ++f) {
                switch (rng() % 4) {
                case 0: buf[rng() % buf.size()] = uint8_t(rng()); break;
                case 1: buf.erase(buf.begin() + long(rng() % buf.size())); break;
                case 2: buf.insert(buf.begin() + long(rng() % (buf.size() + 1)), uint8_t(rng())); break;
                default: buf.resize(rng() % (buf.size() + 1)); break;
                }
            }
        } else {
            buf.resize(rng() % (r < rounds / 2 ? 64 : 2048));
            for (auto& b : buf)
                b = uint8_t(rng());
        }
        LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
    std::printf("replayed %zu corpus files and %d generated inputs\n", g_seeds.size(), rounds);
    return 0;
}
