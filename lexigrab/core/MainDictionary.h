// MainDictionary: the list of "dictionary.txt" that decides whether a claimed
// word is a word at all. Loaded once per run by a background worker while
// the window thread may already look words up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lexigrab {

class GamePlatform;

inline constexpr const char* kDictionaryFileName = "dictionary.txt";
inline constexpr const char* kDictionaryLoadFailed = "The dictionary was not loaded properly";

class MainDictionary {
public:
    MainDictionary();
    ~MainDictionary(); // waits for a running load
    MainDictionary(const MainDictionary&) = delete;
    MainDictionary& operator=(const MainDictionary&) = delete;

    // Starts loading `path` on a worker thread at normal priority and returns
    // at once. Called by the window on its first paint; later calls do
    // nothing. On failure the worker posts kDictionaryLoadFailed to the
    // window thread (GamePlatform::PostToWindowThread + ShowMessage) and the
    // list stays empty.
    void LoadMainDictionary(std::string path, GamePlatform& platform);
    // The same as LoadMainDictionary.
    void StartLoading(std::string path, GamePlatform& platform) { LoadMainDictionary(std::move(path), platform); }
    // Loads `path` on the calling thread (tests, tools). Returns false, with
    // the list left as it was, when the file cannot be read.
    bool LoadNow(const std::string& path);
    // Replaces the list by the lines of these file contents.
    void SetContents(std::string contents);
    // Replaces the list by these lines, in this order (tests).
    // An entry holding a line end is cut there, as a file would be.
    void SetEntries(const std::vector<std::string>& entries);
    // Waits for a load started by StartLoading. Returns whether it succeeded.
    bool WaitUntilLoaded();

    // True when some entry equals `word` exactly (byte-wise, case-sensitive).
    // Thread-safe; a lookup made before the load has finished sees the empty
    // list, never a half-built one.
    bool IsWord(std::string_view word) const;
    // Number of entries of the published list (file order, duplicates kept).
    std::size_t Size() const;

    // Calls visit(word) for every distinct entry a player could claim (four
    // or more letters, all of them A to Z), longest first and in alphabetical
    // order within a length, until visit returns false. The order is worked
    // out once per list, when it is loaded.
    template <typename Visit>
    void ForEachClaimableWord(Visit&& visit) const
    {
        const std::shared_ptr<const Snapshot> snapshot = Current();
        for (std::uint32_t index : ClaimableOrder(*snapshot))
            if (!visit(EntryOf(*snapshot, index)))
                return;
    }

private:
    struct Snapshot;
    static const std::vector<std::uint32_t>& ClaimableOrder(const Snapshot& snapshot);
    static std::string_view EntryOf(const Snapshot& snapshot, std::uint32_t index);
    std::shared_ptr<const Snapshot> Current() const;
    void Publish(std::shared_ptr<const Snapshot> snapshot);

    mutable std::mutex mutex_;
    std::shared_ptr<const Snapshot> current_;
    std::thread loader_;
    bool started_ = false;
    bool loadOk_ = false;
};

} // namespace lexigrab
