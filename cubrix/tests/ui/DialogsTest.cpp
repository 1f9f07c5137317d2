// Dialogs and sound, driven as a player would, on the offscreen platform.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "HighScoreDialog.h"
#include "LevelDialog.h"
#include "NameDialog.h"
#include "QuestionDialog.h"
#include "SoundBoard.h"

using namespace cubrix_ui;
using cubrix::SoundCue;

namespace {

// Drives the dialogs and the sound board directly, with no main window or game flow behind them.
// The dialog tests send key presses, clicks or plain calls, then read back the text, result and
// value. The sound tests give the board a folder and a callback that collects its messages, load
// it, and then compare what was played with what is active. One uses an empty folder, the other
// the staged one built here, where a non-empty STUDIO_STAGE wins over the compiled-in path.
QString stagedSounds()
{
    const QByteArray env = qgetenv("STUDIO_STAGE");
    return QString::fromLocal8Bit(env.isEmpty() ? QByteArray(CUBRIX_TEST_STAGE) : env) + "/share/cubrix/Sounds";
}

} // namespace

TEST(LevelDialog, SpinStaysWithinOneAndTheHighestLevelAndMarksUse)
{
    LevelDialog d(3);
    EXPECT_EQ(d.field()->text(), "1");
    EXPECT_FALSE(d.spinUsed());
    // Each step starts from the value the last one left: 1 - 1 is held at 1, two steps up reach 3,
    // a third is held at the highest level, and 3 - 5 gives 1, not -2.
    struct Step {
        int delta;
        const char* expect;
    } steps[] = {{-1, "1"}, {1, "2"}, {1, "3"}, {1, "3"}, {-5, "1"}};
    for (const Step& s : steps) {
        d.spin(s.delta);
        EXPECT_EQ(d.field()->text(), s.expect);
    }
    EXPECT_TRUE(d.spinUsed());
    // The arrow key in the field works the spin too.
    QTest::keyClick(d.field(), Qt::Key_Up);
    EXPECT_EQ(d.field()->text(), "2");
}

TEST(LevelDialog, TypedNumbersOutsideZeroToThousandKeepTheDialogOpen)
{
    LevelDialog d(5);
    d.show();
    // Answer the framework's message box as soon as it shows.
    QTimer::singleShot(0, [] {
        // Queued before accept() is called, because the modal box keeps that call from returning
        // until it is answered.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    d.field()->setText("1001");
    d.accept();
    // 0 is also QDialog::Rejected, so only the visibility check below tells a refused number from
    // a closed dialog.
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.isVisible());
    // Typing reaches lower than the spin, which stops at 1.
    d.field()->setText("0");
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.value(), 0);
    EXPECT_FALSE(d.spinUsed()); // typing alone does not count as using the spin
}

TEST(QuestionDialogs, ButtonsAndDefaults)
{
    // Without a parent widget nothing else would delete the dialog, so the test owns it.
    std::unique_ptr<QuestionDialog> restart(QuestionDialog::restartPuzzle(nullptr));
    EXPECT_EQ(restart->windowTitle(), "Cubrix's Question???");
    EXPECT_EQ(restart->yesButton()->text(), "Restart Puzzle?");
    EXPECT_EQ(restart->noButton()->text(), "No!");
    EXPECT_TRUE(restart->yesButton()->isDefault());
    std::unique_ptr<QuestionDialog> reset(QuestionDialog::resetScores(nullptr));
    EXPECT_EQ(reset->yesButton()->text(), "Yes");
    EXPECT_EQ(reset->noButton()->text(), "NO!!!");
    reset->show();
    QTest::mouseClick(reset->noButton(), Qt::LeftButton);
    EXPECT_EQ(reset->result(), QDialog::Rejected);
}

TEST(NameDialog, KeepsAtMostThirtyCharacters)
{
    NameDialog d;
    d.show();
    QTest::keyClicks(d.field(), QString(40, 'z'));
    EXPECT_EQ(d.name().size(), 30);
}

TEST(HighScoreDialog, ShowsRankOneAtTheTop)
{
    cubrix::HighScoreTable table;
    table.insert(0, "Ada", 12345);
    HighScoreDialog d(table);
    EXPECT_EQ(d.windowTitle(), "Cubrix's Highest's Scores");
    EXPECT_EQ(d.nameField(0)->text(), "Ada");
    EXPECT_EQ(d.scoreField(0)->text(), "12345");
    // The rows below the inserted entry show what a fresh table already holds.
    EXPECT_EQ(d.nameField(1)->text(), "Vemokrat!");
    EXPECT_EQ(d.scoreField(9)->text(), "3000");
}

TEST(SoundBoard, MissingFilesAreReportedOnceEachAndStaySilent)
{
    QTemporaryDir empty;
    QStringList reports;
    SoundBoard board(empty.path(), [&](const QString& m) { reports << m; });
    board.load();
    board.load(); // loading happens once
    // Nine cues and the shake sound.
    EXPECT_EQ(reports.size(), 10);
    EXPECT_TRUE(reports.contains("Media not found."));
    board.play(SoundCue::MenuMusic);
    EXPECT_FALSE(board.isActive(SoundCue::MenuMusic));
    EXPECT_FALSE(board.isAvailable(SoundCue::Place));
}

TEST(SoundBoard, SwitchesGateTheCuesWithoutAnAudioDevice)
{
    // The test machine has no sound card: playing must neither hang nor crash.
    QStringList reports;
    SoundBoard board(stagedSounds(), [&](const QString& m) { reports << m; });
    board.load();
    // Stops here if a file is missing, since such a cue never becomes active and the checks below
    // would mislead.
    ASSERT_TRUE(reports.isEmpty()) << reports.join(", ").toStdString();
    board.play(SoundCue::MenuMusic);
    EXPECT_TRUE(board.isActive(SoundCue::MenuMusic));
    // The switch both stops the music that is playing and refuses the next music cue.
    board.setMusicOn(false);
    EXPECT_FALSE(board.isActive(SoundCue::MenuMusic));
    board.play(SoundCue::GameMusic);
    EXPECT_FALSE(board.isActive(SoundCue::GameMusic));
    board.setMusicOn(true);
    board.setSoundOn(false);
    board.play(SoundCue::Explode);
    EXPECT_FALSE(board.isActive(SoundCue::Explode));
    // Music has its own switch, so it plays while sound is off.
    board.play(SoundCue::GameMusic);
    EXPECT_TRUE(board.isActive(SoundCue::GameMusic));
    // Runs the event loop with a cue active, giving playback time to fail before it is stopped.
    QTest::qWait(50);
    board.stopAll();
    EXPECT_FALSE(board.isActive(SoundCue::GameMusic));
}
