/*
 * Builds dialogs directly, finds their controls by object name, sets or clicks them, and reads the
 * outcome from the dialog's result, its accessors or the scripted interaction. The options tests
 * share a fixture whose settings travel from dialog to dialog: the constructor fills the controls,
 * accept() closes the dialog, chosen() hands the edited settings back and SaveSettings() writes
 * them to a store in a temporary directory. The other tests need no store and pass figures or
 * callbacks straight in. Because the controls are looked up by string, a renamed object shows up
 * when the tests run, not when they compile.
 */
#include "OptionsDialog.h"
#include "QtSettingsStore.h"
#include "ScoreBoardDialog.h"
#include "ScriptedInteraction.h"
#include "SmallDialogs.h"
#include "WelcomeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    // The store's file does not exist yet, so the settings start as whatever LoadSettings() gives
    // for an empty store. Google Test builds a new fixture for each test, so nothing saved in one
    // reaches the next.
    void SetUp() override { LoadSettings(store, ui, settings); }

    template <typename T>
    T* child(QWidget& w, const char* name)
    {
        // The lookup goes by type and name together, so a control that changed its class counts as
        // missing too. ASSERT_NE cannot be used in a function that returns a value, hence
        // EXPECT_NE with the name in the message.
        T* found = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Must stay above the store, which takes its path from it. Members are destroyed in reverse
    // order, so the store is gone before the directory is removed.
    QTemporaryDir dir;
    QtSettingsStore store{dir.filePath(QStringLiteral("s.conf"))};
    ScriptedInteraction ui;
    LexigrabSettings settings;
};

