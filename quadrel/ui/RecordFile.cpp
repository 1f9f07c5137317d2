#include "RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RecordFile {

namespace {

const QString kTemporaryMark = QStringLiteral(".tmp-");
constexpr int kRandomLength = 6;
constexpr qsizetype kChunk = 64 * 1024;

FaultHook& Hook()
{
    static FaultHook hook;
    return hook;
}

// The errno value a test wants this step to fail with, or 0.
int Injected(Step step)
{
    const FaultHook& hook = Hook();
    return hook ? hook(step) : 0;
}

QString RandomSuffix()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < kRandomLength; ++i)
        suffix += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof(alphabet) - 1))]);
    return suffix;
}

// Sets *error to "<what> <path>: <reason>." and returns false.
bool Fail(QString* error, const QString& what, const QString& path, int code)
{
    if (error)
        *error = QStringLiteral("%1 %2: %3.").arg(what, QDir::toNativeSeparators(path), qt_error_string(code));
    return false;
}

// Runs a system call for a step: the injected failure if there is one, else
// the call itself. Returns the call's result; errno is set on failure.
template <typename Call>
auto Run(Step step, Call call) -> decltype(call())
{
    if (const int code = Injected(step)) {
        errno = code;
        return -1;
    }
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const auto length = static_cast<std::size_t>(std::min(kChunk, bytes.size() - done));
        const ssize_t written = Run(Step::Write, [&] { return ::write(fd, bytes.constData() + done, length); });
        if (written < 0)
            return false;
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

bool Write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder))
        return Fail(error, QStringLiteral("Cannot make the folder for"), path, errno ? errno : EACCES);

    // A new file gets the permissions the old one had, or the usual ones.
    struct stat old {};
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const bool hadOld = ::stat(target.constData(), &old) == 0;

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = QFile::encodeName(info.absoluteFilePath() + kTemporaryMark + RandomSuffix());
        fd = Run(Step::Create,
                 [&] { return ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(error, QStringLiteral("Cannot create a file beside"), path, errno);
    if (hadOld)
        (void)::fchmod(fd, old.st_mode & 07777);

    // Everything from here on leaves no temporary file behind on failure.
    auto giveUp = [&](const QString& what, int code, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        return Fail(error, what, path, code);
    };
    if (!WriteAll(fd, bytes))
        return giveUp(QStringLiteral("Cannot write"), errno, true);
    if (Run(Step::Sync, [&] { return ::fsync(fd); }) < 0)
        return giveUp(QStringLiteral("Cannot flush to the disk"), errno, true);
    // A failed close may be a failed write that was only reported now; the
    // descriptor is gone either way and is never closed twice.
    if (const int code = Injected(Step::Close)) {
        ::close(fd);
        return giveUp(QStringLiteral("Cannot finish writing"), code, false);
    }
    if (::close(fd) < 0)
        return giveUp(QStringLiteral("Cannot finish writing"), errno, false);
    if (Run(Step::Rename, [&] { return ::rename(temporary.constData(), target.constData()); }) < 0)
        return giveUp(QStringLiteral("Cannot replace"), errno, false);

    const QByteArray folderName = QFile::encodeName(folder);
    const int folderFd =
        Run(Step::SyncFolder, [&] { return ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (folderFd < 0)
        return Fail(error, QStringLiteral("Cannot flush the folder of"), path, errno);
    // Some file systems cannot flush a folder at all; nothing is lost there.
    const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int code = errno;
    ::close(folderFd);
    return synced || Fail(error, QStringLiteral("Cannot flush the folder of"), path, code);
}

int RemoveLeftovers(const QString& path)
{
    const QFileInfo info(path);
    const QRegularExpression leftover(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName() + kTemporaryMark) +
                                            QStringLiteral("[A-Za-z0-9]{%1}").arg(kRandomLength)));
    int removed = 0;
    const QDir folder = info.absoluteDir();
    for (const QFileInfo& entry : folder.entryInfoList({info.fileName() + kTemporaryMark + QLatin1Char('*')},
                                                       QDir::Files | QDir::Hidden | QDir::System)) {
        if (!entry.isSymLink() && leftover.match(entry.fileName()).hasMatch() &&
            QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

void SetFaultHook(FaultHook hook)
{
    Hook() = std::move(hook);
}

} // namespace RecordFile
