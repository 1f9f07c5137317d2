// Writing the high-score table as a record: a write that fails at any step,
// a write killed at any step and a real small disk that is full or read-only
// all leave the old file as it was, and the reason reaches the caller.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

#include "RecordFile.h"
#include "ScoreStore.h"
#include "SettingsFile.h"

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class RecordFileTest : public ::testing::Test {
protected:
    void TearDown() override { RecordFile::SetFaultHook({}); }

    QString Path() const { return dir.filePath(QStringLiteral("Quadrel.conf")); }

    // A stored table with "Old" in first place; returns the file's bytes.
    QByteArray SaveOldTable() const
    {
        quadrel::HighScoreTable table;
        table.Insert(1, "Old", 12345);
        EXPECT_TRUE(ScoreStore(Path()).Save(table, nullptr));
        return Contents(Path());
    }

    QTemporaryDir dir;
};

TEST_F(RecordFileTest, AFailureAtAnyStepLeavesTheOldFileAndSaysWhy)
{
    const struct {
        RecordFile::Step step;
        int error;
        const char* start;
    } cases[] = {
        {RecordFile::Step::Create, EACCES, "Cannot create a file beside"}, // write-protected folder
        {RecordFile::Step::Create, EROFS, "Cannot create a file beside"},
        {RecordFile::Step::Write, ENOSPC, "Cannot write"}, // disk full
        {RecordFile::Step::Write, EDQUOT, "Cannot write"},
        {RecordFile::Step::Sync, EIO, "Cannot flush to the disk"},
        {RecordFile::Step::Close, ENOSPC, "Cannot finish writing"},
        {RecordFile::Step::Rename, EXDEV, "Cannot replace"},
    };
    const QByteArray old = SaveOldTable();
    for (const auto& c : cases) {
        RecordFile::SetFaultHook([&](RecordFile::Step step) { return step == c.step ? c.error : 0; });
        quadrel::HighScoreTable table;
        table.Insert(1, "New", 54321);
        QString error;
        EXPECT_FALSE(ScoreStore(Path()).Save(table, &error)) << c.start;
        EXPECT_EQ(Contents(Path()), old) << c.start;
        EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("Quadrel.conf")})
            << c.start; // no temporary file left
        EXPECT_TRUE(error.startsWith(QLatin1String(c.start))) << error.toStdString();
        EXPECT_TRUE(error.contains(Path())) << error.toStdString();
        EXPECT_TRUE(error.contains(qt_error_string(c.error))) << error.toStdString();
    }
    RecordFile::SetFaultHook({});
    EXPECT_EQ(ScoreStore(Path()).Load().At(1).name, "Old         ");
}

// The rename has happened when the folder cannot be flushed: the caller hears
// of it, and the file holds the new table.
TEST_F(RecordFileTest, AFolderThatCannotBeFlushedIsReported)
{
    SaveOldTable();
    RecordFile::SetFaultHook([](RecordFile::Step step) { return step == RecordFile::Step::SyncFolder ? EIO : 0; });
    QString error;
    EXPECT_FALSE(RecordFile::Write(Path(), "new", &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("Cannot flush the folder of"))) << error.toStdString();
    EXPECT_EQ(Contents(Path()), "new");
}

