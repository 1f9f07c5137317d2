/*
 * Judges claims typed locally, sent by clients or made by computer players, and carries out or
 * refuses them. The three entry methods check who may claim, and for human players also word
 * length and dictionary, before they meet in Validate. Validate looks for a claim, then either
 * changes the game state and broadcasts it or passes the word to Refuse. On a connected machine
 * that is not the host, a typed word is only sent on. Entry methods hold the state's lock when
 * they call Validate, which locks again, so the same thread must be able to take it twice.
 */
#include "ClaimValidator.h"

#include "GameState.h"
#include "MainDictionary.h"
#include "Protocol.h"

#include <algorithm>
#include <optional>

namespace lexigrab {

namespace game = protocol::game;

ClaimValidator::ClaimValidator(GameState& state) : state_(state) {}

// Builds a view from the credited side's standpoint and leaves the decision to FindClaim. It takes
// no lock itself and the view points into the live state, so the caller must hold the lock, as
// Validate does.
ClaimMatch ClaimValidator::Find(bool creditSide0, std::string_view word) const
{
    const int own = creditSide0 ? 0 : 1;
    const TeamSide& s = state_.sides[own];
    const TeamSide& t = state_.sides[1 - own];
    ClaimView view;
    view.table = state_.TableLetters;
    view.ownWords = &s.words;
    view.ownHistories = &s.histories;
    view.otherWords = &t.words;
    view.otherHistories = &t.histories;
    // Refused words count only when penaltyWord is 1; otherwise the view's pointer stays null and
    // FindClaim skips that test.
    if (state_.penaltyWord == 1)
        view.invalidWords = &state_.sides[ConsultedRecord(own)].invalidWords;
    return FindClaim(view, word);
}

void ClaimValidator::Validate(bool creditSide0, std::string_view word, ClaimSource source)
{
    auto lock = state_.Lock();
    // Nothing is reported here, because EnterLocalWord and ClientClaim have already answered a
    // word that is too short.
    if (static_cast<int>(word.size()) < kMinWordLength)
        return;
    // Every held word has a history slot, however the list was filled.
    for (TeamSide& side : state_.sides) {
        // This must come before Find: an empty history blocks nothing, so a held word could be
        // claimed again as itself. Resizing also drops histories beyond the last word.
        side.histories.resize(side.words.size());
        for (std::size_t i = 0; i < side.words.size(); ++i)
            if (side.histories[i].empty())
                side.histories[i].push_back(side.words[i]);
    }
    const int side = creditSide0 ? 0 : 1;
    const ClaimMatch match = Find(creditSide0, word);
    if (match.kind == ClaimKind::None) {
        Refuse(side, word, source);
        return;
    }
    GamePlatform& platform = state_.Platform();
    // The local player is recorded under the host's id; other sources keep their own id.
    const std::int32_t claimer = source == kLocalPlayer ? kHostPlayer : source;
    // The record must be made before ApplyClaim, since the match's index points into the word
    // lists as they stood before the claim.
    ClaimRecord record = Describe(side, match, word);
    record.claimer = claimer;
    // Computer seats are looked up before the platform's players. If neither knows the source, the
    // name stays empty and the claim still counts.
    if (source == kLocalPlayer)
        record.claimerName = state_.ownName;
    else if (source == kComputer)
        record.claimerName = kComputerName;
    else if (const ComputerSeat* seat = state_.FindComputerSeat(source))
        record.claimerName = seat->info.name;
    else if (const auto player = platform.FindPlayer(source))
        record.claimerName = player->name;
    state_.ApplyClaim(side, match, word);
    state_.RecordClaim(std::move(record));

    // The broadcasts follow ApplyClaim so that they send the table and word lists as the claim
    // left them.
    state_.BroadcastLetterState();
    state_.BroadcastWordLists();
    platform.Broadcast(game::kLastClaimer, std::to_string(claimer));
    platform.Broadcast(game::kLastWord, word);
    state_.LastClaim.claimer = claimer;
    state_.LastClaim.word = std::string(word);
    platform.StartTimer(kClaimerTimer, 3000);
    platform.StartTimer(kClaimWordTimer, 3000);
    platform.Redraw();
}

ClaimRecord ClaimValidator::Describe(int side, const ClaimMatch& match, std::string_view word) const
{
    ClaimRecord r;
    r.side = side;
    r.kind = match.kind;
    r.word = std::string(word);
    // For a new word the index is -1 and this conversion gives a huge number, so `at` may be used
    // only in the two branches below.
    const auto at = static_cast<std::size_t>(match.wordIndex);
    if (match.kind == ClaimKind::Steal) {
        r.base = state_.sides[1 - side].words[at];
        r.fromIndex = match.wordIndex;
    } else if (match.kind == ClaimKind::Extend) {
        r.base = state_.sides[side].words[at];
        r.ownIndex = match.wordIndex;
    }
    // A new word has an empty base, so all its letters count as added.
    r.added = AddedLetters(word, r.base);
    return r;
}

void ClaimValidator::AnnounceInvalidWord(const std::string& name, std::string_view word)
{
    // One line is built for both uses, so the local chat and the other machines show the same
    // text.
    std::string line = name + kTypedInvalidWord;
    line += word;
    state_.Platform().AddChatLine(ChatKind::Public, line);
    state_.Platform().Broadcast(game::kPublicChat, line);
}

void ClaimValidator::Refuse(int side, std::string_view word, ClaimSource source)
{
    GamePlatform& platform = state_.Platform();
    const std::string w(word);
    // The public announcement depends on the same setting that makes refused words block later
    // claims.
    const bool announce = state_.penaltyWord == 1;
    // A computer player's failed try costs it nothing and is never reported.
    if (source == kComputer || IsComputerSeat(source))
        return;
    if (source == kLocalPlayer) {
        if (announce)
            AnnounceInvalidWord(state_.ownName, w);
        state_.RecordInvalidWord(0, w, true);
        platform.ShowMessage(kWordNotValid);
        return;
    }
    const auto player = platform.FindPlayer(source);
    // A client that can no longer be found gets an empty name, and the refusal still goes ahead.
    const std::string name = player ? player->name : std::string();
    // Sides are numbered as the host sees them: 1 is a client on the other side, 0 a client
    // credited to the host's own side.
    if (side == 1) {
        if (announce)
            AnnounceInvalidWord(name, w);
        platform.SendTo(source, game::kNotice, kWordNotValid);
        platform.SendTo(source, game::kInvalidWord, "");
        // With vsComputer set, the word is not entered in side 1's record.
        if (!state_.vsComputer)
            state_.RecordInvalidWord(1, w, false);
    } else {
        platform.SendTo(source, game::kInvalidWord, "");
        if (announce)
            AnnounceInvalidWord(name, w);
        platform.SendTo(source, game::kNotice, kWordNotValid);
        // The kInvalidWord locks the client who typed it; the host's own entry
        // stays open, since the penalty is an individual one.
        state_.RecordInvalidWord(0, w, false);
    }
}

void ClaimValidator::EnterLocalWord(std::string_view word)
{
    auto lock = state_.Lock();
    if (word.empty() || state_.PenaltyLock)
        return;
    GamePlatform& platform = state_.Platform();
    const bool spectator = state_.ownTeam == kSpectator;
    // A client sends its word unchecked, apart from being non-empty and not locked out; length and
    // dictionary are tested by ClientClaim on the host. A spectator's word goes nowhere.
    if (state_.connected && !state_.isHost) {
        if (!spectator) {
            state_.lastTypedWord = std::string(word);
            platform.Broadcast(game::kClaim, word);
        }
        return;
    }
    // Beyond this point the machine judges the word itself, either as a connected host who is
    // playing or in a running game against the computer.
    const bool hosting = state_.isHost && state_.connected && !spectator;
    const bool single = state_.vsComputer && state_.inProgress;
    if (!hosting && !single)
        return;
    // Stored before the checks, so the last typed word is kept even when it is refused.
    state_.lastTypedWord = std::string(word);
    // A word that is too short only brings a message, while one missing from the dictionary is
    // also recorded as invalid.
    if (static_cast<int>(word.size()) < kMinWordLength) {
        platform.ShowMessage(kWordTooShort);
        return;
    }
    if (!state_.Dictionary().IsWord(word)) {
        state_.RecordInvalidWord(0, std::string(word), true);
        platform.ShowMessage(kWordNotInDictionary);
        return;
    }
    // The local player is credited to side 0 here, hence the fixed true.
    Validate(true, word, kLocalPlayer);
}

void ClaimValidator::ClientClaim(int connectionId, std::string_view word)
{
    auto lock = state_.Lock();
    if (!state_.isHost)
        return;
    GamePlatform& platform = state_.Platform();
    // Only playing members of the player list may claim.
    const auto player = platform.FindPlayer(connectionId);
    if (!player || player->team == kSpectator)
        return;
    if (static_cast<int>(word.size()) < kMinWordLength) {
        platform.SendTo(connectionId, game::kNotice, kWordTooShort);
        return;
    }
    if (!state_.Dictionary().IsWord(word)) {
        platform.SendTo(connectionId, game::kInvalidWord, "");
        platform.SendTo(connectionId, game::kNotice, kWordNotInDictionary);
        return;
    }
    // Side 0 is the host's own team, so a client on that team is credited there and a client on
    // another team to side 1.
    Validate(player->team == state_.ownTeam, word, connectionId);
}

void ClaimValidator::ComputerClaim(std::string_view word, ClaimSource who)
{
    auto lock = state_.Lock();
    // A source without a side gives an empty optional, which must be ruled out before it is read
    // below.
    const std::optional<int> side = state_.ComputerSide(who);
    if (!side || !state_.ComputerMayClaim(who))
        return;
    // Unlike the other two entry methods, this one makes no dictionary check, so the caller must
    // pass a word that is in it.
    Validate(*side == 0, word, who);
}

} // namespace lexigrab
