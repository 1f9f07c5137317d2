// The time of one whole Generate (seed, mesh, pieces, scatter), with the plain
// table scans and with the spatial index, over a run of seeds.
//   plain-ms: N       mean time of the plain form
//   generate-ms: N    mean time of the form the game uses
//   ratio: N          plain / indexed
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "PuzzleGenerator.h"

using namespace mendora;

namespace {

void Generate(benchmark::State& state, CPuzzleMesh::EMode mode)
{
    const CShapeLibrary shapes;
    auto mesh = std::make_unique<CPuzzleMesh>(mode);
    CLibcRandom random;
    int32_t seed = 1765000000;
    for (auto _ : state) {
        std::string cause;
        benchmark::DoNotOptimize(BuildPuzzle(*mesh, shapes, seed++, random, cause));
    }
}

// Collects the mean real time per iteration of each benchmark, in ms.
class CCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            m_ms[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("plain", Generate, CPuzzleMesh::EMode::Plain)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark("indexed", Generate, CPuzzleMesh::EMode::Indexed)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    CCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double plain = collector.m_ms["plain"];
    const double indexed = collector.m_ms["indexed"];
    std::printf("plain-ms: %.3f\n", plain);
    std::printf("generate-ms: %.3f\n", indexed);
    std::printf("ratio: %.2f\n", indexed > 0 ? plain / indexed : 0.0);
    return 0;
}
