#include "ScoreBoardDialog.h"
#include "ViewFixture.h"

#include "OptionsDialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

using lexigrab::kClockTimer;
using lexigrab::kTurnTimer;

std::vector<std::string> words(int side, CLexigrabView& view) {
  auto lock = view.state().Lock();
  return view.state().sides[size_t(side)].words;
}

TEST_F(ViewFixture, WordsAreEnteredWithEnterAndWithTheButton) {
  startGame();
  setTable("XSTOPAE");
  type(QStringLiteral("stop"));
  EXPECT_EQ(view->entryBox()->text(), QStringLiteral("STOP"));  // upper case as typed
  QTest::keyClick(view->entryBox(), Qt::Key_Return);
  EXPECT_EQ(words(0, *view), std::vector<std::string>{"STOP"});
  EXPECT_EQ(view->state().TableLetters, "XAE");
  EXPECT_TRUE(view->entryBox()->text().isEmpty());

  // Steal from the other side with a table letter, using the button.
  setWords(0, {});
  setWords(1, {"STOP"});
  setTable("XSA");
  type(QStringLiteral("posts"));
  view->control(CLexigrabView::kEnterWord)->click();
  EXPECT_EQ(words(0, *view), std::vector<std::string>{"POSTS"});
  EXPECT_TRUE(words(1, *view).empty());
  EXPECT_EQ(view->state().TableLetters, "XA");
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();

  // Only letters reach the entry box.
  type(QStringLiteral("a<6 b"));
  EXPECT_EQ(view->entryBox()->text(), QStringLiteral("AB"));
}

TEST_F(ViewFixture, RefusalsShowTheirMessageAndAnUnknownWordLocksTheEntry) {
  startGame();
  {
    auto lock = view->state().Lock();
    view->state().penaltyTimeSeconds = 1;
  }
  setTable("STOP");
  QPushButton* enter = view->control(CLexigrabView::kEnterWord);

  type(QStringLiteral("top"));
  QTest::keyClick(view->entryBox(), Qt::Key_Return);
  EXPECT_EQ(ui.messages.value(0), QStringLiteral("Word is Not Long Enough"));
  EXPECT_TRUE(enter->isEnabled());

  type(QStringLiteral("tosp"));
  QTest::keyClick(view->entryBox(), Qt::Key_Return);
  EXPECT_EQ(ui.messages.value(1),
            QStringLiteral("The word you entered was not found in the dictionary"));
  EXPECT_FALSE(enter->isEnabled());
  EXPECT_TRUE(view->state().PenaltyLock);

  // Locked: Enter does nothing and the word stays in the box.
  type(QStringLiteral("stop"));
  QTest::keyClick(view->entryBox(), Qt::Key_Return);
  EXPECT_EQ(view->entryBox()->text(), QStringLiteral("STOP"));
  EXPECT_TRUE(words(0, *view).empty());

  QTRY_VERIFY_WITH_TIMEOUT(enter->isEnabled(), 3000);
  QTest::keyClick(view->entryBox(), Qt::Key_Return);
  EXPECT_EQ(words(0, *view), std::vector<std::string>{"STOP"});
  EXPECT_EQ(ui.messages.size(), 2);

  // A word that cannot be made from the table is refused and locks as well.
  type(QStringLiteral("rate"));
  view->control(CLexigrabView::kEnterWord)->click();
  EXPECT_EQ(ui.messages.value(2), QStringLiteral("The Word You Entered is Not a Valid Word"));
  EXPECT_FALSE(enter->isEnabled());
}

TEST_F(ViewFixture, WithoutThePenaltyNothingLocks) {
  startGame();
  {
    auto lock = view->state().Lock();
    view->state().penaltyTime = 0;
  }
  type(QStringLiteral("tosp"));
  QTest::keyClick(view->entryBox(), Qt::Key_Return);
  EXPECT_EQ(ui.messages.value(0),
            QStringLiteral("The word you entered was not found in the dictionary"));
  EXPECT_TRUE(view->control(CLexigrabView::kEnterWord)->isEnabled());
}

