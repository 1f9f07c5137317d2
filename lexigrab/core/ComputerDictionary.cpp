#include "ComputerDictionary.h"

#include "RandomSource.h"
#include "SkillLevel.h"
#include "WordList.h"

#include <cassert>

namespace lexigrab {

bool ComputerDictionary::LoadComputerDictionary(const std::string& path)
{
    std::string contents;
    if (!ReadWholeFile(path, contents))
        return false;
    std::vector<std::string> lines = ParseWordList(contents);
    entries_.insert(entries_.end(), std::make_move_iterator(lines.begin()),
                    std::make_move_iterator(lines.end()));
    Index();
    return true;
}

void ComputerDictionary::SetEntries(std::vector<std::string> entries)
{
    entries_ = std::move(entries);
    Index();
}

void ComputerDictionary::Index()
{
    for (auto& bucket : byLength_)
        bucket.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::size_t length = entries_[i].size();
        if (length >= kComputerMinLength && length <= kComputerMaxLength)
            byLength_[length].push_back(i);
    }
}

bool ComputerDictionary::HasTriableWords() const
{
    for (int length = kComputerMinLength; length <= kComputerMaxLength; ++length)
        if (!byLength_[length].empty())
            return true;
    return false;
}

const std::string& ComputerDictionary::DrawWord(RandomSource& random) const
{
    assert(HasTriableWords());
    // A length without entries is drawn again, which spreads its share over
    // the lengths that exist in proportion to their own shares.
    int length = DrawWordLength(random.Unit());
    for (int tries = 0; byLength_[length].empty(); ++tries) {
        length = DrawWordLength(random.Unit());
        // A generator stuck on one value must not hang the worker.
        if (tries > 64)
            for (length = kComputerMinLength; byLength_[length].empty(); ++length) {
            }
    }
    const auto& bucket = byLength_[length];
    return entries_[bucket[random.Below(static_cast<int>(bucket.size()))]];
}

} // namespace lexigrab
