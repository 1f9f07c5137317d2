// Level, script and record files, byte by byte.
#include <gtest/gtest.h>

#include <filesystem>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sstream>

#include "TestSupport.h"
#include "cubrix/BoardGame.h"
#include "cubrix/GameFlow.h"
#include "cubrix/GamePaths.h"
#include "cubrix/LevelFile.h"
#include "cubrix/NumberText.h"
#include "cubrix/RecordFiles.h"
#include "cubrix/ScriptFile.h"

namespace cubrix {
namespace {

using test::readBytes;
using test::TempDir;

// Each value ends in a space, so a caller can append the header directly: cells(3) gives "0 0 0 ".
// The parameter first changes the leading value alone, and a count of 0 gives an empty string.
std::string cells(int count, int first = 0)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += std::to_string(i == 0 ? first : 0) + " ";
    return s;
}

// Expected bytes come from the program's own writer, so a comparison with le() alone would not
// notice a change of byte order. The literal byte strings in TryCountAndPlayerLevel pin the order
// itself.
std::string le(std::int32_t v)
{
    std::ostringstream out;
    records::writeInt32(out, v);
    return out.str();
}

// The starting values are markers: a header field still at 7 was not read, and a size still at -1
// means that the reader did not set the count.
struct LevelRead {
    LevelData data;
    LevelHeader header{7, 7, 7, 7};
    std::array<BoxColour, BoardGame::MaxPieces> pieces{};
    int size = -1;
};

// The piece buffer is filled with Red beforehand so that entries the reader leaves alone have a
// known colour. The capacity passed on must match the length of the array behind the pointer.
LevelRead read(const std::string& text)
{
    LevelRead r;
    r.pieces.fill(BoxColour::Red);
    std::istringstream in(text);
    r.data = readLevel(in, r.header, r.pieces.data(), BoardGame::MaxPieces, r.size);
    return r;
}

TEST(LevelFileTest, CellsRunRowByRowFromTheLeftOfTheScreen)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i) + " ";
    const LevelRead r = read(text + "90 1 2 3 3 2 1");
    EXPECT_EQ(r.data.cellCount, 100);
    EXPECT_EQ(r.data.cells[9][0], 0); // first value: top row, left of the screen
    EXPECT_EQ(r.data.cells[0][0], 9);
    EXPECT_EQ(r.data.cells[9][1], 10);
    // Value i lands at x = 9 - i % 10, y = i / 10. So 99 goes to x = 0, y = 9, and 10 goes to x =
    // 9, y = 1.
    EXPECT_EQ(r.data.cells[0][9], 99);
    EXPECT_EQ(r.header.timeLimit, 90);
    EXPECT_EQ(r.header.needRed, 1);
    EXPECT_EQ(r.header.needGreen, 2);
    EXPECT_EQ(r.header.needBlue, 3);
    // Three values read: the count is one more, that extra entry Red.
    EXPECT_EQ(r.size, 4);
    EXPECT_EQ(r.pieces[0], BoxColour::Blue);
    EXPECT_EQ(r.pieces[2], BoxColour::Red);
    EXPECT_EQ(r.pieces[3], BoxColour::Red);
}

