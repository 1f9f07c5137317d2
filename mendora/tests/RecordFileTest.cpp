// The player's record files on disk: replaced whole or not at all, read with
// a limit, and a damaged one set aside.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "PlayerRecords.h"
#include "RecordFile.h"

namespace {

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(RecordFile, ReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("deep/er/record.txt"); // folders are made as needed
    QString error;
    ASSERT_TRUE(WriteRecordFile(path, "first\n", error)) << error.toStdString();
    ASSERT_TRUE(WriteRecordFile(path, "second\n", error)) << error.toStdString();
    EXPECT_EQ(Contents(path), "second\n");
    EXPECT_EQ(QDir(dir.filePath("deep/er")).entryList(QDir::Files), QStringList{"record.txt"});
    QByteArray bytes;
    EXPECT_EQ(ReadRecordFile(path, 100, bytes, error), ERecordRead::Read);
    EXPECT_EQ(bytes, "second\n");
    EXPECT_EQ(ReadRecordFile(path, 6, bytes, error), ERecordRead::Failed); // longer than allowed
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadRecordFile(dir.filePath("none.txt"), 100, bytes, error), ERecordRead::Missing);
}

// Whichever step the disk refuses, the old record stays as it was, no
// half-written file is left beside it, and the caller gets a reason.
TEST(RecordFile, AFailedStepLeavesTheOldRecord)
{
    const ERecordStep steps[] = {ERecordStep::CreateFolder, ERecordStep::Open,  ERecordStep::Write,
                                 ERecordStep::Sync,         ERecordStep::Close, ERecordStep::Rename};
    for (ERecordStep failing : steps) {
        QTemporaryDir dir;
        const QString path = dir.filePath("record.txt");
        QString error;
        ASSERT_TRUE(WriteRecordFile(path, "old\n", error));
        const bool ok =
            WriteRecordFile(path, QByteArray(5000, 'n'), error, [failing](ERecordStep s) { return s == failing; });
        const int step = static_cast<int>(failing);
        EXPECT_FALSE(ok) << step;
        EXPECT_FALSE(error.isEmpty()) << step;
        EXPECT_EQ(Contents(path), "old\n") << step;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"record.txt"}) << step;
    }
    // The folder flush comes after the rename: the new record is in place, but
    // the caller still learns that it may not have reached the disk.
    QTemporaryDir dir;
    const QString path = dir.filePath("record.txt");
    QString error;
    EXPECT_FALSE(WriteRecordFile(path, "new\n", error, [](ERecordStep s) { return s == ERecordStep::SyncFolder; }));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(path), "new\n");
}

// A write cut short by a kill leaves its new file behind; the next write
// clears it once it is clearly stale.
TEST(RecordFile, LeftoversOfAnInterruptedWriteGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("record.txt");
    for (const char* name : {"record.txt.new-old111", "record.txt.new-new222", "other.txt.new-old333"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
        f.flush();
        if (QByteArray(name).contains("old"))
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    QString error;
    ASSERT_TRUE(WriteRecordFile(path, "whole\n", error));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name).join(' ').toStdString(),
              "other.txt.new-old333 record.txt record.txt.new-new222");
}

TEST(RecordFile, AFolderThatCannotBeMade)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("data"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(WriteRecordFile(dir.filePath("data/record.txt"), "x\n", error));
    EXPECT_TRUE(error.contains("data")) << error.toStdString();
    EXPECT_EQ(Contents(dir.filePath("data")), "");
}

TEST(PlayerRecords, DamagedFilesAreSetAsideOnce)
{
    QTemporaryDir dir;
    const CPlayerRecords records(dir.path());
    QString error, problem;
    mendora::SPuzzleProgress progress;
    EXPECT_EQ(records.LoadProgress(progress, problem), CPlayerRecords::ELoad::None);
    for (const QByteArray& damage : {QByteArray("mendora-progress 1\nshape heart\npie"), QByteArray(20000, 'x')}) {
        ASSERT_TRUE(WriteRecordFile(records.ProgressPath(), damage, error));
        EXPECT_EQ(records.LoadProgress(progress, problem), CPlayerRecords::ELoad::Damaged);
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_FALSE(QFile::exists(records.ProgressPath()));
        EXPECT_EQ(Contents(records.ProgressPath() + ".damaged"), damage);
        EXPECT_EQ(records.LoadProgress(progress, problem), CPlayerRecords::ELoad::None);
    }
    mendora::CBestTimes times;
    times.Offer({"heart", 9, 1000, 9});
    ASSERT_TRUE(records.SaveBestTimes(times, error));
    mendora::CBestTimes back;
    EXPECT_EQ(records.LoadBestTimes(back, problem), CPlayerRecords::ELoad::Loaded);
    ASSERT_NE(back.Find("heart", 9), nullptr);
    ASSERT_TRUE(WriteRecordFile(records.BestTimesPath(), "mendora-best-times 1\nheart 9\n", error));
    EXPECT_EQ(records.LoadBestTimes(back, problem), CPlayerRecords::ELoad::Damaged);
    EXPECT_FALSE(QFile::exists(records.BestTimesPath()));
}

} // namespace
