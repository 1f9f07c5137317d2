// Time per claim of the fast claim search against the literal exhaustive
// one, on about the heaviest state a real game reaches: 70 letters on the
// table and five held words of four letters, claims of eight letters (so
// every held word is tried with every combination of four table letters:
// 5 x C(70, 4) = 4.6 million candidates per claim for the exhaustive form).
#include "ClaimSearch.h"
#include "ExhaustiveClaimSearch.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace lexigrab;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    std::mt19937 rng(4202);
    const std::string bag = "AAAAAAABBCCCDDDDEEEEEEEEEEFFGGGHHHIIIIJJKKLLLLMMMMNNNNNOOOOOPPQQRRRRRSSSSTTTTUUUUUVVWWXYYZ";
    std::string table;
    for (int i = 0; i < 70; ++i)
        table += bag[rng() % bag.size()];

    std::vector<std::string> own{"RATE", "SLIM"};
    std::vector<std::string> other{"TONE", "DUSK", "PLOW"};
    std::vector<WordHistory> ownH{{"RATE"}, {"SLIM"}}, otherH{{"TONE"}, {"DUSK"}, {"PLOW"}};
    ClaimView view;
    view.table = table;
    view.ownWords = &own;
    view.ownHistories = &ownH;
    view.otherWords = &other;
    view.otherHistories = &otherH;

    // Eight-letter claims: each held word plus four letters, some makeable,
    // some not.
    std::vector<std::string> claims;
    for (int i = 0; i < 16; ++i) {
        std::string w = (i % 2 ? other[i % 3] : own[i % 2]);
        for (int k = 0; k < 4; ++k)
            w += i % 4 == 3 ? 'Z' : table[rng() % table.size()];
        claims.push_back(w);
    }

    // Both forms must agree on what they timed.
    for (const std::string& w : claims) {
        if (!(FindClaim(view, w) == test::ExhaustiveFindClaim(view, w))) {
            std::printf("mismatch on %s\n", w.c_str());
            return 1;
        }
    }

    const int slowClaims = 4;
    auto start = std::chrono::steady_clock::now();
    int sink = 0;
    for (int i = 0; i < slowClaims; ++i)
        sink += static_cast<int>(test::ExhaustiveFindClaim(view, claims[i]).kind);
    const double slow = SecondsSince(start) / slowClaims;

    const int fastClaims = 400000;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < fastClaims; ++i)
        sink += static_cast<int>(FindClaim(view, claims[i % claims.size()]).kind);
    const double fast = SecondsSince(start) / fastClaims;

    std::printf("table_letters: %zu\n", table.size());
    std::printf("held_words: %zu\n", own.size() + other.size());
    std::printf("exhaustive_candidates_per_claim: %d\n", 5 * 916895);
    std::printf("exhaustive_us_per_claim: %.1f\n", slow * 1e6);
    std::printf("fast_us_per_claim: %.3f\n", fast * 1e6);
    std::printf("ratio: %.0f\n", slow / fast);
    std::printf("checksum: %d\n", sink);
    return 0;
}
