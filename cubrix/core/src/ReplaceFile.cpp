// The one way a record file is written. Standard C++ cannot flush a file or a
// folder to the disk, so this file alone uses the POSIX file calls.
#include "cubrix/RecordFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace cubrix::records {

namespace fs = std::filesystem;

namespace {

// The error an injected failure stands for at each step.
int injectedError(WriteStep step)
{
    switch (step) {
    case WriteStep::Folder: return ENOTDIR;
    case WriteStep::Open: return EROFS;
    case WriteStep::Write: return ENOSPC;
    case WriteStep::Flush: return EIO;
    case WriteStep::Close: return EDQUOT;
    case WriteStep::Rename: return EACCES;
    case WriteStep::FlushFolder: return EIO;
    case WriteStep::None: break;
    }
    return 0;
}

// One write in progress: the temporary file, removed again unless it was renamed.
class Temporary {
public:
    Temporary(std::string path, WriteStep failAt) : path_(std::move(path)), failAt_(failAt) {}
    ~Temporary()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (created_ && !renamed_)
            ::unlink(path_.c_str());
    }

    // Each step returns false with reason_ set.
    bool open()
    {
        if (injected(WriteStep::Open))
            return failed("cannot create ");
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ < 0)
            return failed("cannot create ");
        created_ = true;
        return true;
    }

    bool write(std::string_view bytes)
    {
        if (injected(WriteStep::Write))
            return failed("cannot write ");
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return failed("cannot write ");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    bool flushAndClose()
    {
        int rc;
        do
            rc = injected(WriteStep::Flush) ? -1 : ::fsync(fd_);
        while (rc < 0 && errno == EINTR);
        if (rc < 0)
            return failed("cannot flush ");
        // close is not retried: on Linux the descriptor is gone whatever it says.
        const int fd = fd_;
        fd_ = -1;
        if (injected(WriteStep::Close) || ::close(fd) < 0)
            return failed("cannot close ");
        return true;
    }

    bool renameOver(const std::string& target)
    {
        if (injected(WriteStep::Rename) || ::rename(path_.c_str(), target.c_str()) < 0)
            return failed("cannot rename " + path_ + " to " + target + ": ", false);
        renamed_ = true;
        return true;
    }

    const std::string& reason() const { return reason_; }

private:
    bool injected(WriteStep step)
    {
        if (failAt_ != step)
            return false;
        errno = injectedError(step);
        return true;
    }
    bool failed(const std::string& what, bool withPath = true)
    {
        const int error = errno;
        reason_ = withPath ? what + path_ + ": " + std::strerror(error) : what + std::strerror(error);
        return false;
    }

    std::string path_;
    WriteStep failAt_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
    std::string reason_;
};

WriteResult failure(std::string reason)
{
    return WriteResult{false, std::move(reason)};
}

// Makes the rename itself survive a power cut.
WriteResult flushFolder(const fs::path& folder, WriteStep failAt)
{
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int rc = -1;
    if (fd >= 0) {
        do {
            if (failAt == WriteStep::FlushFolder) {
                errno = injectedError(failAt);
                rc = -1;
            } else {
                rc = ::fsync(fd);
            }
        } while (rc < 0 && errno == EINTR);
    }
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    // Some file systems cannot flush a folder at all; the rename stands there.
    if (rc < 0 && error != EINVAL && error != ENOTSUP)
        return failure("cannot flush the folder " + name + ": " + std::strerror(error));
    return {};
}

} // namespace

WriteResult replaceFile(const std::string& path, std::string_view bytes, WriteStep failAt)
{
    if (path.empty())
        return failure("no folder for records");
    std::error_code ec;
    const fs::path target(path);
    // A record that exists but may not be written stays as it is.
    if (fs::exists(target, ec) && !openableForUpdate(path))
        return failure(path + " is read-only");
    const fs::path folder = target.parent_path();
    if (failAt == WriteStep::Folder)
        ec = std::make_error_code(static_cast<std::errc>(injectedError(failAt)));
    else if (!folder.empty())
        fs::create_directories(folder, ec);
    if (ec)
        return failure("cannot make the folder " + folder.string() + ": " + ec.message());

    Temporary temp(path + ".new", failAt);
    if (!temp.open() || !temp.write(bytes) || !temp.flushAndClose() || !temp.renameOver(path))
        return failure(temp.reason());
    return flushFolder(folder, failAt);
}

} // namespace cubrix::records