TEST_F(ViewFixture, SpacePausesAndResumesTheTurning) {
  startGame();
  QPushButton* pause = view->control(CLexigrabView::kPauseGame);
  QPushButton* unpause = view->control(CLexigrabView::kUnpauseGame);
  EXPECT_TRUE(pause->isVisible());
  EXPECT_TRUE(view->timerActive(kTurnTimer));
  ASSERT_TRUE(view->clockShown().has_value());
  EXPECT_EQ(*view->clockShown(), 10);

  type(QStringLiteral("ST"));
  QTest::keyClick(view->entryBox(), Qt::Key_Space);
  EXPECT_TRUE(view->state().paused);
  EXPECT_FALSE(view->timerActive(kTurnTimer));
  EXPECT_FALSE(view->timerActive(kClockTimer));
  EXPECT_FALSE(pause->isVisible());
  EXPECT_TRUE(unpause->isVisible());
  EXPECT_EQ(view->entryBox()->text(), QStringLiteral("ST"));  // the space was not typed

  {
    auto lock = view->state().Lock();
    view->state().countdown = 3;
  }
  QTest::keyClick(view->entryBox(), Qt::Key_Space);
  EXPECT_FALSE(view->state().paused);
  EXPECT_TRUE(view->timerActive(kTurnTimer));
  EXPECT_EQ(view->state().countdown, 10);  // a full interval again
  EXPECT_TRUE(pause->isVisible());

  pause->click();
  EXPECT_TRUE(view->state().paused);
}

TEST_F(ViewFixture, OptionsChangeTheTurnSpeedInTheMiddleOfAGame) {
  startGame();
  {
    auto lock = view->state().Lock();
    view->state().countdown = 4;
  }
  ui.onDialog = [](QDialog& dialog) {
    auto* options = qobject_cast<OptionsDialog*>(&dialog);
    if (!options) return int(QDialog::Rejected);
    EXPECT_FALSE(options->findChild<QComboBox*>(QStringLiteral("name"))->isEnabled());
    options->findChild<QSpinBox*>(QStringLiteral("turnSeconds"))->setValue(5);
    options->accept();
    return options->result();
  };
  view->showOptions();
  EXPECT_EQ(view->state().turnSpeedMs, 5000);
  EXPECT_EQ(view->state().countdown, 5);
  ASSERT_TRUE(view->clockShown().has_value());
  EXPECT_EQ(*view->clockShown(), 5);
  EXPECT_TRUE(view->timerActive(kTurnTimer));

  // Manual turning: the clock stops and Next Letter replaces Pause.
  ui.onDialog = [](QDialog& dialog) {
    auto* options = qobject_cast<OptionsDialog*>(&dialog);
    if (!options) return int(QDialog::Rejected);
    options->findChild<QRadioButton*>(QStringLiteral("turnMethod2"))->setChecked(true);
    options->accept();
    return options->result();
  };
  view->showOptions();
  EXPECT_FALSE(view->timerActive(kTurnTimer));
  EXPECT_FALSE(view->clockShown().has_value());
  EXPECT_TRUE(view->control(CLexigrabView::kNextLetter)->isVisible());
  EXPECT_FALSE(view->control(CLexigrabView::kPauseGame)->isVisible());
  const int before = view->state().tableCount;
  QTest::keyClick(view->entryBox(), Qt::Key_Space);
  EXPECT_EQ(view->state().tableCount, before + 1);

  // And the settings were saved.
  LexigrabSettings stored;
  ScriptedInteraction quiet;
  LoadSettings(*store, quiet, stored);
  EXPECT_EQ(stored.turnSpeedMs, 5000);
  EXPECT_EQ(stored.turnMethod, 2);
}