TEST(LevelFileTest, MissingValuesKeepWhatWasThere)
{
    struct Case {
        std::string text;
        int cellCount;
        LevelHeader header;
        int size;
    };
    // The number of pieces is one more than the values read, but stays 0 when there are none. In
    // the bad-token case 1 and 2 are read, x stops the list, and the size is 2 + 1 = 3. In the
    // last case the oversized number leaves needGreen at 7, and the 1 behind it is not taken
    // either.
    const Case cases[] = {
        {cells(57), 57, {7, 7, 7, 7}, 0},                         // short: no header, no pieces
        {cells(100) + "90 2", 100, {90, 2, 7, 7}, 0},             // part of the header
        {cells(100) + "90 2 0 1", 100, {90, 2, 0, 1}, 0},         // no pieces
        {cells(100) + "90 2 0 1 1 2 x 3", 100, {90, 2, 0, 1}, 3}, // a bad token ends the list
        {cells(40) + "junk " + cells(60), 40, {7, 7, 7, 7}, 0},
        {"", 0, {7, 7, 7, 7}, 0},
        {cells(100) + "+5 -1 99999999999 1", 100, {5, -1, 7, 7}, 0}, // out of range fails
    };
    for (const Case& k : cases) {
        const LevelRead r = read(k.text);
        EXPECT_EQ(r.data.cellCount, k.cellCount) << k.text;
        EXPECT_EQ(r.header.timeLimit, k.header.timeLimit) << k.text;
        EXPECT_EQ(r.header.needRed, k.header.needRed) << k.text;
        EXPECT_EQ(r.header.needGreen, k.header.needGreen) << k.text;
        EXPECT_EQ(r.header.needBlue, k.header.needBlue) << k.text;
        EXPECT_EQ(r.size, k.size) << k.text;
    }
    EXPECT_TRUE(read(cells(57)).data.hasCell(3, 5)); // value 56: row 5, x = 9 - 6
    // Value 57 would be the next cell, row 5 and x = 2. hasCell must tell a cell that was not in
    // the file from one that was read as 0.
    EXPECT_FALSE(read(cells(57)).data.hasCell(2, 5));
}

TEST(LevelFileTest, AVeryLongListStopsAtTheLastEntry)
{
    std::string text = cells(100) + "60 0 0 0";
    for (int i = 0; i < 2500; ++i)
        text += " 2";
    const LevelRead r = read(text);
    EXPECT_EQ(r.size, BoardGame::MaxPieces);
    // The list offers 2500 values, more than the array holds. Index 1998 is the last one taken
    // from the text, and index 1999 is left for the extra Red entry, so the count still fits the
    // capacity.
    EXPECT_EQ(r.pieces[1998], BoxColour::Green);
    EXPECT_EQ(r.pieces[1999], BoxColour::Red);
}

TEST(LevelFileTest, FilesAndThePieceListAlone)
{
    TempDir dir;
    dir.write("l.box", cells(100) + "60 1 1 1\n3 3 1\n");
    StdRandom random(1);
    SilentSound sound;
    NoParticles particles;
    BoardGame board(sound, particles, random);
    LevelHeader header;
    EXPECT_TRUE(board.readLevelFile(dir.file("l.box"), header).opened);
    board.clearPieceList();
    // A stale size of 9 is set first, so the 4 below (three values and the extra entry) must come
    // from readPieceList itself and not from the earlier level read.
    board.holdPiecesSize(9);
    board.readPieceList(dir.file("l.box"));
    EXPECT_EQ(board.piecesSize(), 4);
    EXPECT_EQ(board.pieces()[0], BoxColour::Blue);
    EXPECT_EQ(board.pieces()[2], BoxColour::Red);
    EXPECT_FALSE(board.readLevelFile(dir.file("missing.box"), header).opened);
    // A file that cannot be opened also empties the piece list, so the four entries of the
    // previous level do not linger.
    EXPECT_EQ(board.piecesSize(), 0);
}

