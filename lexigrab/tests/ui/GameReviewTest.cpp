// The review after a game: opened from the Score Board at the end of the game
// and from the Game menu afterwards, with the moves and what was left.
#include "GameReviewDialog.h"
#include "ScoreBoardDialog.h"
#include "ViewFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Joins a row into one string for comparison. An empty column still leaves its bar, so a text in
// the wrong column is noticed.
QString cells(QTreeWidgetItem* item, int columns)
{
    QStringList out;
    for (int c = 0; c < columns; ++c)
        out << item->text(c);
    return out.join(u'|');
}

QStringList rows(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << cells(list->topLevelItem(i), list->columnCount());
    return out;
}

// The groups of a list of available claims, each with its words indented.
QStringList groups(QTreeWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = list->topLevelItem(i);
        // A group row contributes just its first column, the heading with its count, such as
        // "Steals (1)".
        out << group->text(0);
        for (int k = 0; k < group->childCount(); ++k)
            out << QStringLiteral("  ") + cells(group->child(k), list->columnCount());
    }
    return out;
}

TEST_F(ViewFixture, TheReviewShowsTheMovesAndWhatWasLeft)
{
    startGame();
    // Before any game has ended this must give a message and no dialog.
    view->showReview();
    EXPECT_EQ(ui.messages.value(0), QStringLiteral("There is no finished game to review yet."));

    setTable("XSTOPAE");
    type(QStringLiteral("stop"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    // Replaces the table after STOP was taken: X, A and E are left over, and the new S lets STOP
    // become POSTS.
    setTable("XAES");
    {
        auto lock = view->state().Lock();
        // Makes the claim in the computer's name directly, so the test does not depend on when or
        // what the computer would play.
        view->state().Claims().Validate(false, "POSTS", lexigrab::kComputer);
        // With the bag empty, the next turn timer ends the game. The count and the letters are
        // cleared together so that they agree.
        view->state().pool.remaining = 0;
        view->state().pool.letters.clear();
    }

    QStringList moves, own, other;
    int reviews = 0;
    // This handler is entered again while it runs: the click on the board's review button opens
    // the review dialog, which arrives here as a second call. Its lists are copied out at that
    // point, while the dialog still exists.
    ui.onDialog = [&](QDialog& dialog) {
        if (auto* board = qobject_cast<ScoreBoardDialog*>(&dialog)) {
            auto* review = board->findChild<QPushButton*>(QStringLiteral("review"));
            EXPECT_NE(review, nullptr);
            // The lambda returns int, so ASSERT_NE is not available and the null check is made by
            // hand.
            if (review)
                review->click();
            return int(QDialog::Accepted);
        }
        if (auto* review = qobject_cast<GameReviewDialog*>(&dialog)) {
            ++reviews;
            moves = rows(review->moves());
            own = groups(review->available(0));
            other = groups(review->available(1));
            return int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    };
    ui.answers = {true}; // play again
    // Called directly, the timer runs the whole end of the game before it returns: the Score
    // Board, the review inside it, the question and the new game. The lists are therefore complete
    // on the next line.
    view->state().OnTimer(lexigrab::kTurnTimer);
    ASSERT_EQ(reviews, 1);
    EXPECT_EQ(moves, (QStringList{
                         QStringLiteral("0:00|My Words|My Words|STOP|New word|table letters S T O P"),
                         QStringLiteral("0:00|Computer|Computer|POSTS|Steal|STOP of My Words + S"),
                     }));
    // Table X A E: STOPS rearranges POSTS, a steal for one side and the
    // other's own word for the computer.
    EXPECT_EQ(own,
              (QStringList{QStringLiteral("Steals (1)"), QStringLiteral("  STOPS|Rearranges POSTS, not an RE/ER swap"),
                           QStringLiteral("Extensions (0)"), QStringLiteral("New Words (0)")}));
    EXPECT_EQ(other, (QStringList{QStringLiteral("Steals (0)"), QStringLiteral("Extensions (1)"),
                                  QStringLiteral("  STOPS|Rearranges POSTS, not an RE/ER swap"),
                                  QStringLiteral("New Words (0)")}));

    // A new game has begun; the Game menu still reviews the finished one.
    EXPECT_TRUE(view->state().moveLog.empty());
    // Emptied so that the two moves found below can only come from the second review.
    moves.clear();
    view->showReview();
    EXPECT_EQ(reviews, 2);
    EXPECT_EQ(moves.size(), 2);
}

TEST(GameReviewTexts, RulesAndBuildingsReadAsThePlayerThinks)
{
    // The numbers are positions on the table. In PLANEXT, 0 to 4 are P L A N E and 6 is T;
    // position 5, the X, is skipped.
    lexigrab::AvailableClaim fresh{"PLANET", lexigrab::ClaimKind::NewWord, "", -1, {0, 1, 2, 3, 4, 6}};
    EXPECT_EQ(GameReviewDialog::ruleText(fresh, QStringLiteral("PLANEXT")),
              QStringLiteral("Every letter is on the table: P L A N E T"));
    // In XTQS, positions 1 and 3 are T and S, the letters added to PLANE.
    lexigrab::AvailableClaim steal{"PLANETS", lexigrab::ClaimKind::Steal, "PLANE", 0, {1, 3}};
    EXPECT_EQ(GameReviewDialog::ruleText(steal, QStringLiteral("XTQS")),
              QStringLiteral("PLANE + T S from the table, not a refused ending"));
    lexigrab::ClaimRecord extension;
    extension.kind = lexigrab::ClaimKind::Extend;
    extension.base = "PLANE";
    extension.added = "T";
    // For an extension the side's name is left out, unlike the steal in the test above, which
    // reads "STOP of My Words + S".
    EXPECT_EQ(GameReviewDialog::builtFromText(extension, QStringLiteral("Team 2")), QStringLiteral("PLANE + T"));
    EXPECT_EQ(GameReviewDialog::kindText(lexigrab::ClaimKind::Extend, false), QStringLiteral("Extension"));
    // 754321 ms are 754 whole seconds, that is 12 minutes and 34 seconds; the remaining 321 ms are
    // dropped.
    EXPECT_EQ(GameReviewDialog::timeText(754321), QStringLiteral("12:34"));
}

} // namespace
