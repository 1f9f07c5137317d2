// The record writer: a failure at any step, a full or write-protected disk,
// a folder that is a file and a kill in the middle all leave the old file as
// it was, and the caller hears about every failure.
#include "EngineFixture.h"

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A file that cannot be opened reads as an empty string, so comparing with known contents also
// proves that the file exists.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Everything in the folder besides the record itself.
std::vector<std::string> Leftovers(const std::string& folder, const std::string& record)
{
    std::vector<std::string> names;
    // Throws if the folder does not exist, so a write must have created it first.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename() != record)
            names.push_back(e.path().filename().string());
    return names;
}

WriteResult Write(const std::string& path, const std::string& text)
{
    const auto b = Bytes(text);
    return WriteFileSafely(path, b.data(), b.size());
}

class RecordWriter : public EngineTest {
protected:
    void TearDown() override
    {
        // The hook outlives a single test, so it is removed here to keep its failures out of the
        // next one.
        SetWriteFaultHook(nullptr);
        EngineTest::TearDown();
    }
    std::string folder() const { return writable_.filePath("Inf").toStdString(); }
    std::string record() const { return folder() + "/scores.inf"; }
};

} // namespace

TEST_F(RecordWriter, WritesTheWholeFileAndLeavesNothingElse)
{
    ASSERT_TRUE(Write(record(), "first")); // the folder is created
    // The second write replaces an existing file, the first had none to replace.
    ASSERT_TRUE(Write(record(), "second, longer"));
    EXPECT_EQ(Slurp(record()), "second, longer");
    EXPECT_TRUE(Leftovers(folder(), "scores.inf").empty());
}

TEST_F(RecordWriter, AFailureAtAnyStepKeepsTheOldFileAndSaysWhere)
{
    struct Case {
        WriteStep step;
        int error;
        const char* reason;
    };
    // Different errors can share one reason: EACCES and EROFS both read as write protection. The
    // step and the error number keep them apart.
    const Case cases[] = {
        {WriteStep::CreateFolder, EACCES, "The folder is write-protected"},
        {WriteStep::Open, EROFS, "The folder is write-protected"},
        {WriteStep::Write, ENOSPC, "The disk is full"},
        {WriteStep::Sync, EIO, "The disk reported an error"},
        {WriteStep::Close, ENOSPC, "The disk is full"}, // space runs out only when the data is flushed
        {WriteStep::Rename, EDQUOT, "The disk quota is used up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WriteStepName(c.step));
        // The hook from the previous round would otherwise make the write of the old table fail as
        // well.
        SetWriteFaultHook(nullptr);
        ASSERT_TRUE(Write(record(), "old table"));
        // A nonzero return makes the step fail with that errno; 0 lets it go ahead.
        SetWriteFaultHook([&](WriteStep s) { return s == c.step ? c.error : 0; });
        const WriteResult r = Write(record(), "new table");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.step, c.step);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.Reason(), c.reason);
        // Describe joins the step's name and the system's text for the error, while Reason gives
        // the wording for the player.
        EXPECT_EQ(r.Describe(), std::string(WriteStepName(c.step)) + ": " + std::strerror(c.error));
        EXPECT_EQ(Slurp(record()), "old table");
        EXPECT_TRUE(Leftovers(folder(), "scores.inf").empty()) << "the temporary file is removed";
    }
    // Once renamed, the new file stays; a folder that cannot be flushed is
    // still reported.
    SetWriteFaultHook([](WriteStep s) { return s == WriteStep::SyncFolder ? EIO : 0; });
    const WriteResult r = Write(record(), "new table");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, WriteStep::SyncFolder);
    EXPECT_EQ(Slurp(record()), "new table");
}

TEST_F(RecordWriter, AFileWhereTheFolderBelongsIsAFailure)
{
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the write is tried.
    std::ofstream(folder()) << "not a folder";
    const WriteResult r = Write(record(), "table");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.step, WriteStep::CreateFolder);
    EXPECT_EQ(r.Reason(), "A file stands in the folder's way");
    EXPECT_EQ(Slurp(folder()), "not a folder");
}

