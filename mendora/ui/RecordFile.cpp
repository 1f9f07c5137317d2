#include "RecordFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Runs a step unless the fault hook refuses it; a refused step reports EIO.
bool Step(const RecordFault& fault, ERecordStep step, const std::function<bool()>& act)
{
    if (fault && fault(step)) {
        errno = EIO;
        return false;
    }
    return act();
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A write cut short (the program killed, the machine off) leaves its new file
// beside the record. Files older than a minute are such leftovers; a younger
// one may belong to another copy of the program writing right now.
void RemoveLeftovers(const QString& path)
{
    const QFileInfo record(path);
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList candidates =
        QDir(record.absolutePath()).entryInfoList({record.fileName() + QStringLiteral(".new-*")}, QDir::Files);
    for (const QFileInfo& leftover : candidates)
        if (leftover.lastModified().toUTC() < before)
            QFile::remove(leftover.absoluteFilePath());
}

} // namespace

bool WriteRecordFile(const QString& path, const QByteArray& bytes, QString& error, const RecordFault& fault)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!Step(fault, ERecordStep::CreateFolder, [&] { return QDir().mkpath(folder); })) {
        error = QObject::tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QByteArray temp = QFile::encodeName(path) + ".new-XXXXXX";
    int fd = -1;
    if (!Step(fault, ERecordStep::Open, [&] {
            fd = ::mkstemp(temp.data());
            return fd >= 0;
        })) {
        error = Reason(errno);
        return false;
    }
    const auto failWith = [&](int code) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        error = Reason(code);
        return false;
    };
    if (!Step(fault, ERecordStep::Write, [&] { return WriteAll(fd, bytes); }))
        return failWith(errno);
    if (!Step(fault, ERecordStep::Sync, [&] { return ::fsync(fd) == 0; }))
        return failWith(errno);
    const int closing = fd;
    fd = -1;
    if (!Step(fault, ERecordStep::Close, [&] { return ::close(closing) == 0; })) {
        if (fault)
            ::close(closing); // the refused close was not carried out
        return failWith(errno);
    }
    if (!Step(fault, ERecordStep::Rename, [&] { return ::rename(temp.constData(), QFile::encodeName(path)) == 0; }))
        return failWith(errno);
    // The rename is only lasting once the folder is on the disk too. A folder
    // that cannot be flushed (EINVAL on some file systems) is taken as flushed.
    const bool synced = Step(fault, ERecordStep::SyncFolder, [&] {
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return false;
        const bool ok = ::fsync(dir) == 0 || errno == EINVAL;
        const int saved = errno;
        ::close(dir);
        errno = saved;
        return ok;
    });
    if (!synced) {
        error = Reason(errno);
        return false;
    }
    RemoveLeftovers(path);
    return true;
}

ERecordRead ReadRecordFile(const QString& path, qint64 maxBytes, QByteArray& bytes, QString& error)
{
    QFile file(path);
    if (!file.exists())
        return ERecordRead::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return ERecordRead::Failed;
    }
    bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return ERecordRead::Failed;
    }
    if (bytes.size() > maxBytes) {
        error = QObject::tr("the file is too long");
        return ERecordRead::Failed;
    }
    return ERecordRead::Read;
}

bool SetRecordAside(const QString& path)
{
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    return QFile::rename(path, aside);
}
