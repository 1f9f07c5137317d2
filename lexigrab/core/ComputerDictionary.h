// ComputerDictionary: the list of "computerdictionary.txt" from which a
// computer player draws the words it tries. Owned by one ComputerWorker.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace lexigrab {

class RandomSource;
struct FinalPosition;

inline constexpr const char* kComputerDictionaryFileName = "computerdictionary.txt";
inline constexpr const char* kComputerDictionaryLoadFailed = "The computer's dictionary was not loaded properly";

// Lengths the computer tries: 4 to 10 letters.
inline constexpr int kComputerMinLength = 4;
inline constexpr int kComputerMaxLength = 10;

// The computer's chances on one position: which of its entries can be
// claimed there, and how likely one try (DrawWord, then a claim) is to hit
// one of them.
struct ClaimOdds {
    // The chance that a try draws an entry that can be claimed.
    double chance = 0;
    // The claimable entries (indices into Entries()) per length, and the
    // chance that a try draws one of them, per length.
    std::array<std::vector<std::size_t>, kComputerMaxLength + 1> claimable;
    std::array<double, kComputerMaxLength + 1> byLength{};
};

class ComputerDictionary {
public:
    // Appends every line of `path` (same format as the main dictionary).
    // Returns false when the file cannot be read; the list is then unchanged.
    bool LoadComputerDictionary(const std::string& path);
    // The same as LoadComputerDictionary.
    bool Load(const std::string& path) { return LoadComputerDictionary(path); }
    // Replaces the list (tests, fuzzing).
    void SetEntries(std::vector<std::string> entries);

    const std::vector<std::string>& Entries() const { return entries_; }
    // True when some entry has a length the computer tries.
    bool HasTriableWords() const;

    // Draws the next word to try: a length from the computer's length table
    // (see DrawWordLength), redrawn while no entry has that length, then one
    // of the entries of that length, uniformly. Must not be called when
    // HasTriableWords() is false.
    const std::string& DrawWord(RandomSource& random) const;

    // The odds of DrawWord's tries on `position`, for claims credited to
    // `side` (the single-player computer's is side 1).
    ClaimOdds OddsOn(const FinalPosition& position, int side = 1) const;
    // The word a successful try claims: an entry of `odds`, drawn as likely
    // as DrawWord would have drawn it. Must not be called with a zero chance.
    const std::string& DrawClaim(const ClaimOdds& odds, RandomSource& random) const;

private:
    void Index();

    std::vector<std::string> entries_;
    // Entry indices by length, for lengths kComputerMinLength..kComputerMaxLength.
    std::array<std::vector<std::size_t>, kComputerMaxLength + 1> byLength_;
};

} // namespace lexigrab