TEST_F(RecordWriter, AKillInTheMiddleKeepsTheOldFileAndTheNextWriteCleansUp)
{
    ASSERT_TRUE(Write(record(), "old table"));
    // The kill has to hit a separate process, and the child inherits the path and the old file
    // already written.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed with the new bytes written but not yet flushed or renamed.
        SetWriteFaultHook([](WriteStep s) {
            // SIGKILL cannot be caught, so no cleanup code runs and the temporary file stays
            // behind.
            if (s == WriteStep::Sync)
                raise(SIGKILL);
            return 0;
        });
        Write(record(), "new table");
        // Reached only if the kill did not happen; the parent then sees a normal exit and the
        // signal check fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Slurp(record()), "old table");
    // The temporary name contains the writer's process id: child 4321 leaves scores.inf.4321.tmp.
    const std::string stale = "scores.inf." + std::to_string(child) + ".tmp";
    EXPECT_EQ(Leftovers(folder(), "scores.inf"), std::vector<std::string>{stale});
    EXPECT_EQ(Slurp(folder() + "/" + stale), "new table");

    // The parent has another process id, so its own temporary name differs. Removing the stale
    // file means the writer looks for leftovers of other processes too.
    ASSERT_TRUE(Write(record(), "next table"));
    EXPECT_EQ(Slurp(record()), "next table");
    EXPECT_TRUE(Leftovers(folder(), "scores.inf").empty());
}

namespace {

// In a child with its own user and mount namespace: a 16 KB tmpfs, filled
// up, then made read-only. Returns 0 when all went as it should, 77 when
// the system allows no such namespace, else the number of the failed check.
int FullAndReadOnlyDisk(const std::string& dir)
{
    // Both ids are read before unshare, because in the new user namespace they show as the
    // overflow id until the maps are written.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return 77;
    // The id map files accept a single write, so the text goes out in one call and a short write
    // counts as failure.
    auto put = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY);
        const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // An unprivileged process may write gid_map only after setgroups is denied. A refusal here
    // shows up as a failed gid_map write below.
    put("/proc/self/setgroups", "deny");
    // With uid 1000 the line is "0 1000 1": id 0 inside stands for 1000 outside, for one id. That
    // gives the child the rights to mount.
    if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return 77;
    // Making the whole tree private first keeps the small disk from spreading to the mounts of the
    // parent's namespace.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") != 0)
        return 77;
    const std::string rec = dir + "/Inf/scores.inf";
    const std::string old(400, 'o');
    if (!Write(rec, old))
        return 1;
    {
        // Fill what is left.
        const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(1024, 'f');
        // Runs until write fails, which on this disk happens when no space is left; a partial
        // write just goes round again.
        while (::write(fd, block.data(), block.size()) > 0) {}
        ::close(fd);
    }
    // The new table is as long as the old one, but the old one must survive, so the temporary copy
    // needs space of its own.
    const WriteResult full = Write(rec, std::string(400, 'n'));
    if (full.ok || full.error != ENOSPC)
        return 2;
    // The failed attempt must also remove its temporary file, here on a disk that is really full.
    if (Slurp(rec) != old || Leftovers(dir + "/Inf", "scores.inf").size() != 0)
        return 3;
    ::unlink((dir + "/filler").c_str());
    if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return 77;
    // The filler is gone, so there is room again and only the read-only mount can stop this write.
    const WriteResult readOnly = Write(rec, std::string(400, 'n'));
    if (readOnly.ok || readOnly.error != EROFS || readOnly.Reason() != "The folder is write-protected")
        return 4;
    if (Slurp(rec) != old)
        return 5;
    return 0;
}

} // namespace

TEST_F(RecordWriter, ARealFullOrWriteProtectedDiskKeepsTheOldFile)
{
    const std::string dir = writable_.filePath("disk").toStdString();
    // The mount point is made before the fork, on the normal disk. The small disk covers it only
    // in the child's namespace and disappears with it.
    fs::create_directories(dir);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit with the check's number as its status, so it never runs the
    // rest of the test program.
    if (child == 0)
        _exit(FullAndReadOnlyDisk(dir));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A system that forbids the namespace says nothing about the writer, so the test is skipped
    // and not failed.
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no user namespace to mount a small disk in";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
}