TEST_F(ViewFixture, TheRandomDisplaySwitchesToTidyAtThirteenWords) {
  store->writeNumber(QStringLiteral("Software\\Lexigrab"), QStringLiteral("Letters Tidy"), 2);
  startGame();
  setTable("ABCDE");
  std::vector<std::string> twelve(12, "WORD");
  setWords(0, twelve);
  view->repaint();
  EXPECT_EQ(view->settings().lettersTidy, 2);
  const QList<QRect> scattered = view->letterRects();
  ASSERT_EQ(scattered.size(), 5);
  EXPECT_NE(scattered[0].y(), scattered[1].y());

  twelve.push_back("WORDS");
  setWords(1, twelve);
  view->repaint();
  EXPECT_EQ(view->settings().lettersTidy, 0);
  const QList<QRect> tidy = view->letterRects();
  for (const QRect& r : tidy) EXPECT_EQ(r.y(), tidy[0].y());
  EXPECT_LT(tidy[0].x(), tidy[1].x());
}

TEST_F(ViewFixture, LetterDisplaysFollowTheirGeometry) {
  startGame();
  setTable("ABC");
  {
    auto lock = view->state().Lock();
    view->state().RandomPlacement = {0, 25, 10};
  }
  // 640 by 480: design units are pixels. Size 20, spacing 1.3.
  const QList<QRect> tidy = view->letterRects();
  EXPECT_EQ(tidy[0], QRect(40, 155, 20, 20));
  EXPECT_EQ(tidy[2].topLeft(), QPoint(92, 155));

  view->settings().lettersTidy = 1;
  const QList<QRect> dirty = view->letterRects();
  EXPECT_EQ(dirty[0].topLeft(), QPoint(40, 140));
  EXPECT_EQ(dirty[1].topLeft(), QPoint(66, 165));

  view->settings().lettersTidy = 2;
  const QList<QRect> random = view->letterRects();
  // Point 0 is (145, 145): 50 + 145 * 20 * 1.3 * 0.025, 70 + the same.
  EXPECT_EQ(random[0].topLeft(), QPoint(144, 164));

  // Scaled to a larger window, everything moves with the grid.
  view->settings().lettersTidy = 0;
  view->resize(1280, 960);
  EXPECT_EQ(view->letterRects()[0], QRect(80, 310, 40, 40));
}

TEST_F(ViewFixture, TheScoreBoardCountsAFinishedGameOnce) {
  startGame();
  setWords(0, {"PLANETS", "STOP"});
  setWords(1, {"TEAR"});
  QStringList boards;
  ui.onDialog = [&](QDialog& dialog) {
    if (auto* board = qobject_cast<ScoreBoardDialog*>(&dialog)) {
      boards << board->field("winnerYou") + u'/' + board->field("overallYouWon") + u'/' +
                    board->field("againstThemLost") + u'/' + board->field("status");
      return int(QDialog::Accepted);
    }
    if (qobject_cast<WelcomeDialog*>(&dialog)) {
      ++welcomes;
      return welcomeChoice;
    }
    return int(QDialog::Rejected);
  };
  view->showScoreBoard();
  EXPECT_EQ(boards.value(0), QStringLiteral("---/0/0/Game In Progress..."));

  // The bag runs out; the next turn ends the game. Play again: Yes.
  auto emptyBag = [this] {
    auto lock = view->state().Lock();
    view->state().pool.remaining = 0;
    view->state().pool.letters.clear();
  };
  emptyBag();
  ui.answers = {true};
  view->state().OnTimer(kTurnTimer);
  EXPECT_EQ(ui.questions.value(0), QStringLiteral("Do You Want to Play Again?"));
  EXPECT_EQ(boards.value(1), QStringLiteral("WON/1/1/"));
  EXPECT_TRUE(view->gameRunning());
  EXPECT_EQ(view->state().pool.remaining, 90);

  view->showScoreBoard();
  EXPECT_EQ(boards.value(2), QStringLiteral("---/1/1/Game In Progress..."));

  // Second game: lost, and No ends the game and brings the welcome dialog back.
  setWords(1, {"TEAR"});
  emptyBag();
  welcomeChoice = WelcomeDialog::Exit;
  const int welcomesBefore = welcomes;
  view->state().OnTimer(kTurnTimer);
  EXPECT_EQ(boards.value(3), QStringLiteral("LOST/1/1/"));
  EXPECT_FALSE(view->gameRunning());
  EXPECT_FALSE(view->entryBox()->isVisible());
  QTRY_COMPARE_WITH_TIMEOUT(welcomes, welcomesBefore + 1, 2000);

  // A restart reads the same figures back.
  view.reset();
  store = std::make_unique<QtSettingsStore>(settingsFile());
  SideRecord overall;
  ASSERT_TRUE(ReadOverall(*store, QStringLiteral("My Words"), overall));
  EXPECT_EQ(overall, (SideRecord{1, 1, 0, QStringLiteral("PLANETS")}));
  OpponentRecord against;
  ASSERT_TRUE(ReadAgainst(*store, QStringLiteral("My Words"), QStringLiteral("COMPUTER"), against));
  EXPECT_EQ(against.opponent, (SideRecord{1, 1, 0, QStringLiteral("TEAR")}));
}

