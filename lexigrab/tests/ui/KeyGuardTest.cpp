// The end of a game: keys typed for a last word never answer the Score Board
// or "Play Again?"; a key pressed after they appeared does.
#include "KeyGuard.h"
#include "PlayerInteraction.h"
#include "ScoreBoardDialog.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kGuardMs = 300;

// Runs `script` on the modal dialog once it is up.
void onceShown(std::function<void(QWidget&)> script)
{
    QTimer::singleShot(0, [script = std::move(script)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        script(*modal);
    });
}

void autoRepeat(QWidget& w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&w, &press);
}

TEST(KeyGuardTest, PlayAgainAnswersOnlyAFreshKeyPress)
{
    QtPlayerInteraction ui;
    ui.setFreshKeysOnly(true, kGuardMs);
    bool stillOpen = false;
    onceShown([&](QWidget& box) {
        // Enter (Yes) and Escape (No), typed as the question came up.
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Escape);
        // Enter held down across the guard: its repeats do not count either.
        QTest::keyPress(&box, Qt::Key_Return);
        QTest::qWait(kGuardMs + 100);
        autoRepeat(box, Qt::Key_Return);
        stillOpen = box.isVisible();
        QTest::keyRelease(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Escape); // a fresh press: No
    });
    EXPECT_FALSE(ui.askYesNo(QStringLiteral("Do You Want to Play Again?"), QStringLiteral("Play Again?")));
    EXPECT_TRUE(stillOpen);

    // A fresh Enter after the guard means Yes, the default.
    onceShown([&](QWidget& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        QTest::qWait(kGuardMs + 100);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_TRUE(ui.askYesNo(QStringLiteral("Do You Want to Play Again?"), QStringLiteral("Play Again?")));

    // Outside the end of a game nothing is held back.
    ui.setFreshKeysOnly(false);
    onceShown([&](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_FALSE(ui.askYesNo(QStringLiteral("Are You Sure?"), QStringLiteral("Disconnect?")));
}

TEST(KeyGuardTest, TheScoreBoardStaysUntilAFreshKeyOrAClick)
{
    QtPlayerInteraction ui;
    ui.setFreshKeysOnly(true, kGuardMs);
    ScoreBoardFigures figures;
    ScoreBoardDialog board(figures);
    bool stillOpen = false;
    onceShown([&](QWidget& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Space);
        stillOpen = dialog.isVisible();
        // The mouse is not guarded.
        QTest::mouseClick(dialog.findChild<QAbstractButton*>(), Qt::LeftButton);
    });
    EXPECT_EQ(ui.runDialog(board), int(QDialog::Accepted));
    EXPECT_TRUE(stillOpen);

    ScoreBoardDialog again(figures);
    onceShown([&](QWidget& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::qWait(kGuardMs + 100);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    EXPECT_EQ(ui.runDialog(again), int(QDialog::Accepted));
}

// The end-of-game flow asks for fresh keys for the board and the question,
// and only for them.
TEST_F(ViewFixture, TheEndOfTheGameAnswersOnlyFreshKeys)
{
    startGame();
    {
        auto lock = view->state().Lock();
        view->state().pool.remaining = 0;
        view->state().pool.letters.clear();
    }
    ui.answers = {true};
    view->state().OnTimer(lexigrab::kTurnTimer);
    EXPECT_EQ(ui.guarded, (QStringList{QStringLiteral("Score Board"), QStringLiteral("Do You Want to Play Again?")}));
    EXPECT_FALSE(ui.freshKeysOnly());
    view->showScoreBoard();
    EXPECT_EQ(ui.guarded.size(), 2);
}

} // namespace