TEST(ScriptFileTest, EntriesDueTimesAndPictures)
{
    // A 1 starts a placement (x, y, colour, delay) and a 3 starts a picture (name, delay). The
    // lone 7 is neither and adds no entry, which leaves four.
    std::istringstream in("1 0 0 1 100\n3 Help/One.bmp 200\n7\n1 9 4 3 50\n3 Two.bmp 10");
    Script s;
    // The cursor is moved off the start so that the check for 0 proves that reading resets it.
    s.cursor = 5;
    readScript(in, s);
    ASSERT_EQ(s.entries.size(), 4u);
    EXPECT_EQ(s.cursor, 0u);
    const ScriptEntry& a = s.entries[0];
    EXPECT_EQ(a.kind, ScriptEntry::Placement);
    // Script columns count from the left of the screen while board x runs the other way, so script
    // x 0 becomes 9 and script x 9 becomes 0. The row is taken as it is.
    EXPECT_EQ(a.x, 9);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.colour, BoxColour::Red);
    // The due times fit the sum of all delays up to and including the entry, plus its own delay
    // once more: 100 + 100 = 200, 300 + 200 = 500, 350 + 50 = 400, 360 + 10 = 370. They therefore
    // need not rise from entry to entry.
    EXPECT_DOUBLE_EQ(a.due, 200);
    EXPECT_EQ(s.entries[1].picture, "Help/One.bmp");
    EXPECT_EQ(s.entries[1].pictureId, 1000);
    EXPECT_DOUBLE_EQ(s.entries[1].due, 500);
    EXPECT_EQ(s.entries[2].x, 0);
    EXPECT_EQ(s.entries[2].y, 4);
    EXPECT_DOUBLE_EQ(s.entries[2].due, 400);
    EXPECT_EQ(s.entries[3].pictureId, 1001); // the last entry, a picture, stays
    EXPECT_DOUBLE_EQ(s.entries[3].due, 370);
}

TEST(ScriptFileTest, DamagedScriptsReadWhatIsWhole)
{
    struct Case {
        std::string text;
        std::size_t entries;
    };
    // An entry counts when all its fields are there. An unknown number is skipped and reading goes
    // on, as with the 2 in the last case, but a word where a kind is expected ends the script, so
    // the whole placement after "bad" is not read.
    const Case cases[] = {
        {"", 0},
        {"1 2 3", 0},
        {"1 0 0 1 10 1 2 3", 1},
        {"3 pic", 0},
        {"1 0 0 1 10 bad 1 0 0 1 10", 1},
        {"5 5 5", 0},
        {"1 0 0 1 10 3 a 10 2 1 0 0 1 10", 3},
    };
    for (const Case& k : cases) {
        std::istringstream in(k.text);
        Script s;
        readScript(in, s);
        EXPECT_EQ(s.entries.size(), k.entries) << k.text;
    }
    std::istringstream in("3 " + std::string(300, 'p') + " 10");
    Script s;
    readScript(in, s);
    ASSERT_EQ(s.entries.size(), 1u);
    // The long name is cut to 79 bytes, yet the rest of it must still be consumed: otherwise the
    // leftover letters would be taken for the delay and the entry would be lost.
    EXPECT_EQ(s.entries[0].picture.size(), 79u);
    // The script still holds the entry from the read above, so this shows that a file that cannot
    // be opened clears the old entries.
    readScriptFile("/nonexistent/cubrix/script.box", s);
    EXPECT_TRUE(s.entries.empty());
}

