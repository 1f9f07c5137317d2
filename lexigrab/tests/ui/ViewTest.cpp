/*
 * Drives the game window as a player would, through typed words, button clicks and dialogs, and
 * compares both the game state and what the view shows. Most tests call startGame, overwrite the
 * table or a side's words so the letters are known, then act. Dialogs are answered by the callback
 * in ui.onDialog and questions from ui.answers, while messages and questions pile up in ui in
 * order of arrival, which is why tests index them. Timers are either fired by hand through OnTimer
 * or waited for with the QTRY macros, which keep the event loop running. The WordColumns test
 * needs no window and checks layout arithmetic alone.
 */
#include "ScoreBoardDialog.h"
#include "ViewFixture.h"

#include "OptionsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>

namespace {

using lexigrab::kClockTimer;
using lexigrab::kTurnTimer;

// Copies the list while the lock is held, so the caller compares a snapshot that the computer's
// worker thread cannot change meanwhile. Side 0 is the player, side 1 the opponent.
std::vector<std::string> words(int side, CLexigrabView& view)
{
    auto lock = view.state().Lock();
    return view.state().sides[size_t(side)].words;
}

TEST_F(ViewFixture, WordsAreEnteredWithEnterAndWithTheButton)
{
    startGame();
    setTable("XSTOPAE");
    type(QStringLiteral("stop"));
    EXPECT_EQ(view->entryBox()->text(), QStringLiteral("STOP")); // upper case as typed
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(words(0, *view), std::vector<std::string>{"STOP"});
    // S, T, O and P leave XSTOPAE; the unused letters keep their order.
    EXPECT_EQ(view->state().TableLetters, "XAE");
    EXPECT_TRUE(view->entryBox()->text().isEmpty());

    // Steal from the other side with a table letter, using the button.
    setWords(0, {});
    // STOP plus the S from XSA makes POSTS, so the word must leave side 1 and the table must drop
    // to XA. Side 0 was emptied first so that POSTS is the only word expected there.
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
    // Of the five characters typed, the sign, the digit and the space are dropped and the two
    // letters are raised to upper case.
    EXPECT_EQ(view->entryBox()->text(), QStringLiteral("AB"));
}

TEST_F(ViewFixture, EveryClaimSaysWhatItDid)
{
    startGame();
    // Folds side, first line and second line into one string, so a single comparison covers all
    // three. With no claim showing it gives an empty string, which matches none of the expected
    // texts.
    auto lines = [this] {
        const auto l = view->claimLines();
        return l ? QString::number(l->side) + u'|' + l->first + u'|' + l->second : QString();
    };
    // The second S matters: STOP uses one, and the other stays on the table for the computer's
    // POSTS below.
    setTable("XSTOPS");
    type(QStringLiteral("stop"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(lines(), QStringLiteral("0|My Words got word STOP|A new word from the table"));

    // The computer takes it: its side says so, and the word stays a moment
    // where it was, marked.
    {
        auto lock = view->state().Lock();
        // Calls the claim check directly in place of the worker thread, which makes the moment of
        // the steal certain.
        view->state().Claims().Validate(false, "POSTS", lexigrab::kComputer);
    }
    EXPECT_EQ(lines(), QStringLiteral("1|Computer got word POSTS|STOP was taken from you to make POSTS"));
    // The state has already given the word up, while the view still lists it. The stolen value is
    // the index of the marked word in that list, here 0; -1 means that none is marked.
    EXPECT_EQ(words(0, *view), std::vector<std::string>{});
    EXPECT_EQ(view->shownWords()[0].words, std::vector<std::string>{"STOP"});
    EXPECT_EQ(view->shownWords()[0].stolen, 0);
    // Paints at once while the mark is set, so the drawing of a stolen word is exercised too.
    view->repaint();

    // Firing both timers by hand ends the display of the claim without waiting for real time to
    // pass.
    view->state().OnTimer(lexigrab::kClaimerTimer);
    view->state().OnTimer(lexigrab::kClaimWordTimer);
    EXPECT_FALSE(view->claimLines().has_value());
    EXPECT_EQ(view->shownWords()[0].stolen, -1);

    // Same four letters, so nothing is needed from the table and the text says rearranged. The
    // next claim adds the table's S to the player's own POTS, which counts as extended and not as
    // taken from anyone.
    setWords(0, {"TEAS"});
    type(QStringLiteral("eats"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(lines(), QStringLiteral("0|My Words got word EATS|TEAS rearranged into EATS"));
    setWords(0, {"POTS"});
    setTable("XS");
    type(QStringLiteral("posts"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(lines(), QStringLiteral("0|My Words got word POSTS|POTS extended to POSTS"));
    // STOP, the computer's POSTS, EATS and the player's POSTS: claims of both sides go into the
    // same log.
    EXPECT_EQ(view->state().moveLog.size(), 4u);
}

TEST_F(ViewFixture, RefusalsShowTheirMessageAndAnUnknownWordLocksTheEntry)
{
    startGame();
    {
        auto lock = view->state().Lock();
        // One second keeps the wait for the unlock further down short.
        view->state().penaltyTimeSeconds = 1;
    }
    setTable("STOP");
    QPushButton* enter = view->control(CLexigrabView::kEnterWord);

    // Three letters fail on length alone, and that refusal costs no penalty: the button stays
    // enabled.
    type(QStringLiteral("top"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(ui.messages.value(0), QStringLiteral("Word is Not Long Enough"));
    EXPECT_TRUE(enter->isEnabled());

    // All four letters are on the table, so only the dictionary check can refuse this word.
    type(QStringLiteral("tosp"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(ui.messages.value(1), QStringLiteral("The word you entered was not found in the dictionary"));
    EXPECT_FALSE(enter->isEnabled());
    EXPECT_TRUE(view->state().PenaltyLock);

    // Locked: Enter does nothing and the word stays in the box.
    type(QStringLiteral("stop"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(view->entryBox()->text(), QStringLiteral("STOP"));
    EXPECT_TRUE(words(0, *view).empty());

    // Polls with the event loop running so that the one-second penalty can expire. The word typed
    // during the lock is still in the box, so Enter alone now claims it.
    QTRY_VERIFY_WITH_TIMEOUT(enter->isEnabled(), 3000);
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(words(0, *view), std::vector<std::string>{"STOP"});
    // Still two: pressing Enter during the lock added no message of its own.
    EXPECT_EQ(ui.messages.size(), 2);

    // A word that cannot be made from the table is refused and locks as well.
    type(QStringLiteral("rate"));
    // STOP used up the whole table, so there are no letters left for RATE.
    view->control(CLexigrabView::kEnterWord)->click();
    EXPECT_EQ(ui.messages.value(2), QStringLiteral("The Word You Entered is Not a Valid Word"));
    EXPECT_FALSE(enter->isEnabled());
}

TEST_F(ViewFixture, WithoutThePenaltyNothingLocks)
{
    startGame();
    {
        auto lock = view->state().Lock();
        // Zero switches the penalty off. The same misspelt word still gets its message, but the
        // button stays enabled.
        view->state().penaltyTime = 0;
    }
    type(QStringLiteral("tosp"));
    QTest::keyClick(view->entryBox(), Qt::Key_Return);
    EXPECT_EQ(ui.messages.value(0), QStringLiteral("The word you entered was not found in the dictionary"));
    EXPECT_TRUE(view->control(CLexigrabView::kEnterWord)->isEnabled());
}

TEST_F(ViewFixture, SpacePausesAndResumesTheTurning)
{
    startGame();
    QPushButton* pause = view->control(CLexigrabView::kPauseGame);
    QPushButton* unpause = view->control(CLexigrabView::kUnpauseGame);
    EXPECT_TRUE(pause->isVisible());
    EXPECT_TRUE(view->timerActive(kTurnTimer));
    // Asserted, not expected, because the next line dereferences the optional.
    ASSERT_TRUE(view->clockShown().has_value());
    EXPECT_EQ(*view->clockShown(), 10);

    type(QStringLiteral("ST"));
    // The key goes to the entry box, yet it has to act as the pause key and leave the typed
    // letters alone.
    QTest::keyClick(view->entryBox(), Qt::Key_Space);
    EXPECT_TRUE(view->state().paused);
    // Pausing must stop both timers: the one that turns letters and the one that runs the clock.
    EXPECT_FALSE(view->timerActive(kTurnTimer));
    EXPECT_FALSE(view->timerActive(kClockTimer));
    EXPECT_FALSE(pause->isVisible());
    EXPECT_TRUE(unpause->isVisible());
    EXPECT_EQ(view->entryBox()->text(), QStringLiteral("ST")); // the space was not typed

    {
        auto lock = view->state().Lock();
        // A value other than 10 is needed here: a resume that merely carried on would show 3.
        view->state().countdown = 3;
    }
    QTest::keyClick(view->entryBox(), Qt::Key_Space);
    EXPECT_FALSE(view->state().paused);
    EXPECT_TRUE(view->timerActive(kTurnTimer));
    EXPECT_EQ(view->state().countdown, 10); // a full interval again
    EXPECT_TRUE(pause->isVisible());

    // The button must lead to the same paused state as the space bar.
    pause->click();
    EXPECT_TRUE(view->state().paused);
}

TEST_F(ViewFixture, OptionsChangeTheTurnSpeedInTheMiddleOfAGame)
{
    startGame();
    {
        auto lock = view->state().Lock();
        // Differs from both the old interval of 10 and the new one of 5, so the 5 checked later
        // can only come from a restarted countdown.
        view->state().countdown = 4;
    }
    // The callback is handed whichever dialog opens, so it rejects those it does not know. For the
    // options dialog it fills in the controls, accepts, and passes on the result that accept()
    // set.
    ui.onDialog = [](QDialog& dialog) {
        auto* options = qobject_cast<OptionsDialog*>(&dialog);
        if (!options)
            return int(QDialog::Rejected);
        // The player's name is fixed while a game is running.
        EXPECT_FALSE(options->findChild<QComboBox*>(QStringLiteral("name"))->isEnabled());
        // The spin box works in seconds and the state in milliseconds: 5 becomes 5000.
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
        if (!options)
            return int(QDialog::Rejected);
        options->findChild<QRadioButton*>(QStringLiteral("turnMethod2"))->setChecked(true);
        options->accept();
        return options->result();
    };
    view->showOptions();
    EXPECT_FALSE(view->timerActive(kTurnTimer));
    // With manual turning there is no countdown, so the optional is empty and not zero.
    EXPECT_FALSE(view->clockShown().has_value());
    EXPECT_TRUE(view->control(CLexigrabView::kNextLetter)->isVisible());
    EXPECT_FALSE(view->control(CLexigrabView::kPauseGame)->isVisible());
    const int before = view->state().tableCount;
    // In this mode the space bar turns up the next letter instead of pausing, so the table grows
    // by exactly one.
    QTest::keyClick(view->entryBox(), Qt::Key_Space);
    EXPECT_EQ(view->state().tableCount, before + 1);

    // And the settings were saved.
    LexigrabSettings stored;
    // Loading into a fresh struct shows that the values come from the store and not from the
    // view's memory. The separate interaction object keeps this load apart from the messages and
    // questions in ui.
    ScriptedInteraction quiet;
    LoadSettings(*store, quiet, stored);
    EXPECT_EQ(stored.turnSpeedMs, 5000);
    EXPECT_EQ(stored.turnMethod, 2);
}

TEST_F(ViewFixture, TheRandomDisplaySwitchesToTidyAtThirteenWords)
{
    // Written before startGame so that the view picks it up when it loads its settings; 2 is the
    // random display.
    store->writeNumber(QStringLiteral("Software\\Lexigrab"), QStringLiteral("Letters Tidy"), 2);
    startGame();
    setTable("ABCDEFGHIJKL");
    // Twelve words is the largest count that must leave the random display alone.
    std::vector<std::string> twelve(12, "WORD");
    setWords(0, twelve);
    view->repaint();
    EXPECT_EQ(view->settings().lettersTidy, 2);
    const QList<QRect> scattered = view->letterRects();
    ASSERT_EQ(scattered.size(), 12);
    // Collects the distinct heights of the tiles. A tidy row would give one; more than three shows
    // that they are spread out.
    QSet<int> rows;
    for (const QRect& r : scattered)
        rows << r.y();
    EXPECT_GT(rows.size(), 3); // scattered, not in a row

    // The vector now holds thirteen words and goes to side 1, while side 0 keeps its twelve.
    twelve.push_back("WORDS");
    setWords(1, twelve);
    view->repaint();
    EXPECT_EQ(view->settings().lettersTidy, 0);
    const QList<QRect> tidy = view->letterRects();
    // After the switch the tiles share one height and run from left to right.
    for (const QRect& r : tidy)
        EXPECT_EQ(r.y(), tidy[0].y());
    EXPECT_LT(tidy[0].x(), tidy[1].x());
}

TEST_F(ViewFixture, LetterDisplaysFollowTheirGeometry)
{
    startGame();
    setTable("ABC");
    {
        auto lock = view->state().Lock();
        // One value per table letter. The tidy display ignores them; the dirty one adds them to
        // the tile's y.
        view->state().RandomPlacement = {0, 25, 10};
        // The end of the bag: the table has room for the letters' own spacing.
        view->state().pool.remaining = 2;
    }
    // 640 by 480: design units are pixels. Size 20, spacing 1.3: a row at
    // x 40, 66, 92 between the two sides.
    const QList<QRect> tidy = view->letterRects();
    const ViewLayout layout = view->layout(view->size());
    EXPECT_EQ(tidy[0], QRect(40, layout.band().top(), 20, 20));
    EXPECT_EQ(tidy[2].topLeft(), QPoint(92, layout.band().top()));
    EXPECT_TRUE(layout.band().contains(tidy[2]));

    // Dirty: the row's tiles drop by their placement value, in pixels.
    view->settings().lettersTidy = 1;
    const QList<QRect> dirty = view->letterRects();
    const int row = view->layout(view->size()).band().top();
    // Only y changes: x stays at 40, 66 and 92 as in the tidy row, while y grows by 0, 25 and 10.
    EXPECT_EQ(dirty[0].topLeft(), QPoint(40, row));
    EXPECT_EQ(dirty[1].topLeft(), QPoint(66, row + 25));
    EXPECT_EQ(dirty[2].topLeft(), QPoint(92, row + 10));

    // Scaled to a larger window, everything moves with the grid.
    view->settings().lettersTidy = 0;
    view->resize(1280, 960);
    const ViewLayout large = view->layout(view->size());
    // 1280 by 960 is twice the design size, so x goes from 40 to 80, the tile side from 20 to 40
    // and the step from 26 to 52.
    EXPECT_EQ(view->letterRects()[0], QRect(80, large.band().top(), 40, 40));
    EXPECT_EQ(view->letterRects()[1].x(), 80 + 52);
}

TEST_F(ViewFixture, TheScoreBoardCountsAFinishedGameOnce)
{
    startGame();
    setWords(0, {"PLANETS", "STOP"});
    setWords(1, {"TEAR"});
    QStringList boards;
    // Records four fields of each score board as one string, in the order winner, overall won,
    // opponent lost, status. Since this callback takes over all dialogs, it must also answer the
    // welcome dialog and keep the fixture's count of it.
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
        // The count and the letters are emptied together so that they agree. The lock ends with
        // the lambda, before the timer call that follows.
        auto lock = view->state().Lock();
        view->state().pool.remaining = 0;
        view->state().pool.letters.clear();
    };
    emptyBag();
    // The one prepared answer, Yes to playing again after the first game.
    ui.answers = {true};
    view->state().OnTimer(kTurnTimer);
    EXPECT_EQ(ui.questions.value(0), QStringLiteral("Do You Want to Play Again?"));
    // The finished game is already in the figures when its board opens: one win for the player,
    // one loss for the opponent.
    EXPECT_EQ(boards.value(1), QStringLiteral("WON/1/1/"));
    EXPECT_TRUE(view->gameRunning());
    // Playing again starts with a full bag of 90 letters.
    EXPECT_EQ(view->state().pool.remaining, 90);

    view->showScoreBoard();
    // Opening the board again during the new game must not add the finished one a second time, so
    // both figures stay at 1.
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
    // Polled because the welcome dialog may open only after the timer call has returned.
    QTRY_COMPARE_WITH_TIMEOUT(welcomes, welcomesBefore + 1, 2000);

    // A restart reads the same figures back.
    view.reset();
    // A new store on the same settings file plays the part of a restart. The view is destroyed
    // first, so it is gone by the time the old store is replaced.
    store = std::make_unique<QtSettingsStore>(settingsFile());
    SideRecord overall;
    ASSERT_TRUE(ReadOverall(*store, QStringLiteral("My Words"), overall));
    // One win and one loss. PLANETS comes from the first game, as the player was given no words in
    // the second.
    EXPECT_EQ(overall, (SideRecord{1, 1, 0, QStringLiteral("PLANETS")}));
    OpponentRecord against;
    ASSERT_TRUE(ReadAgainst(*store, QStringLiteral("My Words"), QStringLiteral("COMPUTER"), against));
    // The mirror image of the player's record: each game won by one side is lost by the other.
    EXPECT_EQ(against.opponent, (SideRecord{1, 1, 0, QStringLiteral("TEAR")}));
}

TEST_F(ViewFixture, DisconnectEndsASinglePlayerGameWithoutAsking)
{
    startGame();
    // With Exit as the answer, a welcome dialog that opens after the game does not start another.
    welcomeChoice = WelcomeDialog::Exit;
    view->disconnectFromGame();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_FALSE(view->gameRunning());
    EXPECT_FALSE(view->control(CLexigrabView::kPauseGame)->isVisible());
    // With no game left to leave, the second call changes nothing and only shows a message.
    view->disconnectFromGame();
    EXPECT_EQ(ui.messages.value(0), QStringLiteral("You Are Not Currently Connected to a Game"));
}

TEST_F(ViewFixture, MultiplayerNeedsANameFirst)
{
    int multiplayerClicks = 0;
    ui.onDialog = [&](QDialog& dialog) {
        // The counter goes up only for welcome dialogs, and the old value is tested, so just the
        // first one gets the click. The refusal must appear while that dialog is still open, which
        // is why it is checked inside the callback.
        if (qobject_cast<WelcomeDialog*>(&dialog) && multiplayerClicks++ == 0) {
            dialog.findChild<QPushButton*>(QStringLiteral("multiplayer"))->click();
            EXPECT_EQ(ui.messages.value(0),
                      QStringLiteral("Before joining a Multiplayer Game, you must enter your name in "
                                     "the Options Menu"));
            return int(WelcomeDialog::Exit);
        }
        return int(QDialog::Rejected);
    };
    // Only the window is opened, not a game, so the welcome dialog reaches the callback above; the
    // wait that follows lets it appear.
    openView();
    QTRY_COMPARE_WITH_TIMEOUT(multiplayerClicks, 1, 3000);
    EXPECT_FALSE(view->gameRunning());
}

} // namespace

namespace {

TEST_F(ViewFixture, TheComputerClaimsThroughTheWindowThread)
{
    // The computer's word list and level must be in place before startGame, since the game is set
    // up from them.
    QFile list(content + QStringLiteral("/computerdictionary.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("STOP\nPLANET\nTEAR\n");
    list.close();
    store->writeString(QStringLiteral("Software\\Lexigrab"), QStringLiteral("Cpu Level"), QStringLiteral("Master"));
    startGame();
    // Only STOP of the three listed words fits these letters: PLANET lacks L, A, N and E, and TEAR
    // lacks E, A and R. X and Q are what must remain.
    setTable("XSTOPQ");
    view->state().ComputerGate = true;
    // The worker starts one to four seconds into the game, then claims at once.
    // The worker runs at idle priority: give it time on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(words(1, *view), std::vector<std::string>{"STOP"}, 20000);
    EXPECT_EQ(view->state().TableLetters, "XQ");
    EXPECT_EQ(view->state().LastClaim.claimer, lexigrab::kComputer);
    EXPECT_TRUE(view->state().ComputerRunning());

    // Ending the game stops the worker and leaves nothing behind.
    welcomeChoice = WelcomeDialog::Exit;
    view->disconnectFromGame();
    // Checked at once, without polling: disconnecting must not return before the worker has
    // stopped.
    EXPECT_FALSE(view->state().ComputerRunning());
}

} // namespace

namespace {

TEST(WordColumns, WordsFillColumnsOfFour)
{
    ViewLayout::Input in;
    in.area = QSize(640, 480);
    in.fonts = ViewLayout::fontsFor(in.area, QApplication::font());
    // 22 words are more than the columns hold at four each: twelve fill the first three, and the
    // other ten crowd into the last.
    for (int i = 0; i < 22; ++i)
        in.words[ViewLayout::kOther] << QStringLiteral("WORD");
    for (int i = 0; i < 5; ++i)
        in.words[ViewLayout::kOwn] << QStringLiteral("WORD");
    const ViewLayout layout(in);
    const QPoint first = layout.wordRect(ViewLayout::kOther, 0).topLeft();
    // Offsets are measured from the side's first word. Rows are 30 apart and columns 140: index 8
    // is column 8 / 4 = 2, row 0, hence 280 to the right.
    const struct {
        int index;
        QPoint offset;
    } rows[] = {
        {0, {0, 0}},     {3, {0, 90}},   {4, {140, 0}},   {8, {280, 0}},
        {11, {280, 90}}, {12, {420, 0}}, {21, {420, 90}}, // ten words share the last column's four rows
    };
    for (const auto& r : rows)
        EXPECT_EQ(layout.wordRect(ViewLayout::kOther, r.index).topLeft(), first + r.offset) << r.index;
    // Ten words spread over the 90 units between the first and fourth row leave 90 / 9 = 10
    // between neighbours.
    EXPECT_EQ(layout.wordRect(ViewLayout::kOther, 13).top(), first.y() + 10);
    // The fifth word of a side starts the second column.
    EXPECT_EQ(layout.wordRect(ViewLayout::kOwn, 4).topLeft(),
              layout.wordRect(ViewLayout::kOwn, 0).topLeft() + QPoint(140, 0));
}

} // namespace

namespace {

TEST_F(ViewFixture, PrintingRendersTheViewAtThePageSize)
{
    startGame();
    setTable("QZ");
    // Twice the 640 by 480 design size, so a tile of 20 must come out 40 wide.
    QImage page(1280, 960, QImage::Format_RGB32);
    // Black marks whatever render leaves unpainted, so the checks can tell bare page from painted
    // background.
    page.fill(Qt::black);
    QPainter painter(&page);
    view->render(painter, page.size());
    painter.end();
    const QColor background = BackgroundColour(view->settings().backgroundColour);
    EXPECT_EQ(page.pixelColor(5, 5), background);
    // The first tile lands where the layout of the page puts it: its middle is not background.
    const QRect first = view->layout(page.size()).tiles().value(0);
    // value(0) gives an empty rectangle when there are no tiles, so this stops the test before it
    // samples a meaningless pixel.
    ASSERT_EQ(first.width(), 40);
    const QColor tile = page.pixelColor(first.center());
    EXPECT_NE(tile, background);
    EXPECT_NE(tile, QColor(Qt::black));
}

} // namespace
