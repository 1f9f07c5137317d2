/*
 * Keeps the two player records as text files in one folder. Both loads run through the Load
 * template, which turns reading and parsing into one of three results; both saves format the
 * record and hand the text to WriteRecordFile together with the fault hook. Nothing is cached, so
 * each load or save goes to the disk.
 */
#include "PlayerRecords.h"

#include <QFile>
#include <QStandardPaths>

namespace {

constexpr qint64 kMaxRecordBytes = 16384;

// Reads and parses one record; a file that cannot be used is set aside.
template <class T, class Parse>
CPlayerRecords::ELoad Load(const QString& path, T& out, QString& problem, Parse parse)
{
    QByteArray bytes;
    QString error;
    // A missing file is normal on a first run, so it returns at once with out and problem
    // untouched. A failed read and a failed parse both break out to the set-aside step below.
    switch (ReadRecordFile(path, kMaxRecordBytes, bytes, error)) {
    case ERecordRead::Missing: return CPlayerRecords::ELoad::None;
    case ERecordRead::Failed: problem = error; break;
    case ERecordRead::Read: {
        std::string why;
        // The parser works directly on out, so callers should use out only after Loaded.
        if (parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), out, why))
            return CPlayerRecords::ELoad::Loaded;
        problem = QString::fromStdString(why);
        break;
    }
    }
    SetRecordAside(path);
    return CPlayerRecords::ELoad::Damaged;
}

} // namespace

CPlayerRecords::CPlayerRecords(QString folder) : m_folder(std::move(folder))
{
    // The default path is built from the organization and application names, so those must be set
    // before this runs.
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString CPlayerRecords::ProgressPath() const
{
    return m_folder + QStringLiteral("/puzzle.txt");
}

QString CPlayerRecords::BestTimesPath() const
{
    return m_folder + QStringLiteral("/best-times.txt");
}

CPlayerRecords::ELoad CPlayerRecords::LoadProgress(mendora::SPuzzleProgress& progress, QString& problem) const
{
    return Load(ProgressPath(), progress, problem, mendora::ParseProgress);
}

bool CPlayerRecords::SaveProgress(const mendora::SPuzzleProgress& progress, QString& error) const
{
    return WriteRecordFile(ProgressPath(), QByteArray::fromStdString(mendora::FormatProgress(progress)), error,
                           m_fault);
}

bool CPlayerRecords::ForgetProgress() const
{
    return !QFile::exists(ProgressPath()) || QFile::remove(ProgressPath());
}

CPlayerRecords::ELoad CPlayerRecords::LoadBestTimes(mendora::CBestTimes& times, QString& problem) const
{
    return Load(BestTimesPath(), times, problem, mendora::ParseBestTimes);
}

bool CPlayerRecords::SaveBestTimes(const mendora::CBestTimes& times, QString& error) const
{
    return WriteRecordFile(BestTimesPath(), QByteArray::fromStdString(mendora::FormatBestTimes(times)), error, m_fault);
}
