// Saving settings and statistics as a record: a write that fails at any step,
// a write killed at any step and a real small disk that is full or read-only
// all leave the old file as it was; the player is told what was not saved and
// why; a store that cannot be written is still read.
#include "QtSettingsStore.h"
#include "RecordFile.h"
#include "ScoreBoard.h"
#include "ScriptedInteraction.h"
#include "Settings.h"
#include "SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Fails every `step` with `error` while it lives. A folder that cannot be
// written fails the check before a save as well as the save itself.
class Fault {
public:
    Fault(RecordFile::Step step, int error)
    {
        RecordFile::SetFaultHook([=](RecordFile::Step s) {
            const bool hit = s == step || (step == RecordFile::Step::Create && s == RecordFile::Step::Check);
            return hit ? error : 0;
        });
    }
    ~Fault() { RecordFile::SetFaultHook({}); }
};

class RecordFileTest : public ::testing::Test {
protected:
    QString file() const { return dir.filePath(QStringLiteral("Lexigrab.conf")); }

    // Ada, an Expert with 3 games won and "QUARTZ", as a previous run saved her.
    QByteArray saveAda()
    {
        QtSettingsStore store(file());
        LexigrabSettings s;
        LoadSettings(store, ui, s);
        s.name = QStringLiteral("Ada");
        s.skill = QStringLiteral("Expert");
        SaveSettings(store, ui, s);
        EXPECT_TRUE(WriteOverall(store, s.name, SideRecord{3, 1, 0, QStringLiteral("QUARTZ")}));
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
        return contents(file());
    }

