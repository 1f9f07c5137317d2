// Fuzz target: an arbitrary word-list file, then a script of turns and
// claims with arbitrary words (any bytes, any length) from every source.
// Nothing may crash, and the state must stay consistent: no letter is ever
// created or lost, and every count matches what it counts.
//
// Input: <word-list file bytes> 0xFF <script>. Script steps, one byte each
// followed by their operands: turn a letter; a local, client or computer
// claim of a given word; a claim of a word-list entry; a claim made of table
// and held letters (so that successful claims are reached too).
#include "ComputerDictionary.h"
#include "MainDictionary.h"
#include "RandomSource.h"
#include "RecorderPlatform.h"
#include "WordList.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace lexigrab;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckConsistent(const GameState& s)
{
    Check(s.tableCount == static_cast<std::int32_t>(s.TableLetters.size()));
    Check(s.pool.remaining == static_cast<std::int32_t>(s.pool.letters.size()));
    std::array<std::uint32_t, 26> poolCounts{};
    for (char c : s.pool.letters) {
        Check(c >= 'A' && c <= 'Z');
        ++poolCounts[c - 'A'];
    }
    Check(poolCounts == s.pool.counts);
    for (const auto& side : s.sides) {
        Check(side.count == static_cast<std::int32_t>(side.words.size()));
        Check(side.words.size() <= kWordSlots);
        Check(side.histories.size() == side.words.size());
        for (std::size_t i = 0; i < side.words.size(); ++i) {
            Check(side.words[i].size() >= kMinWordLength);
            Check(side.histories[i].back() == side.words[i]);
        }
    }
    const auto everywhere = test::LettersEverywhere(s);
    std::size_t letters = s.pool.letters.size() + s.TableLetters.size();
    for (const auto& side : s.sides)
        for (const auto& w : side.words)
            letters += w.size();
    for (int i = 0; i < 26; ++i)
        Check(everywhere[i] == static_cast<int>(kLetterDistribution[i]));
    Check(letters == kPoolSize); // nothing but the bag's letters anywhere
}

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool Done() const { return pos_ >= data_.size(); }
    std::uint8_t Byte() { return Done() ? 0 : static_cast<std::uint8_t>(data_[pos_++]); }
    // A word of any length: a length byte, scaled up on request, then bytes.
    std::string Word(bool longer)
    {
        const std::size_t n = Byte();
        return Bytes(longer ? n * 64 : n);
    }
    std::string Bytes(std::size_t n)
    {
        n = std::min(n, data_.size() - std::min(pos_, data_.size()));
        std::string s(data_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xFF');
    const std::string_view file = input.substr(0, split);
    Reader script(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

    const std::vector<std::string> entries = ParseWordList(file);
    test::RecorderPlatform platform;
    SeededRandom random(static_cast<std::uint32_t>(size));
    MainDictionary dictionary;
    dictionary.SetContents(std::string(file));
    Check(dictionary.Size() == entries.size());
    for (const std::string& e : entries)
        Check(dictionary.IsWord(e));
    GameState state(platform, random, dictionary);
    platform.state = &state;
    platform.players[1] = {"ONE", "Team 1"};
    platform.players[2] = {"TWO", "Team 2"};

    ComputerDictionary computer;
    computer.SetEntries(entries);
    if (computer.HasTriableWords())
        for (int i = 0; i < 8; ++i)
            Check(computer.DrawWord(random).size() >= kComputerMinLength);

    state.isHost = true;
    state.connected = true;
    state.vsComputer = true;
    state.inProgress = true;
    state.ownTeam = "Team 1";
    state.ComputerGate = true;
    state.penaltyWord = script.Byte() & 1;

    for (int steps = 0; !script.Done() && steps < 400; ++steps) {
        const std::uint8_t op = script.Byte();
        switch (op % 8) {
        case 0: state.TurnLetter(); break;
        case 1:
            state.PenaltyLock = false;
            state.Claims().EnterLocalWord(script.Word(op & 0x80));
            break;
        case 2: state.Claims().ClientClaim(op >> 3 & 3, script.Word(op & 0x80)); break;
        case 3: state.Claims().ComputerClaim(script.Word(op & 0x80)); break;
        case 4: state.Claims().Validate(op & 8, script.Word(op & 0x80), op >> 4); break;
        case 5:
            if (!entries.empty())
                state.Claims().Validate(op & 8, entries[script.Byte() % entries.size()], kComputer);
            break;
        case 6: {
            // A word of table letters, picked by the next bytes.
            std::string w;
            for (int n = script.Byte() % 12; n > 0 && !state.TableLetters.empty(); --n)
                w += state.TableLetters[script.Byte() % state.TableLetters.size()];
            state.Claims().Validate(op & 8, w, kComputer);
            break;
        }
        case 7: {
            // A held word, rearranged and grown by table letters.
            const auto& words = state.sides[op >> 3 & 1].words;
            if (words.empty())
                break;
            std::string w = words[script.Byte() % words.size()];
            for (int n = script.Byte() % 5; n > 0 && !state.TableLetters.empty(); --n)
                w += state.TableLetters[script.Byte() % state.TableLetters.size()];
            if (!w.empty())
                std::swap(w[0], w[script.Byte() % w.size()]);
            state.Claims().Validate(op & 16, w, kComputer);
            break;
        }
        }
        CheckConsistent(state);
        platform.sent.clear();
    }
    return 0;
}
