// ClaimValidator: decides whether a claimed word is accepted and applies it
// to GameState (steal, extension or new word), or refuses it with the
// penalties of the claim's source. Runs on the authoritative machine only.
#pragma once

#include "ClaimRecord.h"
#include "ClaimSearch.h"
#include "LexigrabCore.h"

#include <string>
#include <string_view>

namespace lexigrab {

class GameState;

// Texts of the refusals.
inline constexpr const char* kWordTooShort = "Word is Not Long Enough";
inline constexpr const char* kWordNotInDictionary = "The word you entered was not found in the dictionary";
inline constexpr const char* kWordNotValid = "The Word You Entered is Not a Valid Word";
inline constexpr const char* kTypedInvalidWord = " typed invalid word ";

class ClaimValidator {
public:
    explicit ClaimValidator(GameState& state);

    // The claim procedure: credits side 0 when `creditSide0`, else side 1.
    // On success the state changes and the new state, the claimer and the
    // word are broadcast; on failure the source's penalties apply (nothing
    // at all for the computer). Words shorter than four letters change
    // nothing (the entries below refuse them before).
    void Validate(bool creditSide0, std::string_view word, ClaimSource source);

    // Enter Word (button or Enter key) with the entry box's text. On a
    // playing client it sends the claim to the host; on the host or in a
    // single-player game it checks the length and the dictionary and runs
    // Validate for side 0.
    void EnterLocalWord(std::string_view word);
    // A client's claim (kClaim) received by the host from `connectionId`.
    void ClientClaim(int connectionId, std::string_view word);
    // A word computer player `who` tries (its worker posts it): Validate for
    // its side (GameState::ComputerSide) while it may claim
    // (GameState::ComputerMayClaim). The single-player opponent (kComputer)
    // plays side 1; a computer player seated in a network game, its team's
    // side. A try that fails is silent. Window thread only.
    void ComputerClaim(std::string_view word, ClaimSource who = kComputer);

    // What Validate would do with `word` for the credited side, without
    // changing anything. The caller holds the game lock.
    ClaimMatch Find(bool creditSide0, std::string_view word) const;

    // Which side's refused words test (d) consults for a claim credited to
    // `creditedSide`: the claiming side's own ("Team Cannot Enter Word Again").
    static int ConsultedRecord(int creditedSide) { return creditedSide; }

private:
    // The record of a claim `match` found for `side`, before it is applied.
    ClaimRecord Describe(int side, const ClaimMatch& match, std::string_view word) const;
    void Refuse(int side, std::string_view word, ClaimSource source);
    void AnnounceInvalidWord(const std::string& name, std::string_view word);

    GameState& state_;
};

} // namespace lexigrab