TEST(RecordFilesTest, TryCountAndPlayerLevel)
{
    TempDir dir;
    const std::string tries = dir.file(GamePaths::tryCount(4));
    EXPECT_EQ(records::readTryCount(tries), 0);
    EXPECT_EQ(readBytes(tries), le(0)); // a missing try count is written as 0
    records::writeTryCount(tries, 5);
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first byte.
    EXPECT_EQ(readBytes(tries), std::string("\x05\0\0\0", 4));
    EXPECT_EQ(records::readTryCount(tries), 5);
    dir.write(GamePaths::tryCount(4), "\x01\x02");
    EXPECT_EQ(records::readTryCount(tries), 0);

    const std::string level = dir.file(GamePaths::playerLevel());
    // Unlike the try count, a player level without a file gives the fallback passed in, and the
    // read must not create the file.
    EXPECT_EQ(records::readPlayerLevel(level, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(level));
    records::writePlayerLevel(level, 258);
    // 258 is 1 * 256 + 2, so its bytes differ and show that the low byte comes first. The 5 above
    // could not tell where a second nonzero byte goes.
    EXPECT_EQ(readBytes(level), std::string("\x02\x01\0\0", 4));
    EXPECT_EQ(records::readPlayerLevel(level, 1), 258);
    records::writePlayerLevel(level, -4);
    EXPECT_EQ(records::readPlayerLevel(level, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(level + ".new"));
}

TEST(RecordFilesTest, ReadOnlyRecordsCountAsMissingAndStay)
{
    TempDir dir;
    const std::string level = dir.file(GamePaths::playerLevel());
    records::writePlayerLevel(level, 7);
    std::filesystem::permissions(level, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    // A user such as root can open the file in spite of its permissions, and then the situation
    // under test cannot be set up.
    if (records::openableForUpdate(level))
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_EQ(records::readPlayerLevel(level, 1), 1);
    // On POSIX a rename needs write permission on the folder, not on the file it replaces. Writing
    // a new file and renaming it would therefore replace the read-only record unless the writer
    // checks the record first.
    records::writePlayerLevel(level, 9);
    std::filesystem::permissions(level, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    EXPECT_EQ(records::readPlayerLevel(level, 1), 7);
}

TEST(RecordFilesTest, UnwritableFolderKeepsValuesInMemoryOnly)
{
    TempDir dir;
    // A plain file takes the name of the folder, so creating the folder fails even for a user whom
    // permissions do not stop.
    dir.write("Levels", "a file where the folder should be");
    const records::WriteResult r = records::replaceFile(dir.file(GamePaths::playerLevel()), le(3));
    EXPECT_FALSE(r);
    EXPECT_NE(r.reason.find(dir.file("Levels")), std::string::npos) << r.reason;
    EXPECT_EQ(records::readPlayerLevel(dir.file(GamePaths::playerLevel()), 1), 1);
}

// Every step of a write that fails (as a full disk, a read-only folder or a
// failing device would) leaves the old record as it was and says why.
TEST(RecordWriterTest, AFailedStepKeepsTheOldFileAndSaysWhy)
{
    struct Case {
        records::WriteStep step;
        const char* words;
    };
    const Case cases[] = {
        {records::WriteStep::Folder, "cannot make the folder"}, {records::WriteStep::Open, "Read-only file system"},
        {records::WriteStep::Write, "No space left on device"}, {records::WriteStep::Flush, "Input/output error"},
        {records::WriteStep::Close, "quota exceeded"},          {records::WriteStep::Rename, "Permission denied"},
    };
    TempDir dir;
    const std::string path = dir.file(GamePaths::highScores());
    const std::string old = records::highScoreBytes(HighScoreTable::defaults());
    ASSERT_TRUE(records::replaceFile(path, old));
    HighScoreTable better;
    better.insert(0, "Keeper", 99999);
    for (const Case& k : cases) {
        // The last argument names the step that is made to fail. Each round relies on the one
        // before having left the old bytes in place, so the file is not written afresh between
        // rounds.
        const records::WriteResult r = records::replaceFile(path, records::highScoreBytes(better), k.step);
        EXPECT_FALSE(r) << k.words;
        EXPECT_NE(r.reason.find(k.words), std::string::npos) << r.reason;
        EXPECT_EQ(readBytes(path), old) << k.words;
        EXPECT_FALSE(std::filesystem::exists(path + ".new")) << k.words;
    }
    // The folder is flushed after the rename: the new record is in place, but
    // the caller still learns it may not last.
    const records::WriteResult late =
        records::replaceFile(path, records::highScoreBytes(better), records::WriteStep::FlushFolder);
    EXPECT_FALSE(late);
    EXPECT_NE(late.reason.find("cannot flush the folder"), std::string::npos) << late.reason;
    EXPECT_EQ(readBytes(path), records::highScoreBytes(better));
}

// A real full disk and a writer killed in the middle of its write, in a child
// process: a file size limit makes the write fail (signal ignored) or kills the
// process at that very point (signal left as it is).
TEST(RecordWriterTest, AFullDiskAndAKillInTheMiddleKeepTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file(GamePaths::highScores());
    const std::string old = records::highScoreBytes(HighScoreTable::defaults());
    ASSERT_TRUE(records::replaceFile(path, old));
    const std::string big(64 * 1024, 'x');
    for (const bool killed : {false, true}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The limit is 4096 bytes against the 65536 to be written, so the write breaks off
            // partway. It is set in the child and does not touch the test process.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            if (!killed)
                signal(SIGXFSZ, SIG_IGN);
            const records::WriteResult r = records::replaceFile(path, big);
            // _exit skips destructors and exit handlers. With a normal return the child would run
            // the rest of the test and its copy of dir would clean up the folder that the parent
            // still checks.
            _exit(!r && r.reason.find("File too large") != std::string::npos ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (killed) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was not reported";
            // This is checked for the failed write alone, because a killed process has no chance
            // to remove its temporary file.
            EXPECT_FALSE(std::filesystem::exists(path + ".new"));
        }
        EXPECT_EQ(readBytes(path), old) << (killed ? "killed" : "full");
    }
    // What a killed writer left behind is overwritten by the next write.
    ASSERT_TRUE(records::replaceFile(path, le(5)));
    EXPECT_EQ(readBytes(path), le(5));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(HighScoreTest, DefaultTableBytes)
{
    TempDir dir;
    const std::string path = dir.file(GamePaths::highScores());
    const HighScoreTable table = records::loadHighScores(path); // missing: default, written
    const std::string bytes = readBytes(path);
    // Each of the ten records holds a 4-byte score, a 4-byte name length and the 9 bytes of the
    // name, 17 in all. The last one therefore starts at 9 * 17 = 153.
    ASSERT_EQ(bytes.size(), 10u * (4 + 4 + 9));
    EXPECT_EQ(bytes.substr(0, 17), le(11000) + le(9) + "Vemokrat!");
    EXPECT_EQ(bytes.substr(153, 17), le(2000) + le(9) + "Vemokrat!");
    EXPECT_EQ(table, HighScoreTable::defaults());
}

TEST(HighScoreTest, EnteringScores)
{
    HighScoreTable t;
    EXPECT_EQ(t.rankFor(2000), -1); // equal to the tenth: stays out
    EXPECT_EQ(t.rankFor(2001), 9);
    t.insert(9, "Ninth", 2001);
    EXPECT_EQ(t.entries[9], (HighScoreEntry{"Ninth", 2001}));
    EXPECT_EQ(t.entries[8].score, 3000);

    const HighScoreTable before = t;
    t.insert(t.rankFor(99999), "", 99999);
    EXPECT_EQ(t.entries[0], (HighScoreEntry{"NoNameEntered", 99999}));
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(t.entries[static_cast<std::size_t>(i)], before.entries[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(t.rankFor(11000), 2); // goes below an equal score

    // insert takes the rank as given: a score of 5 is put first although rankFor would turn it
    // away. Callers have to ask rankFor beforehand.
    t.insert(0, std::string(60, 'x'), 5);
    EXPECT_EQ(t.entries[0].name.size(), HighScoreTable::MaxNameBytes);
    // The last character takes two bytes, so a cut at 3 would keep half of it. The cut moves back
    // to 2 instead.
    EXPECT_EQ(HighScoreTable::fitName("ab\xc3\xa9", 3), "ab"); // never splits a character
}

TEST(HighScoreTest, DamagedFilesAreReadSafely)
{
    const HighScoreTable defaults;
    std::string good;
    for (int i = 0; i < 10; ++i)
        good += le(100 - i) + le(1) + std::string(1, char('a' + i));
    // Reading starts from a default table, so an entry that the bytes do not supply shows up as
    // the default one.
    auto readFrom = [](const std::string& bytes) {
        HighScoreTable t;
        std::istringstream in(bytes);
        records::readHighScores(in, t);
        return t;
    };
    HighScoreTable t = readFrom(good);
    EXPECT_EQ(t.entries[9], (HighScoreEntry{"j", 91}));

    // A 60-byte name is cut to 49; the entries after it are still found.
    std::string longName = le(500) + le(60) + std::string(60, 'n') + good.substr(9);
    // The first record of good is 9 bytes long (4 + 4 + 1) and is swapped for the long one. Entry
    // 1 is right only if all 60 name bytes are consumed, not just the 49 kept.
    t = readFrom(longName);
    EXPECT_EQ(t.entries[0].name, std::string(49, 'n'));
    EXPECT_EQ(t.entries[1], (HighScoreEntry{"b", 99}));

    struct Case {
        std::string bytes;
        int intact;
    };
    // The bytes at the break include a readable score of 5 in the first two cases. It must not
    // reach the table: a record counts as a whole, and from there on the defaults stand.
    const Case cases[] = {
        {good.substr(0, 9 * 3) + le(5) + le(-1), 3},                // negative length
        {good.substr(0, 9 * 2) + le(5) + le(0x7fffffff) + "ab", 2}, // length past the end
        {good.substr(0, 9 * 4 + 6), 4},                             // truncated
        {"", 0},
    };
    for (const Case& k : cases) {
        t = readFrom(k.bytes);
        for (int i = 0; i < 10; ++i) {
            const auto& e = t.entries[static_cast<std::size_t>(i)];
            if (i < k.intact)
                EXPECT_EQ(e.score, 100 - i);
            else
                EXPECT_EQ(e, defaults.entries[static_cast<std::size_t>(i)]) << i;
        }
    }
}

TEST(HighScoreTest, ResetRewritesTheDefaults)
{
    TempDir content, data;
    ManualClock clock;
    SilentSound sound;
    NoParticles particles;
    StdRandom random(1);
    DefaultDialogs dialogs;
    GameFlow flow(
        {clock, sound, particles, random, dialogs, dialogs, GamePaths{content.path().string(), data.path().string()}});
    HighScoreTable someone = flow.highScores();
    someone.insert(0, "Someone", 50000);
    // The changed table is put both into the flow and on disk, so the checks after the reset can
    // tell whether memory and file were each brought back.
    flow.stageHighScores(someone);
    records::saveHighScores(data.file(GamePaths::highScores()), flow.highScores());
    flow.resetHighScores();
    EXPECT_EQ(flow.highScores(), HighScoreTable::defaults());
    EXPECT_EQ(readBytes(data.file(GamePaths::highScores())), records::highScoreBytes(HighScoreTable::defaults()));
}

TEST(GamePathsTest, ReadsPreferThePlayersCopyAndPuzzlesAreCounted)
{
    TempDir content, data;
    for (int n : {1, 2, 3, 5})
        content.write(GamePaths::puzzleLevel(n), "0");
    data.write(GamePaths::puzzleLevel(2), "mine");
    const GamePaths paths{content.path().string(), data.path().string()};
    EXPECT_EQ(paths.readPath(GamePaths::puzzleLevel(2)), data.file("Levels/Puzzle/Level2.box"));
    EXPECT_EQ(paths.readPath(GamePaths::puzzleLevel(3)), content.file("Levels/Puzzle/Level3.box"));
    EXPECT_EQ(paths.writePath(GamePaths::highScores()), data.file("Levels/HighScore.dat"));

    ManualClock clock;
    SilentSound sound;
    NoParticles particles;
    StdRandom random(1);
    DefaultDialogs dialogs;
    GameFlow flow({clock, sound, particles, random, dialogs, dialogs, paths});
    flow.countPuzzles();
    // Counting stops at the first gap: 1, 2 and 3 exist and 4 does not, so the result is 4 and
    // puzzle 5 is not reached. The contents are no valid puzzles, so counting goes by existence
    // alone.
    EXPECT_EQ(flow.puzzleCount(), 4);
}

TEST(NumberTextTest, WholeNumbersWithoutSignAndZeroEmpty)
{
    struct Case {
        double value;
        const char* text;
    };
    // The value is rounded before the test for zero, so 0.4 gives an empty text while 2.6 gives
    // "3". The sign is dropped, so -5 gives "5".
    for (const Case& k :
         {Case{0, ""}, Case{0.4, ""}, Case{2.4, "2"}, Case{2.6, "3"}, Case{-5, "5"}, Case{1234567, "1234567"}})
        EXPECT_EQ(numberText(k.value), k.text) << k.value;
}

} // namespace
} // namespace cubrix
