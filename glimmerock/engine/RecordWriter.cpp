/*
 * Replaces a file in one step, so that a reader finds either the old content or the new, never a
 * mixture. WriteFileSafely goes through the WriteStep values in order, and the first that fails
 * ends the call with a WriteResult naming the step and its errno. Before each step it asks Fault,
 * which lets a test hook stand in for a failing disk. Temporary names carry the process id, so
 * that programs sharing a folder do not touch each other's unfinished files.
 */
#include "engine/RecordWriter.h"

#include "engine/EngineParts.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>

namespace glimmerock::engine {

namespace fs = std::filesystem;

// The fault a test injects into the steps of a write.
struct RecordWriterState {
    // Empty means that no step is made to fail.
    std::function<int(WriteStep)> fault;
};

std::shared_ptr<RecordWriterState> MakeRecordWriterState()
{
    return std::make_shared<RecordWriterState>();
}

namespace {

int Fault(WriteStep step)
{
    const RecordWriterState* s = Parts().content.records;
    return s && s->fault ? s->fault(step) : 0;
}

WriteResult Failed(WriteStep step, int error)
{
    WriteResult r;
    r.ok = false;
    r.step = step;
    r.error = error;
    return r;
}

// "<file>.<pid>.tmp" left behind by a program that no longer runs.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& file)
{
    std::error_code ec;
    const std::string prefix = file + ".";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // For the file "game.rec" the prefix is "game.rec." with 9 characters; "game.rec.4711.tmp"
        // has 17, which leaves 17 - 9 - 4 = 4 for the digits "4711". Names with nothing between
        // prefix and ending are passed over.
        if (n.size() <= prefix.size() + 4 || n.compare(0, prefix.size(), prefix) != 0 ||
            n.compare(n.size() - 4, 4, ".tmp") != 0)
            continue;
        const std::string digits = n.substr(prefix.size(), n.size() - prefix.size() - 4);
        // Nine digits at most, so the number fits pid_t and std::stol cannot throw.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH proves that
        // it is gone; EPERM means it runs under another user, and its file stays. A file with our
        // own pid is a leftover too, and would make the O_EXCL open fail.
        if (pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH))
            fs::remove(it->path(), ec);
    }
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int& error)
{
    // write may take fewer bytes than offered, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes the folder's entries; folders that cannot be flushed (some network
// and virtual file systems) are taken as they are.
int SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    // errno is copied before close, which may change it.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    ::close(fd);
    return error;
}

} // namespace

void SetWriteFaultHook(std::function<int(WriteStep)> hook)
{
    RecordWriterState* s = Parts().content.records;
    // Removing the hook with no state alive is nothing to do; setting one then is a caller's
    // mistake.
    if (!s && hook)
        NoEngine("record writer");
    if (s)
        s->fault = std::move(hook);
}

const char* WriteStepName(WriteStep step)
{
    switch (step) {
    case WriteStep::CreateFolder: return "create folder";
    case WriteStep::Open: return "create";
    case WriteStep::Write: return "write";
    case WriteStep::Sync: return "flush";
    case WriteStep::Close: return "close";
    case WriteStep::Rename: return "rename";
    case WriteStep::SyncFolder: return "flush folder";
    }
    return "write";
}

std::string WriteResult::Describe() const
{
    if (ok)
        return "written";
    return std::string(WriteStepName(step)) + ": " + std::strerror(error);
}

// Only meant for a failed result: with error 0 it would give the default text.
std::string WriteResult::Reason() const
{
    switch (error) {
    case ENOSPC: return "The disk is full";
    case EDQUOT: return "The disk quota is used up";
    case EROFS:
    case EACCES:
    case EPERM: return "The folder is write-protected";
    case ENOTDIR:
    case EEXIST: return "A file stands in the folder's way";
    case EIO: return "The disk reported an error";
    default: return "The file could not be written";
    }
}

WriteResult WriteFileSafely(const std::string& pathName, const uint8_t* data, size_t size)
{
    const fs::path path(pathName);
    // A bare file name has an empty parent path, which could neither be created nor opened as a
    // folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string file = path.filename().string();

    std::error_code ec;
    if (int e = Fault(WriteStep::CreateFolder))
        return Failed(WriteStep::CreateFolder, e);
    fs::create_directories(folder, ec);
    // ENOTDIR stands in when the check says "not a folder" without giving an error code.
    if (ec || !fs::is_directory(folder, ec))
        return Failed(WriteStep::CreateFolder, ec ? ec.value() : ENOTDIR);
    RemoveStaleTemporaries(folder, file);

    // In the same folder, because rename replaces a file in one step only within one file system.
    const fs::path temp = folder / (file + "." + std::to_string(getpid()) + ".tmp");
    if (int e = Fault(WriteStep::Open))
        return Failed(WriteStep::Open, e);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return Failed(WriteStep::Open, errno);

    // From here on a failure removes the temporary file; the old one stays.
    auto fail = [&](WriteStep step, int error, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temp.c_str());
        // The errno came in as an argument, so close and unlink above cannot overwrite it.
        return Failed(step, error);
    };
    int error = 0;
    if (int e = Fault(WriteStep::Write)) {
        // The result does not matter here, the injected error is reported anyway: of 1001 bytes,
        // 500 are written.
        WriteAll(fd, data, size / 2, error);
        return fail(WriteStep::Write, e, true);
    }
    if (!WriteAll(fd, data, size, error))
        return fail(WriteStep::Write, error, true);
    if (int e = Fault(WriteStep::Sync))
        return fail(WriteStep::Sync, e, true);
    // Must come before the rename; otherwise a power cut could leave the final name pointing at a
    // file whose bytes never reached the disk.
    if (::fsync(fd) != 0)
        return fail(WriteStep::Sync, errno, true);
    if (int e = Fault(WriteStep::Close))
        return fail(WriteStep::Close, e, true);
    // Passes false on failure because the descriptor counts as released even then; closing it
    // again might hit one opened by another thread.
    if (::close(fd) != 0)
        return fail(WriteStep::Close, errno, false);
    if (int e = Fault(WriteStep::Rename))
        return fail(WriteStep::Rename, e, false);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail(WriteStep::Rename, errno, false);
    // The new file is in place; a failure now only means its name may not
    // have reached the disk yet, which the caller still hears about.
    if (int e = Fault(WriteStep::SyncFolder))
        return Failed(WriteStep::SyncFolder, e);
    if (int e = SyncFolder(folder))
        return Failed(WriteStep::SyncFolder, e);
    return WriteResult{};
}

} // namespace glimmerock::engine
