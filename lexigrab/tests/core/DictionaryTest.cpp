// Word-list files: the exact-line format, loading on a worker, failures.
#include "ComputerDictionary.h"
#include "MainDictionary.h"
#include "RandomSource.h"
#include "RecorderPlatform.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace lexigrab::test {
namespace {

using Strings = std::vector<std::string>;

// Puts the given bytes on disk for the lifetime of the object and deletes the file in the
// destructor, so the object must outlive each load from its path. The counter in the name keeps
// several files of one test process apart.
class TempFile {
public:
    explicit TempFile(std::string_view contents)
        : path_(std::filesystem::temp_directory_path() /
                ("lexigrab-words-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(counter_++) + ".txt"))
    {
        // Binary mode keeps LF and CRLF exactly as the test wrote them. The stream is a temporary,
        // so the file is flushed and closed before the constructor returns.
        std::ofstream(path_, std::ios::binary) << contents;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(WordListFormat, LinesAreTakenExactly)
{
    struct Case {
        std::string contents;
        Strings lines;
    };
    // The NUL case passes explicit lengths, 9 and 8, because a string built from a plain literal
    // would end at the first NUL.
    const std::vector<Case> cases = {
        {"", {}},
        {"CAT\nDOG\n", {"CAT", "DOG"}},
        {"CAT\r\nDOG\r\n", {"CAT", "DOG"}},
        {"CAT\nDOG", {"CAT", "DOG"}}, // last line without a line end
        {"CAT\r\nDOG", {"CAT", "DOG"}},
        {"\n\nCAT\n", {"", "", "CAT"}},                 // empty lines are entries
        {" CAT \ncat\nCAT\n", {" CAT ", "cat", "CAT"}}, // no trimming, folding or dedup
        {"A\rB\n", {"A\rB"}},                           // a lone CR is part of the line
        {"\r\n", {""}},
        {std::string("NUL\0BYTE\n", 9), {std::string("NUL\0BYTE", 8)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWordList(c.contents), c.lines) << c.contents;
}

TEST(MainDictionaryTest, LookupIsExactAndCaseSensitive)
{
    // Mixes a lower-case line, CRLF line ends and a last line without one, which still makes three
    // entries.
    TempFile file("cat\r\nDOG\r\nBIRD");
    MainDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadNow(file.Path()));
    EXPECT_EQ(dictionary.Size(), 3u);
    EXPECT_TRUE(dictionary.IsWord("DOG"));
    EXPECT_TRUE(dictionary.IsWord("BIRD"));
    EXPECT_FALSE(dictionary.IsWord("CAT"));
    EXPECT_FALSE(dictionary.IsWord("DOG\r"));
    EXPECT_FALSE(dictionary.IsWord("DO"));
}

TEST(MainDictionaryTest, UnreadableFileGivesItsMessageAndAnEmptyList)
{
    // A directory exists but cannot be read as a file, so it covers a different failure from the
    // missing path.
    const std::string directory = std::filesystem::temp_directory_path().string();
    for (const std::string& path : {std::string("/nonexistent/dictionary.txt"), directory}) {
        RecorderPlatform platform;
        MainDictionary dictionary;
        dictionary.StartLoading(path, platform);
        EXPECT_FALSE(dictionary.WaitUntilLoaded()) << path;
        EXPECT_TRUE(platform.messages.empty()); // shown on the window thread only
        // The worker only posts the message; running the posted call here, on the test's thread,
        // is what shows it.
        EXPECT_EQ(platform.RunPosted(), 1);
        EXPECT_EQ(platform.messages, Strings{kDictionaryLoadFailed});
        EXPECT_EQ(dictionary.Size(), 0u);
        // An empty line in a file would make the empty string a word, so this also shows that the
        // failed load left no stray entry.
        EXPECT_FALSE(dictionary.IsWord(""));
    }
}

TEST(MainDictionaryTest, LookupsDuringTheLoadSeeAWholeListOrNone)
{
    std::string contents;
    for (int i = 0; i < 20000; ++i)
        contents += "WORD" + std::to_string(i) + "\n";
    TempFile file(contents);
    RecorderPlatform platform;
    MainDictionary dictionary;
    dictionary.StartLoading(file.Path(), platform);
    // While loading, the list is either empty or complete: never a part.
    bool sawFull = false;
    for (int i = 0; i < 200000 && !sawFull; ++i) {
        // WORD19999 is the last line, so finding it means the whole list is in place. The load may
        // finish between this call and Size(), so the two results are not compared with each
        // other.
        const bool last = dictionary.IsWord("WORD19999");
        const std::size_t size = dictionary.Size();
        EXPECT_TRUE(size == 0 || size == 20000u);
        sawFull = last;
    }
    EXPECT_TRUE(dictionary.WaitUntilLoaded());
    EXPECT_TRUE(dictionary.IsWord("WORD0"));
    // A successful load posts nothing to the window thread.
    EXPECT_EQ(platform.RunPosted(), 0);
}

TEST(ComputerDictionaryTest, DrawsFollowTheLengthTableAmongLengthsPresent)
{
    ComputerDictionary dictionary;
    EXPECT_FALSE(dictionary.Load("/nonexistent/computerdictionary.txt"));
    EXPECT_FALSE(dictionary.HasTriableWords());

    // No words of 5 or 7 to 10 letters: those draws go to 4 and 6.
    dictionary.SetEntries({"ABC", "FOUR", "SIXSIX", "TOOLONGWORDS", "LAST"});
    ASSERT_TRUE(dictionary.HasTriableWords());
    SeededRandom random(99);
    std::map<std::string, int> seen;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i)
        ++seen[dictionary.DrawWord(random)];
    // ABC is too short and TOOLONGWORDS too long to be drawn. The size is checked before the
    // lookups below, because the map's operator[] would add a missing key.
    EXPECT_EQ(seen.size(), 3u); // FOUR, LAST (the last entry too) and SIXSIX
    // 4 letters: 45 % of the table against 10 % for 6 letters.
    const double fourShare = double(seen["FOUR"] + seen["LAST"]) / draws;
    // Only weights 45 and 10 remain, so 4-letter words should get 45/55, about 0.818 of the draws.
    // Within that length both words are equally likely, hence the ratio near 1 below.
    EXPECT_NEAR(fourShare, 45.0 / 55.0, 0.02);
    EXPECT_NEAR(double(seen["FOUR"]) / seen["LAST"], 1.0, 0.1);
}

} // namespace
} // namespace lexigrab::test