    // Ada has just beaten the computer.
    ScoreBoardGame finishedGame() const
    {
        ScoreBoardGame g;
        g.exists = true;
        g.vsComputer = true;
        g.result = 1;
        g.ownName = QStringLiteral("Ada");
        g.opponentName = QStringLiteral("COMPUTER");
        g.ownLongest = QStringLiteral("STONE");
        return g;
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
};

TEST_F(RecordFileTest, AFailureAtAnyStepLeavesTheOldFileAndTellsThePlayer)
{
    const struct {
        RecordFile::Step step;
        int error;
    } cases[] = {
        {RecordFile::Step::Create, EACCES}, // write-protected folder
        {RecordFile::Step::Create, EROFS},  // read-only disk
        {RecordFile::Step::Write, ENOSPC},  // full disk
        {RecordFile::Step::Sync, EIO},      {RecordFile::Step::Close, EDQUOT}, {RecordFile::Step::Rename, EXDEV},
    };
    const QByteArray old = saveAda();
    for (const auto& c : cases) {
        const std::string label = qt_error_string(c.error).toStdString();
        QtSettingsStore store(file());
        SideRecord own;
        SideRecord computer;
        ui.messages.clear();
        {
            const Fault fault(c.step, c.error);
            TallyScoreBoard(store, ui, finishedGame(), own, computer);
        }
        EXPECT_EQ(contents(file()), old) << label;
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Lexigrab.conf")}) << label;
        ASSERT_EQ(ui.messages.size(), 1) << label << ui.messages.join(u'|').toStdString();
        const QString& told = ui.messages[0];
        EXPECT_TRUE(told.startsWith(QStringLiteral("Error Opening Configuration\n\n"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("could not be saved"))) << told.toStdString();
        EXPECT_TRUE(told.contains(file())) << told.toStdString();
        EXPECT_TRUE(told.contains(qt_error_string(c.error))) << told.toStdString();
        // The game stays counted in memory and goes out with the next save.
        EXPECT_EQ(own.won, 4u) << label;
        ASSERT_TRUE(store.flush()) << label;
        SideRecord stored;
        ReadOverall(store, QStringLiteral("Ada"), stored);
        EXPECT_EQ(stored.won, 4u) << label;
        QFile restore(file());
        ASSERT_TRUE(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restore.write(old);
    }
}

TEST_F(RecordFileTest, FailedOptionsAreToldAndKeptForTheNextSave)
{
    const QByteArray old = saveAda();
    QtSettingsStore store(file());
    LexigrabSettings s;
    LoadSettings(store, ui, s);
    s.turnSpeedMs = 3000;
    {
        const Fault fault(RecordFile::Step::Write, ENOSPC);
        SaveSettings(store, ui, s);
    }
    ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join(u'|').toStdString();
    EXPECT_TRUE(ui.messages[0].startsWith(
        QStringLiteral("Error Creating Configuration\n\nYour options could not be saved.\nCannot write ")))
        << ui.messages[0].toStdString();
    EXPECT_EQ(contents(file()), old);
    // The running game uses them, and the next save that works stores them.
    EXPECT_EQ(store.readNumber(kRootKey, QStringLiteral("Turn Speed")), 3000u);
    ASSERT_TRUE(WriteOverall(store, s.name, s.overall));
    QtSettingsStore reopened(file());
    EXPECT_EQ(reopened.readNumber(kRootKey, QStringLiteral("Turn Speed")), 3000u);
}

// A store that cannot be written still gives the player's skill and
// statistics; nothing is said until something is to be saved.
TEST_F(RecordFileTest, AReadOnlyStoreIsStillRead)
{
    saveAda();
    const Fault readOnly(RecordFile::Step::Create, EROFS);
    QtSettingsStore store(file());
    LexigrabSettings s;
    LoadSettings(store, ui, s);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
    EXPECT_EQ(s.name, QStringLiteral("Ada"));
    EXPECT_EQ(s.skill, QStringLiteral("Expert"));
    EXPECT_EQ(s.overall, (SideRecord{3, 1, 0, QStringLiteral("QUARTZ")}));
    SideRecord own = s.overall;
    SideRecord computer;
    const ScoreBoardFigures f = TallyScoreBoard(store, ui, finishedGame(), own, computer);
    EXPECT_EQ(f.overallYou.won, 4u);
    EXPECT_EQ(f.overallYou.longest, QStringLiteral("QUARTZ"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(qt_error_string(EROFS))) << ui.messages[0].toStdString();
}

// A file that is there but cannot be read is never written over: what it
// holds may be all the player has.
TEST_F(RecordFileTest, AnUnreadableFileIsNotWrittenOver)
{
    const QByteArray old = saveAda();
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::WriteOwner));
    QFile probe(file());
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not bind this user";
    QtSettingsStore store(file());
    EXPECT_FALSE(WriteOverall(store, QStringLiteral("Bob"), SideRecord{1, 0, 0, {}}));
    EXPECT_TRUE(store.lastError().startsWith(QStringLiteral("Cannot read"))) << store.lastError().toStdString();
    ASSERT_TRUE(QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(contents(file()), old);
}

TEST_F(RecordFileTest, AWriteKilledAtAnyStepLeavesTheOldFileAndTheNextStartTidiesUp)
{
    const QByteArray old = saveAda();
    const struct {
        const char* step;
        int temporaryFiles;
    } cases[] = {{"create", 0}, {"write", 1}, {"sync", 1}, {"close", 1}, {"rename", 1}};
    for (const auto& c : cases) {
        QProcess probe;
        probe.start(QStringLiteral(LEXIGRAB_RECORD_PROBE), {file(), QStringLiteral("kill-at"), QLatin1String(c.step)});
        ASSERT_TRUE(probe.waitForFinished(20000)) << c.step;
        EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit) << c.step << probe.readAllStandardError().toStdString();
        EXPECT_EQ(contents(file()), old) << c.step;
        // The file, the lock the write held, and the temporary file once made.
        EXPECT_EQ(filesIn(dir.path()).size(), 2 + c.temporaryFiles)
            << c.step << filesIn(dir.path()).join(u' ').toStdString();
        // The next start reads the old statistics and removes what the write left.
        QtSettingsStore store(file());
        SideRecord stored;
        ReadOverall(store, QStringLiteral("Ada"), stored);
        EXPECT_EQ(stored.won, 3u) << c.step;
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Lexigrab.conf")}) << c.step;
    }
}

// Leftovers are recognised by their exact form; nothing else is touched, not
// even a file that looks like what an earlier version of the program left,
// since it cannot be told from one the player keeps there.
TEST_F(RecordFileTest, OnlyLeftoversOfThisFileAreRemoved)
{
    const QStringList keep = {"Lexigrab.conf",         "Lexigrab.conf.tmp-abc", "Lexigrab.conf.tmp-abcdefg",
                              "Other.conf.tmp-AbC123", "Lexigrab.conf.backup",  "Lexigrab.conf.tmp-ab.12"};
    const QStringList gone = {"Lexigrab.conf.tmp-AbC123", "Lexigrab.conf.tmp-zzzzzz"};
    for (const QString& name : keep + gone) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QtSettingsStore store(file());
    QStringList expected = keep;
    expected.sort();
    EXPECT_EQ(filesIn(dir.path()), expected);
}

// A real small disk in a mount namespace of the test's own, where the system
// allows one: full, then read-only. Without one, the injected failures above
// stand for it.
TEST_F(RecordFileTest, ARealSmallDiskThatIsFullOrReadOnly)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare";
    const QString disk = dir.filePath(QStringLiteral("disk"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(disk);
    QDir().mkpath(out);
    // Two pages: one for the settings, one for a filler; the new file finds no room.
    const QString script = QStringLiteral(R"(
      mount -t tmpfs -o size=8k tmpfs "$1" || exit 77
      "$3" "$1/Lexigrab.conf" save Ada 3 || exit 1
      cp "$1/Lexigrab.conf" "$2/first"
      head -c 4096 /dev/zero > "$1/filler" 2>/dev/null
      "$3" "$1/Lexigrab.conf" save Ada 4 2> "$2/full-error"; echo $? > "$2/full-status"
      cp "$1/Lexigrab.conf" "$2/after-full"; ls -a "$1" > "$2/full-files"
      rm "$1/filler"
      mount -o remount,bind,ro "$1" || exit 1
      "$3" "$1/Lexigrab.conf" save Ada 5 2> "$2/ro-error"; echo $? > "$2/ro-status"
      cp "$1/Lexigrab.conf" "$2/after-ro"
  )");
    QProcess shell;
    shell.start(unshare, {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                          QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), disk, out,
                          QStringLiteral(LEXIGRAB_RECORD_PROBE)});
    ASSERT_TRUE(shell.waitForFinished(20000));
    if (shell.exitStatus() != QProcess::NormalExit || shell.exitCode() == 77 ||
        (shell.exitCode() == 1 && contents(out + QStringLiteral("/first")) == "<missing>"))
        GTEST_SKIP() << "no small disk of our own here: " << shell.readAllStandardError().toStdString();
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    const QByteArray first = contents(out + QStringLiteral("/first"));
    EXPECT_TRUE(first.contains("OOwnGW=3")) << first.toStdString();
    EXPECT_EQ(contents(out + QStringLiteral("/full-status")).trimmed(), "1");
    EXPECT_TRUE(contents(out + QStringLiteral("/full-error")).contains(qt_error_string(ENOSPC).toUtf8()))
        << contents(out + QStringLiteral("/full-error")).toStdString();
    EXPECT_EQ(contents(out + QStringLiteral("/after-full")), first);
    EXPECT_FALSE(contents(out + QStringLiteral("/full-files")).contains(".tmp-"));
    EXPECT_EQ(contents(out + QStringLiteral("/ro-status")).trimmed(), "1");
    EXPECT_TRUE(contents(out + QStringLiteral("/ro-error")).contains(qt_error_string(EROFS).toUtf8()))
        << contents(out + QStringLiteral("/ro-error")).toStdString();
    EXPECT_EQ(contents(out + QStringLiteral("/after-ro")), first);
}

// What the writer puts down, QSettings reads back as it was: player names and
// words of any kind, in keys of any kind.
TEST(SettingsFile, TextReadsBackThroughQSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.conf"));
    const QString odd = QStringLiteral("a,b;c=d \"q\" \\ #x [y] ") + QChar(0) +
                        QStringLiteral("7\x01"
                                       "f\n\t");
    const SettingsFile::Values values = {
        {"Software/Lexigrab/Name", QStringLiteral("  Ada  ")},
        {"Software/Lexigrab/F3", QStringLiteral("")},
        {"Software/Lexigrab/F4", odd},
        {"Software/Lexigrab/F5", QStringLiteral("@Invalid()")},
        {"Software/Lexigrab/Show Total", 0},
        {"Software/Lexigrab/Turn Speed", -1},
        {"Software/Lexigrab/" + QtSettingsStore::groupFor(QString::fromUtf8("Zoë\\a/b%c\\日本 😀")) + "/OOwnLW",
         QString::fromUtf8("ÆØÅ")},
        {"Software/Lexigrab/%00/x", QStringLiteral("empty part")},
        {"Software/Lexigrab/List", QStringList{"a", "b, c", "@d"}},
        {"Software/Lexigrab/Nothing", QVariant()},
        {"General/x", QStringLiteral("section named General")},
        {"Top", QStringLiteral("no group")},
    };
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SettingsFile::text(values));
    f.close();

    QSettings settings(path, QSettings::IniFormat);
    QStringList expectedKeys = values.keys();
    QStringList keys = settings.allKeys();
    expectedKeys.sort();
    keys.sort();
    EXPECT_EQ(keys, expectedKeys);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant read = settings.value(it.key());
        if (it.value().typeId() == QMetaType::QStringList)
            EXPECT_EQ(read.toStringList(), it.value().toStringList()) << it.key().toStdString();
        else if (!it.value().isValid())
            EXPECT_FALSE(read.isValid()) << it.key().toStdString();
        else
            EXPECT_EQ(read.toString(), it.value().toString()) << it.key().toStdString();
    }
}

} // namespace
