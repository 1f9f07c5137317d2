#pragma once
// The "Game Review" window after a game: the moves as they were made (time,
// side, player, word, what kind of claim and what it was built from) and, for
// the final table and held words, the longest words each side could still
// have claimed, each with the rule that made it valid.
#include "AvailableClaims.h"
#include "ClaimRecord.h"

#include <QDialog>
#include <QString>

#include <array>
#include <vector>

class QTreeWidget;

namespace lexigrab {
class MainDictionary;
}

// What a review shows, taken when the game ended (the game itself is reset
// right after).
struct GameReview {
    // How the two sides are named: side 0 the player's own, side 1 the other.
    std::array<QString, 2> sideNames;
    std::array<int, 2> wordCounts{};
    std::vector<lexigrab::ClaimRecord> moves;
    lexigrab::FinalPosition position;
};

class GameReviewDialog : public QDialog {
    Q_OBJECT
public:
    // Words listed per side and kind in "What Was Left".
    static constexpr std::size_t kClaimsPerKind = 15;

    GameReviewDialog(const GameReview& review, const lexigrab::MainDictionary& dictionary, QWidget* parent = nullptr);

    QTreeWidget* moves() const { return moves_; }
    // The list of side 0 (own) or 1 (other): a group per kind of claim
    // ("Steals", "Extensions", "New Words"), each holding its words.
    QTreeWidget* available(int side) const { return available_[size_t(side)]; }

    QSize sizeHint() const override { return QSize(980, 600); }

    // Texts as the review shows them (also used by the tests).
    static QString timeText(std::int64_t ms);
    static QString kindText(lexigrab::ClaimKind kind, bool rearranged);
    static QString builtFromText(const lexigrab::ClaimRecord& move, const QString& otherSide);
    static QString ruleText(const lexigrab::AvailableClaim& claim, const QString& table);

private:
    QTreeWidget* moves_;
    std::array<QTreeWidget*, 2> available_{};
};
