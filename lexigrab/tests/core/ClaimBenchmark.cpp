// Time per claim of the fast claim search against the literal exhaustive
// one, on about the heaviest state a real game reaches: 70 letters on the
// table and five held words of four letters, claims of eight letters (so
// every held word is tried with every combination of four table letters:
// 5 x C(70, 4) = 4.6 million candidates per claim for the exhaustive form).
#include "ClaimSearch.h"
#include "ExhaustiveClaimSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace lexigrab;

namespace {

struct BenchState {
    std::string table;
    std::vector<std::string> own{"RATE", "SLIM"};
    std::vector<std::string> other{"TONE", "DUSK", "PLOW"};
    std::vector<WordHistory> ownH{{"RATE"}, {"SLIM"}}, otherH{{"TONE"}, {"DUSK"}, {"PLOW"}};
    std::vector<std::string> claims;
    ClaimView view;

    BenchState()
    {
        std::mt19937 rng(4202);
        const std::string bag =
            "AAAAAAABBCCCDDDDEEEEEEEEEEFFGGGHHHIIIIJJKKLLLLMMMMNNNNNOOOOOPPQQRRRRRSSSSTTTTUUUUUVVWWXYYZ";
        for (int i = 0; i < 70; ++i)
            table += bag[rng() % bag.size()];
        view.table = table;
        view.ownWords = &own;
        view.ownHistories = &ownH;
        view.otherWords = &other;
        view.otherHistories = &otherH;
        // Eight-letter claims: each held word plus four letters, some
        // makeable, some not.
        for (int i = 0; i < 16; ++i) {
            std::string w = (i % 2 ? other[i % 3] : own[i % 2]);
            for (int k = 0; k < 4; ++k)
                w += i % 4 == 3 ? 'Z' : table[rng() % table.size()];
            claims.push_back(w);
        }
    }
};

const BenchState& Bench()
{
    static const BenchState state;
    return state;
}

void FastClaim(benchmark::State& st)
{
    const BenchState& b = Bench();
    std::size_t i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(FindClaim(b.view, b.claims[i++ % b.claims.size()]));
}

void ExhaustiveClaim(benchmark::State& st)
{
    const BenchState& b = Bench();
    std::size_t i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(test::ExhaustiveFindClaim(b.view, b.claims[i++ % b.claims.size()]));
}

// Keeps the console output and notes the seconds per iteration of each run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> secondsPerClaim;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.iterations > 0)
                secondsPerClaim[r.run_name.function_name] = r.real_accumulated_time / r.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const BenchState& b = Bench();
    // Both forms must agree on what is timed.
    for (const std::string& w : b.claims) {
        if (!(FindClaim(b.view, w) == test::ExhaustiveFindClaim(b.view, w))) {
            std::printf("mismatch on %s\n", w.c_str());
            return 1;
        }
    }
    benchmark::RegisterBenchmark("fast_claim", FastClaim);
    benchmark::RegisterBenchmark("exhaustive_claim", ExhaustiveClaim)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double fast = reporter.secondsPerClaim["fast_claim"];
    const double slow = reporter.secondsPerClaim["exhaustive_claim"];
    std::printf("table_letters: %zu\n", b.table.size());
    std::printf("held_words: %zu\n", b.own.size() + b.other.size());
    std::printf("exhaustive_candidates_per_claim: %d\n", 5 * 916895);
    std::printf("exhaustive_us_per_claim: %.1f\n", slow * 1e6);
    std::printf("fast_us_per_claim: %.3f\n", fast * 1e6);
    if (fast > 0)
        std::printf("ratio: %.0f\n", slow / fast);
    return 0;
}
