#include "MainDictionary.h"

#include "GamePlatform.h"
#include "WordList.h"

#include <unordered_set>

namespace lexigrab {

// An immutable list: the entries in file order and a hash index over them.
// The index holds views into `entries`, which never changes once built.
struct MainDictionary::Snapshot {
    std::vector<std::string> entries;
    std::unordered_set<std::string_view> index;

    explicit Snapshot(std::vector<std::string> lines)
        : entries(std::move(lines))
    {
        index.reserve(entries.size());
        for (const std::string& e : entries)
            index.insert(e);
    }
};

MainDictionary::MainDictionary()
    : current_(std::make_shared<const Snapshot>(std::vector<std::string>{}))
{
}

MainDictionary::~MainDictionary()
{
    if (loader_.joinable())
        loader_.join();
}

void MainDictionary::StartLoading(std::string path, GamePlatform& platform)
{
    if (started_)
        return;
    started_ = true;
    loader_ = std::thread([this, path = std::move(path), &platform] {
        if (LoadNow(path))
            return;
        platform.PostToWindowThread([&platform] { platform.ShowMessage(kDictionaryLoadFailed); });
    });
}

bool MainDictionary::LoadNow(const std::string& path)
{
    std::string contents;
    if (!ReadWholeFile(path, contents))
        return false;
    Publish(std::make_shared<const Snapshot>(ParseWordList(contents)));
    std::lock_guard lock(mutex_);
    loadOk_ = true;
    return true;
}

void MainDictionary::SetEntries(std::vector<std::string> entries)
{
    Publish(std::make_shared<const Snapshot>(std::move(entries)));
}

bool MainDictionary::WaitUntilLoaded()
{
    if (loader_.joinable())
        loader_.join();
    std::lock_guard lock(mutex_);
    return loadOk_;
}

bool MainDictionary::IsWord(std::string_view word) const
{
    return Current()->index.contains(word);
}

std::size_t MainDictionary::Size() const
{
    return Current()->entries.size();
}

std::shared_ptr<const MainDictionary::Snapshot> MainDictionary::Current() const
{
    std::lock_guard lock(mutex_);
    return current_;
}

void MainDictionary::Publish(std::shared_ptr<const Snapshot> snapshot)
{
    std::lock_guard lock(mutex_);
    current_ = std::move(snapshot);
}

} // namespace lexigrab
