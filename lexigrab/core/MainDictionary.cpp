/*
 * Keeps the word list as an immutable snapshot behind a shared pointer, so that lookups and a
 * background load can overlap. A load reads the file and builds a complete snapshot without the
 * lock, then swaps the pointer under mutex_. Readers copy the pointer under the same mutex and
 * search without it; their copy keeps an old list alive until they are done. The index stores
 * entry numbers, and words are handed out as views into the snapshot's own text.
 */
#include "MainDictionary.h"

#include "GamePlatform.h"
#include "LexigrabCore.h"
#include "WordList.h"

#include <algorithm>
#include <cstdint>

namespace lexigrab {

// An immutable list: the file's bytes, the byte range of every entry in
// file order, and an open-addressing hash index over the distinct entries
// (a few bytes per word, where a set of strings would take ten times more).
struct MainDictionary::Snapshot {
    struct Range {
        std::size_t begin;
        std::size_t end;
    };
    std::string text;
    std::vector<Range> entries;
    std::vector<std::uint32_t> slots; // entry index + 1; 0 for an empty slot
    // The distinct claimable entries, longest first, then alphabetical.
    std::vector<std::uint32_t> claimable;

    explicit Snapshot(std::string contents) : text(std::move(contents))
    {
        entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        ForEachLine(text, [this](std::size_t begin, std::size_t end) { entries.push_back({begin, end}); });
        // The capacity must be a power of two for Find's mask and at least twice the entry count,
        // so that an empty slot always ends a probe. Nine entries need 18, so 16 doubles to 32.
        std::size_t capacity = 16;
        while (capacity < entries.size() * 2)
            capacity *= 2;
        slots.assign(capacity, 0);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The first of several equal entries takes the slot; later ones find it occupied and
            // stay out of the index and of claimable, though entries still counts them.
            std::size_t slot = Find(Entry(i));
            if (slots[slot] == 0) {
                slots[slot] = static_cast<std::uint32_t>(i + 1);
                if (Claimable(Entry(i)))
                    claimable.push_back(static_cast<std::uint32_t>(i));
            }
        }
        std::sort(claimable.begin(), claimable.end(), [this](std::uint32_t a, std::uint32_t b) {
            const std::string_view x = Entry(a);
            const std::string_view y = Entry(b);
            return x.size() != y.size() ? x.size() > y.size() : x < y;
        });
    }

    static bool Claimable(std::string_view word)
    {
        return word.size() >= static_cast<std::size_t>(kMinWordLength) &&
               std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    }

    std::string_view Entry(std::size_t i) const
    {
        return std::string_view(text).substr(entries[i].begin, entries[i].end - entries[i].begin);
    }

    static std::size_t Hash(std::string_view word)
    {
        std::uint64_t h = 1469598103934665603ull; // FNV-1a
        for (char c : word) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        // Find keeps only the low bits of the hash, so higher ones are folded into them here.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    // The slot holding `word`, or the empty slot where it would go.
    std::size_t Find(std::string_view word) const
    {
        const std::size_t mask = slots.size() - 1;
        // Linear probing with wrap-around: with 16 slots the mask is 15, and after slot 15 comes
        // (15 + 1) & 15 = 0.
        for (std::size_t slot = Hash(word) & mask;; slot = (slot + 1) & mask) {
            if (slots[slot] == 0 || Entry(slots[slot] - 1) == word)
                return slot;
        }
    }

    bool Contains(std::string_view word) const { return slots[Find(word)] != 0; }
};

// Starts with an empty snapshot so that Current() has a list to return before any load.
MainDictionary::MainDictionary() : current_(std::make_shared<const Snapshot>(std::string())) {}

MainDictionary::~MainDictionary()
{
    // The worker uses this object, and destroying a joinable std::thread would terminate the
    // program.
    if (loader_.joinable())
        loader_.join();
}

void MainDictionary::LoadMainDictionary(std::string path, GamePlatform& platform)
{
    if (started_)
        return;
    started_ = true;
    // The worker and the posted call hold platform by reference, so it must outlive both.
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
    SetContents(std::move(contents));
    // Set only after the list is published, so a true loadOk_ means the new words can already be
    // seen.
    std::lock_guard lock(mutex_);
    loadOk_ = true;
    return true;
}

void MainDictionary::SetContents(std::string contents)
{
    Publish(std::make_shared<const Snapshot>(std::move(contents)));
}

void MainDictionary::SetEntries(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& e : entries) {
        text += e;
        text += '\n';
    }
    SetContents(std::move(text));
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
    return Current()->Contains(word);
}

std::size_t MainDictionary::Size() const
{
    return Current()->entries.size();
}

const std::vector<std::uint32_t>& MainDictionary::ClaimableOrder(const Snapshot& snapshot)
{
    return snapshot.claimable;
}

std::string_view MainDictionary::EntryOf(const Snapshot& snapshot, std::uint32_t index)
{
    return snapshot.Entry(index);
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