TEST_F(OptionsDialogTest, ANewNameJoinsTheNameListAndAStoredNameRecallsItsSkill)
{
    {
        OptionsDialog dialog(settings, {}, store, ui);
        child<QComboBox>(dialog, "name")->setCurrentText(QStringLiteral("Grace"));
        child<QComboBox>(dialog, "skill")->setCurrentText(QStringLiteral("Expert"));
        dialog.accept();
        // A dialog that has not been accepted has the result Rejected, so this stops the test if
        // accept() turned the input down instead of closing.
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        settings = dialog.chosen();
    }
    SaveSettings(store, ui, settings);
    EXPECT_EQ(settings.ownNames, QStringList{QStringLiteral("Grace")});
    // The list is stored under numbered keys, the first name at OwnName0. A missing key becomes an
    // empty string here and fails the comparison.
    EXPECT_EQ(store.readString(kRootKey, QStringLiteral("OwnName0"), 50).value_or(QString()), QStringLiteral("Grace"));

    // Switch to a second name, then pick the first from the list again.
    {
        OptionsDialog dialog(settings, {}, store, ui);
        child<QComboBox>(dialog, "name")->setCurrentText(QStringLiteral("Alan"));
        child<QComboBox>(dialog, "skill")->setCurrentText(QStringLiteral("Novice"));
        dialog.accept();
        settings = dialog.chosen();
    }
    SaveSettings(store, ui, settings);
    // A new name goes to the end of the list, so Grace keeps index 0, which the last step below
    // picks.
    EXPECT_EQ(settings.ownNames, (QStringList{QStringLiteral("Grace"), QStringLiteral("Alan")}));

    OptionsDialog dialog(settings, {}, store, ui);
    auto* name = child<QComboBox>(dialog, "name");
    auto* skill = child<QComboBox>(dialog, "skill");
    // The reopened dialog starts from the saved settings, where Alan's Novice was chosen last.
    EXPECT_EQ(skill->currentText(), QStringLiteral("Novice"));
    name->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it by hand.
    emit name->activated(0);
    EXPECT_EQ(skill->currentText(), QStringLiteral("Novice")); // not before 200 ms
    // The recall waits on a timer, so events must be processed until it fires. The limit of 2000
    // ms is ten times the delay, to leave room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(skill->currentText(), QStringLiteral("Expert"), 2000);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(OptionsDialogTest, AnEmptyNameIsRefusedAndTheDialogStays)
{
    OptionsDialog dialog(settings, {}, store, ui);
    // Shown so that isVisible() below can tell a dialog that stayed open from one that closed.
    dialog.show();
    child<QComboBox>(dialog, "name")->setCurrentText(QString());
    // QDialog turns Return into a click on its default button, so the refusal is reached the way a
    // player reaches it.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("You must Enter a Name!")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The first half checks the way from settings to controls, the second the way back. Turn speed,
// turn method, letter order and computer level return with other values than they came in with, so
// a control that is not read back cannot pass unnoticed.
TEST_F(OptionsDialogTest, EveryControlIsFilledAndTakenBack)
{
    // The setting counts milliseconds and the control seconds: 7000 must show as 7, and the 5
    // entered below must come back as 5000.
    settings.turnSpeedMs = 7000;
    settings.turnMethod = 2;
    settings.lettersTidy = 1;
    settings.penaltyTimeSeconds = 9;
    settings.cpuLevel = QStringLiteral("Novice");
    settings.backgroundColour = 0;
    OptionsDialog dialog(settings, {}, store, ui);
    EXPECT_EQ(child<QSpinBox>(dialog, "turnSeconds")->value(), 7);
    EXPECT_TRUE(child<QRadioButton>(dialog, "turnMethod2")->isChecked());
    // The middle turn method cannot be picked even when no game is running.
    EXPECT_FALSE(child<QRadioButton>(dialog, "turnMethod1")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(dialog, "letters1")->isChecked());
    // The list entries have two digits, so 9 has to be padded to "09" to find its entry.
    EXPECT_EQ(child<QComboBox>(dialog, "penaltySeconds")->currentText(), QStringLiteral("09"));
    EXPECT_EQ(child<QComboBox>(dialog, "cpuLevel")->currentText(), QStringLiteral("Novice"));
    EXPECT_TRUE(child<QRadioButton>(dialog, "background0")->isChecked());
    // The F3 text is shown for information and cannot be edited.
    EXPECT_EQ(child<QLineEdit>(dialog, "f3")->text(), QStringLiteral("Sends Message to Own Team"));
    EXPECT_FALSE(child<QLineEdit>(dialog, "f3")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(dialog, "f4")->text(), QStringLiteral("Speed the Game Up Please!"));
    EXPECT_EQ(child<QLineEdit>(dialog, "f4")->maxLength(), 40);

    child<QSpinBox>(dialog, "turnSeconds")->setValue(5);
    child<QRadioButton>(dialog, "turnMethod0")->setChecked(true);
    child<QRadioButton>(dialog, "letters2")->setChecked(true);
    child<QComboBox>(dialog, "letterSize")->setCurrentText(QStringLiteral("28"));
    child<QComboBox>(dialog, "cpuLevel")->setCurrentText(QStringLiteral("Master"));
    child<QCheckBox>(dialog, "showClock")->setChecked(false);
    child<QRadioButton>(dialog, "wordColour2")->setChecked(true);
    dialog.accept();
    const LexigrabSettings& r = dialog.chosen();
    EXPECT_EQ(r.turnSpeedMs, 5000);
    EXPECT_EQ(r.turnMethod, 0);
    EXPECT_EQ(r.lettersTidy, 2);
    EXPECT_EQ(r.letterSizeValue(), 28);
    // The level is picked by its text but also comes back as a number, which is 0 for Master.
    EXPECT_EQ(r.cpuLevelNumber, 0);
    EXPECT_FALSE(r.showClock);
    EXPECT_EQ(r.wordColour, 2);
    EXPECT_TRUE(r.ownNames.isEmpty()); // the default name is never listed
}

TEST_F(OptionsDialogTest, GamesAndClientsLockTheirControls)
{
    // The first flag alone locks name and skill but leaves the turn speed open. With the second
    // flag set as well, the turn and penalty controls are locked, while the computer level stays
    // open.
    OptionsDialog running(settings, {true, false}, store, ui);
    EXPECT_FALSE(child<QComboBox>(running, "name")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(running, "skill")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>(running, "turnSeconds")->isEnabled());

    OptionsDialog client(settings, {true, true}, store, ui);
    // turnMethod1 is left out because it is disabled without a game too and would prove nothing
    // here.
    for (const char* name : {"turnMethod0", "turnMethod2"})
        EXPECT_FALSE(child<QRadioButton>(client, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QSpinBox>(client, "turnSeconds")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(client, "penaltyTime")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(client, "penaltyWord")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(client, "penaltySeconds")->isEnabled());
    EXPECT_TRUE(child<QComboBox>(client, "cpuLevel")->isEnabled());
}

TEST(ScoreBoardDialogTest, ShowsTheFiguresInTheirColumns)
{
    ScoreBoardFigures f;
    f.hasGame = true;
    f.youName = QStringLiteral("Ada");
    f.themName = QStringLiteral("COMPUTER");
    f.winnerYou = QStringLiteral("WON");
    f.winnerThem = QStringLiteral("LOST");
    f.wordsYou = 6;
    f.wordsThem = 2;
    f.againstLabel = QStringLiteral("COMPUTER:");
    // The braces run: won, lost, a third count not checked here, longest word. So 3 must appear in
    // againstYouWon.
    f.against.own = {3, 1, 0, QStringLiteral("PLANETS")};
    // Won and lost differ, 1 and 3, so swapped columns would show in overallThemLost.
    f.overallThem = {1, 3, 0, QStringLiteral("TONE")};
    ScoreBoardDialog dialog(f);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Score Board"));
    EXPECT_EQ(dialog.field("winnerYou"), QStringLiteral("WON"));
    EXPECT_EQ(dialog.field("wordsThem"), QStringLiteral("2"));
    EXPECT_EQ(dialog.field("againstLabel"), QStringLiteral("COMPUTER:"));
    EXPECT_EQ(dialog.field("againstYouWon"), QStringLiteral("3"));
    EXPECT_EQ(dialog.field("againstYouLongest"), QStringLiteral("PLANETS"));
    EXPECT_EQ(dialog.field("overallThemLost"), QStringLiteral("3"));

    // Without a game, figures that do not apply must be blank rather than "0". The player's own
    // overall record is still shown, though the opponent's overall column is blank.
    ScoreBoardFigures none;
    none.overallYou = {2, 0, 0, QStringLiteral("ZEBRA")};
    ScoreBoardDialog empty(none);
    EXPECT_EQ(empty.field("overallYouWon"), QStringLiteral("2"));
    EXPECT_EQ(empty.field("overallYouLongest"), QStringLiteral("ZEBRA"));
    for (const char* name : {"wordsYou", "againstYouWon", "overallThemWon", "winnerYou"})
        EXPECT_TRUE(empty.field(QLatin1String(name)).isEmpty()) << name;
}

TEST(WelcomeDialogTest, ButtonsRunTheirCommandsOrCloseWithAChoice)
{
    int options = 0;
    int about = 0;
    int help = 0;
    bool mayJoin = false;
    // The callbacks are, in order, options, about, help and multiplayer. The last returns whether
    // the dialog may close, and it reads mayJoin at the moment of the click.
    WelcomeDialog dialog({[&] { ++options; }, [&] { ++about; }, [&] { ++help; }, [&] { return mayJoin; }});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lexigrab Version 3.22"));
    dialog.show();
    auto click = [&](const char* name) {
        auto* button = dialog.findChild<QPushButton*>(QLatin1String(name));
        // ASSERT_NE leaves just this lambda, not the test, but it does keep the null button from
        // being clicked.
        ASSERT_NE(button, nullptr) << name;
        button->click();
    };
    click("options");
    click("about");
    click("help");
    click("multiplayer");
    EXPECT_EQ(options + about + help, 3);
    // Still open after four clicks: three commands that do not close it, and a multiplayer click
    // that was answered with false.
    EXPECT_TRUE(dialog.isVisible());
    mayJoin = true;
    click("multiplayer");
    EXPECT_EQ(dialog.result(), WelcomeDialog::Multiplayer);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AboutDialogTest, LinksOpenTheWebPageAndAMail)
{
    ScriptedInteraction ui;
    AboutDialog about(ui);
    about.findChild<QPushButton*>(QStringLiteral("webLink"))->click();
    about.findChild<QPushButton*>(QStringLiteral("mailLink"))->click();
    // An assertion, because the next lines index both entries. They compare just the schemes, so
    // the addresses themselves may change.
    ASSERT_EQ(ui.opened.size(), 2);
    EXPECT_EQ(ui.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(ui.opened[1].scheme(), QStringLiteral("mailto"));
}

TEST(ConnectingDialogTest, CancelMarksTheAttemptCancelled)
{
    ConnectingDialog dialog;
    EXPECT_EQ(dialog.line(), QStringLiteral("Connecting To Server..."));
    dialog.setLine(QStringLiteral("Connecting To Ada..."));
    EXPECT_EQ(dialog.line(), QStringLiteral("Connecting To Ada..."));
    EXPECT_FALSE(dialog.cancelled());
    // Escape also ends in reject() in a QDialog, so the flag has to be set there and not merely in
    // a button's handler.
    dialog.reject();
    EXPECT_TRUE(dialog.cancelled());
}

} // namespace