TEST_F(ViewFixture, DisconnectEndsASinglePlayerGameWithoutAsking) {
  startGame();
  welcomeChoice = WelcomeDialog::Exit;
  view->disconnectFromGame();
  EXPECT_TRUE(ui.questions.isEmpty());
  EXPECT_FALSE(view->gameRunning());
  EXPECT_FALSE(view->control(CLexigrabView::kPauseGame)->isVisible());
  view->disconnectFromGame();
  EXPECT_EQ(ui.messages.value(0), QStringLiteral("You Are Not Currently Connected to a Game"));
}

TEST_F(ViewFixture, MultiplayerNeedsANameFirst) {
  int multiplayerClicks = 0;
  ui.onDialog = [&](QDialog& dialog) {
    if (qobject_cast<WelcomeDialog*>(&dialog) && multiplayerClicks++ == 0) {
      dialog.findChild<QPushButton*>(QStringLiteral("multiplayer"))->click();
      EXPECT_EQ(ui.messages.value(0),
                QStringLiteral("Before joining a Multiplayer Game, you must enter your name in "
                               "the Options Menu"));
      return int(WelcomeDialog::Exit);
    }
    return int(QDialog::Rejected);
  };
  openView();
  QTRY_COMPARE_WITH_TIMEOUT(multiplayerClicks, 1, 3000);
  EXPECT_FALSE(view->gameRunning());
}

}  // namespace

namespace {

TEST_F(ViewFixture, TheComputerClaimsThroughTheWindowThread) {
  QFile list(content + QStringLiteral("/computerdictionary.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write("STOP\nPLANET\nTEAR\n");
  list.close();
  store->writeString(QStringLiteral("Software\\Lexigrab"), QStringLiteral("Cpu Level"),
                     QStringLiteral("Master"));
  startGame();
  setTable("XSTOPQ");
  view->state().ComputerGate = true;
  // The worker starts one to four seconds into the game, then claims at once.
  QTRY_COMPARE_WITH_TIMEOUT(words(1, *view), std::vector<std::string>{"STOP"}, 8000);
  EXPECT_EQ(view->state().TableLetters, "XQ");
  EXPECT_EQ(view->state().LastClaim.claimer, lexigrab::kComputer);
  EXPECT_TRUE(view->state().ComputerRunning());

  // Ending the game stops the worker and leaves nothing behind.
  welcomeChoice = WelcomeDialog::Exit;
  view->disconnectFromGame();
  EXPECT_FALSE(view->state().ComputerRunning());
}

}  // namespace

namespace {

TEST(WordColumns, WordsFillColumnsOfFour) {
  const struct {
    int index;
    int count;
    QPointF spot;
  } rows[] = {
      {0, 1, {40, 40}},    {3, 4, {40, 130}},   {4, 5, {180, 40}},  // the fifth starts column two
      {8, 9, {320, 40}},   {11, 12, {320, 130}}, {12, 13, {460, 40}},
      {15, 16, {460, 130}},
      {12, 22, {460, 40}}, {21, 22, {460, 40 + 9 * 12}},  // ten words share the last column
  };
  for (const auto& r : rows)
    EXPECT_EQ(CLexigrabView::wordSpot(r.index, r.count, 40), r.spot) << r.index << "/" << r.count;
  EXPECT_EQ(CLexigrabView::wordSpot(4, 5, 210), QPointF(180, 210));
}

}  // namespace