TEST_F(RecordFileTest, ARewriteKeepsThePermissionsAndCreatesMissingFolders)
{
    SaveOldTable();
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(RecordFile::Write(Path(), "again"));
    EXPECT_EQ(QFile::permissions(Path()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QString deep = dir.filePath(QStringLiteral("a/b/c.conf"));
    ASSERT_TRUE(RecordFile::Write(deep, "deep"));
    EXPECT_EQ(Contents(deep), "deep");
}

// A file that is there but cannot be read is never written over.
TEST_F(RecordFileTest, AnUnreadableFileIsNotWrittenOver)
{
    const QByteArray old = SaveOldTable();
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::WriteOwner));
    QFile probe(Path());
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not bind this user";
    QString error;
    EXPECT_FALSE(ScoreStore(Path()).Save(quadrel::HighScoreTable(), &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("Cannot read"))) << error.toStdString();
    ASSERT_TRUE(QFile::setPermissions(Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(Contents(Path()), old);
}

TEST_F(RecordFileTest, AWriteKilledAtAnyStepLeavesTheOldFileAndTheNextStartTidiesUp)
{
    const QByteArray old = SaveOldTable();
    const struct {
        const char* step;
        int leftovers;
    } cases[] = {{"create", 0}, {"write", 1}, {"sync", 1}, {"close", 1}, {"rename", 1}};
    for (const auto& c : cases) {
        QProcess probe;
        probe.start(QStringLiteral(QUADREL_RECORD_PROBE), {Path(), QStringLiteral("kill-at"), QLatin1String(c.step)});
        ASSERT_TRUE(probe.waitForFinished(20000)) << c.step;
        EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit) << c.step << probe.readAllStandardError().toStdString();
        EXPECT_EQ(Contents(Path()), old) << c.step;
        // The file, the lock the write held, and the temporary file once made.
        EXPECT_EQ(FilesIn(dir.path()).size(), 2 + c.leftovers) << c.step << FilesIn(dir.path()).join(' ').toStdString();
        // The next start reads the old table and removes what the killed write left.
        EXPECT_EQ(ScoreStore(Path()).Load().At(1).name, "Old         ") << c.step;
        EXPECT_EQ(FilesIn(dir.path()), QStringList{QStringLiteral("Quadrel.conf")}) << c.step;
    }
}

// Leftovers are recognised by their exact form; nothing else is touched.
TEST_F(RecordFileTest, OnlyLeftoversOfThisFileAreRemoved)
{
    const QStringList keep = {"Quadrel.conf",          "Quadrel.conf.lock",
                              "Quadrel.conf.tmp-abc",  "Quadrel.conf.tmp-abcdefg",
                              "Other.conf.tmp-AbC123", "Quadrel.conf.tmp-ab.12"};
    const QStringList gone = {"Quadrel.conf.tmp-AbC123", "Quadrel.conf.tmp-zzzzzz"};
    for (const QString& name : keep + gone) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(RecordFile::RemoveLeftovers(Path()), 2);
    QStringList expected = keep;
    expected.sort();
    EXPECT_EQ(FilesIn(dir.path()), expected);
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
    // Two pages: one for the table, one for a filler; the new table finds no room.
    const QString script = QStringLiteral(R"(
        mount -t tmpfs -o size=8k tmpfs "$1" || exit 77
        "$3" "$1/Quadrel.conf" save First 50000 || exit 1
        cp "$1/Quadrel.conf" "$2/first"
        head -c 4096 /dev/zero > "$1/filler" 2>/dev/null
        "$3" "$1/Quadrel.conf" save Second 60000 2> "$2/full-error"; echo $? > "$2/full-status"
        cp "$1/Quadrel.conf" "$2/after-full"; ls -a "$1" > "$2/full-files"
        rm "$1/filler"
        mount -o remount,bind,ro "$1" || exit 1
        "$3" "$1/Quadrel.conf" save Third 70000 2> "$2/ro-error"; echo $? > "$2/ro-status"
        cp "$1/Quadrel.conf" "$2/after-ro"
    )");
    QProcess shell;
    shell.start(unshare, {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                          QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), disk, out,
                          QStringLiteral(QUADREL_RECORD_PROBE)});
    ASSERT_TRUE(shell.waitForFinished(20000));
    if (shell.exitStatus() != QProcess::NormalExit || shell.exitCode() == 77 ||
        (shell.exitCode() == 1 && Contents(out + QStringLiteral("/first")) == "<missing>"))
        GTEST_SKIP() << "no small disk of our own here: " << shell.readAllStandardError().toStdString();
    ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();

    const QByteArray first = Contents(out + QStringLiteral("/first"));
    EXPECT_TRUE(first.contains("First")) << first.toStdString();
    EXPECT_EQ(Contents(out + QStringLiteral("/full-status")).trimmed(), "1");
    EXPECT_TRUE(Contents(out + QStringLiteral("/full-error")).contains(qt_error_string(ENOSPC).toUtf8()))
        << Contents(out + QStringLiteral("/full-error")).toStdString();
    EXPECT_EQ(Contents(out + QStringLiteral("/after-full")), first);
    EXPECT_FALSE(Contents(out + QStringLiteral("/full-files")).contains(".tmp-"));
    EXPECT_EQ(Contents(out + QStringLiteral("/ro-status")).trimmed(), "1");
    EXPECT_TRUE(Contents(out + QStringLiteral("/ro-error")).contains(qt_error_string(EROFS).toUtf8()))
        << Contents(out + QStringLiteral("/ro-error")).toStdString();
    EXPECT_EQ(Contents(out + QStringLiteral("/after-ro")), first);
}

// What the writer puts down, QSettings reads back as it was.
TEST(SettingsFile, TextReadsBackThroughQSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.conf"));
    const SettingsFile::Values values = {
        {"Settings/Name1", QStringLiteral("Ada         ")},
        {"Settings/Name2", QStringLiteral("")},
        {"Settings/Name3", QStringLiteral("a,b;c=d \"q\" \\ #x [y]")},
        {"Settings/Name4", QStringLiteral("line\nbreak\r\ttab\x01"
                                          "1f") +
                               QChar(0) + QStringLiteral("7")},
        {"Settings/Name5", QStringLiteral("@ByteArray(not one)")},
        {"Settings/Name6", QString::fromUtf8("Zoë Ångström 日本 😀")},
        {"Settings/Score1", 10000},
        {"Settings/Score2", -7},
        {"Settings/List", QStringList{"a", "b, c", "@d"}},
        {"Settings/Nothing", QVariant()},
        {"Software/Quadrel/a%2Fb/My Name/Ключ", QStringLiteral("deep")},
        {"General/x", QStringLiteral("section named General")},
        {"Top", QStringLiteral("no group")},
    };
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SettingsFile::Text(values));
    file.close();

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
    EXPECT_EQ(SettingsFile::Read(path).value(QStringLiteral("Settings/Name4")),
              values.value(QStringLiteral("Settings/Name4")));
}

// A save changes its own keys and keeps every other key of the file, also
// those another running copy wrote since this one read the file.
TEST(SettingsFile, UpdateKeepsTheOtherKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("merge.conf"));
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("Settings/Name1"), QStringLiteral("Before"));
        other.setValue(QStringLiteral("Window/Where"), QStringLiteral("left"));
    }
    ASSERT_TRUE(SettingsFile::Update(path, {{"Settings/Name1", QStringLiteral("After")}, {"Settings/Score1", 5}}));
    const SettingsFile::Values read = SettingsFile::Read(path);
    EXPECT_EQ(read.value(QStringLiteral("Settings/Name1")).toString(), "After");
    EXPECT_EQ(read.value(QStringLiteral("Settings/Score1")).toString(), "5");
    EXPECT_EQ(read.value(QStringLiteral("Window/Where")).toString(), "left");
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".lock")));
}

} // namespace
