// Random claim states built to hit every rule of the claim search: steals,
// extensions and rearrangements, every refused ending and RE/ER rule,
// repeated letters, histories and refused-word records; and claims likely
// to matter in them.
#pragma once

#include "ClaimSearch.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace lexigrab::test {

// Builds random positions for testing a claim search, and a word to claim in each. Generator fills
// a RandomState with table letters, words and histories, then picks a claim from that same state.
// Picking a claim can add letters to the table, so take the view afterwards. The view points into
// the state, which must outlive it.
struct RandomState {
    std::string table;
    std::vector<std::string> own, other;
    std::vector<WordHistory> ownHistory, otherHistory;
    InvalidWordRecord invalid;
    bool consultInvalid = false;

    ClaimView View() const
    {
        ClaimView v;
        v.table = table;
        v.ownWords = &own;
        v.ownHistories = &ownHistory;
        v.otherWords = &other;
        v.otherHistories = &otherHistory;
        // Null means no record is consulted at all; a consulted record may still be empty.
        v.invalidWords = consultInvalid ? &invalid : nullptr;
        return v;
    }
};

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // n must be at least 1: Below(0) would ask for the invalid range 0 to -1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Below(100) < percent; }

    // Few distinct letters, so that letters repeat and endings occur.
    char Letter() { return "EESRDYLITNGAFOPR"[Below(16)]; }

    std::string Word(int minLength, int maxLength)
    {
        std::string w;
        const int length = minLength + Below(maxLength - minLength + 1);
        if (Chance(20))
            w = "RE";
        while (static_cast<int>(w.size()) < length)
            w += Letter();
        // Overwrites the last two letters, so the length holds: RE and ER at length 4 give REER.
        // With a minLength under 2, size() - 2 could wrap round.
        if (Chance(15))
            w.replace(w.size() - 2, 2, "ER");
        return w;
    }

    // Claim picks from these with a literal 14, which must match the number of entries.
    static constexpr const char* kEndings[] = {"S",  "R",   "D",   "Y",   "ED",  "ER",   "ES",
                                               "LY", "ING", "EST", "FUL", "ERS", "NESS", "ENED"};

    RandomState State()
    {
        RandomState s;
        const int tableSize = Below(11);
        for (int i = 0; i < tableSize; ++i)
            s.table += Letter();
        for (auto* words : {&s.own, &s.other}) {
            const int count = Below(4);
            for (int i = 0; i < count; ++i)
                words->push_back(Word(4, 6));
        }
        // Needs both word lists filled: history i belongs to word i and ends with its current
        // form.
        for (auto [words, histories] : {std::pair{&s.own, &s.ownHistory}, std::pair{&s.other, &s.otherHistory}}) {
            for (const std::string& w : *words) {
                WordHistory h;
                if (Chance(40))
                    h.push_back(Word(4, 5));
                h.push_back(w);
                histories->push_back(h);
            }
        }
        s.consultInvalid = Chance(30);
        if (s.consultInvalid)
            for (int i = Below(3); i > 0; --i)
                s.invalid.push_back(Word(4, 7));
        return s;
    }

    // A claimed word likely to matter in state s.
    std::string Claim(RandomState& s)
    {
        std::vector<std::string> held = s.own;
        held.insert(held.end(), s.other.begin(), s.other.end());
        const int kind = Below(10);
        if (kind < 6 && !held.empty()) {
            std::string base = held[Below(static_cast<int>(held.size()))];
            std::string w = base;
            if (Chance(50)) {
                // A refused ending (or one close to it); make its letters available.
                std::string ending = kEndings[Below(14)];
                // Doubles the last letter first: DROP becomes DROPPER or DROPPERS.
                if (Chance(20))
                    ending = std::string(1, base.back()) + (Chance(50) ? "ER" : "ERS");
                w += ending;
                if (Chance(80))
                    s.table.insert(static_cast<std::size_t>(Below(static_cast<int>(s.table.size()) + 1)), ending);
            } else {
                // Letters are picked without being removed, so a claim can use one more often than
                // the table has it.
                for (int i = Below(5); i > 0 && !s.table.empty(); --i)
                    w += s.table[Below(static_cast<int>(s.table.size()))];
            }
            if (Chance(50))
                std::shuffle(w.begin(), w.end(), rng_);
            if (Chance(10) && w.size() > base.size())
                w = "RE" + w.substr(2);
            return w;
        }
        // Testing for less than 8 also catches kinds 0 to 5 when no word is held.
        if (kind < 8 && s.table.size() >= 4) {
            std::string w = s.table;
            std::shuffle(w.begin(), w.end(), rng_);
            // A table of four letters gives length 4; one of ten gives 4 to 7.
            return w.substr(0, 4 + Below(std::min<int>(4, static_cast<int>(w.size()) - 3)));
        }
        if (kind == 8 && !s.ownHistory.empty()) {
            // An earlier form, or a piece of one.
            const auto& h = s.ownHistory[Below(static_cast<int>(s.ownHistory.size()))];
            const std::string& f = h[Below(static_cast<int>(h.size()))];
            // Drops at most the last letter and keeps at least four.
            return f.substr(0, std::max<std::size_t>(4, f.size() - Below(2)));
        }
        return Word(4, 8);
    }

private:
    // All draws share this engine, so adding or reordering one changes what a given seed produces
    // from there on.
    std::mt19937 rng_;
};

} // namespace lexigrab::test
