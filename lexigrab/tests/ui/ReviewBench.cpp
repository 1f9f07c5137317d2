// How long the Game Review takes to open, on the real word list: the claims
// still available (one pass over the list) and the window built and shown,
// for a full table (all ninety letters turned, nothing claimed) and for a late
// game (twelve words held, thirty letters on the table).
//
// Prints, in milliseconds, the median of 15 runs:
//   full_table_claims_ms, full_table_open_ms, late_game_claims_ms,
//   late_game_open_ms; and first_open_ms, the very first opening.
#include "GameReviewDialog.h"
#include "JumbledBag.h"
#include "MainDictionary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Takes `word`'s letters out of `bag`; false (bag unchanged) when it cannot.
bool takeWord(std::string& bag, const std::string& word)
{
    std::string rest = bag;
    for (char c : word) {
        const auto at = rest.find(c);
        if (at == std::string::npos)
            return false;
        rest.erase(at, 1);
    }
    bag = rest;
    return true;
}

double medianMs(const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

double openMs(const GameReview& review, const lexigrab::MainDictionary& dictionary)
{
    QElapsedTimer t;
    t.start();
    GameReviewDialog dialog(review, dictionary);
    dialog.show();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString content =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../stage/share/lexigrab"));
    lexigrab::MainDictionary dictionary;
    if (!dictionary.LoadNow((content + QStringLiteral("/dictionary.txt")).toStdString())) {
        std::fprintf(stderr, "review bench: no word list in %s\n", qPrintable(content));
        return 1;
    }

    GameReview full;
    full.sideNames = {QStringLiteral("Ada"), QStringLiteral("Computer")};
    full.position.table = JumbledBag();

    // Twelve words of five to seven letters from the list, made from the bag.
    GameReview late = full;
    std::string bag = JumbledBag();
    QFile list(content + QStringLiteral("/computerdictionary.txt"));
    if (list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&list);
        int held = 0;
        while (!in.atEnd() && held < 12) {
            const std::string w = in.readLine().toStdString();
            if (w.size() < 5 || w.size() > 7 || !takeWord(bag, w))
                continue;
            late.position.words[size_t(held % 2)].push_back(w);
            late.position.histories[size_t(held % 2)].push_back({w});
            ++held;
        }
    }
    late.position.table = bag.substr(0, 30);
    for (int side = 0; side < 2; ++side)
        late.wordCounts[size_t(side)] = int(late.position.words[size_t(side)].size());

    const double first = openMs(full, dictionary);
    auto claims = [&](const GameReview& r) {
        return medianMs(
            [&] { lexigrab::FindAvailableClaims(r.position, dictionary, GameReviewDialog::kClaimsPerKind); });
    };
    auto opening = [&](const GameReview& r) { return medianMs([&] { openMs(r, dictionary); }); };
    std::printf("dictionary_words: %zu\n", dictionary.Size());
    std::printf("full_table_claims_ms: %.2f\n", claims(full));
    std::printf("full_table_open_ms: %.2f\n", opening(full));
    std::printf("late_game_held_words: %zu\n", late.position.words[0].size() + late.position.words[1].size());
    std::printf("late_game_claims_ms: %.2f\n", claims(late));
    std::printf("late_game_open_ms: %.2f\n", opening(late));
    std::printf("first_open_ms: %.2f\n", first);
    return 0;
}
