// GameState: the whole play state of one lexigrab program, and the
// operations on it: the bag and the table, both sides' words, the turn
// clock, pause and the end of a game. Claims are ClaimValidator's business
// (Claims()); the computer opponent is a ComputerWorker started by timer 4,
// and the computer players the host of a network game seats
// (SeatComputerPlayers) have a ComputerWorker each.
//
// How the window drives it: construct it with its GamePlatform; start the
// MainDictionary load on the first paint; call StartSinglePlayerGame,
// StartNetworkGame or LeaveGame as games begin and end; route every timer
// the platform runs to OnTimer; route Enter Word to Claims().EnterLocalWord
// and the turn buttons to Pause, Unpause and NextLetter; on the host, hand
// kClaim messages to Claims().ClientClaim; on a client, apply the host's
// messages with the Apply* setters; read the fields to paint.
//
// Threading contract. GameState belongs to the window thread: timers, keys,
// buttons and received messages call into it there. The only other thread
// that looks at it is a computer player's worker, which reads the table and
// the words (under Lock()) to see whether a word it drew can be claimed, and
// then hands the word to the window thread through
// GamePlatform::PostToWindowThread; the claim itself is applied there.
//  - Every public operation below takes Lock() itself (it is recursive).
//  - Code outside the core that writes fields directly (settings, the
//    client-side replica) must hold Lock() while it does. Reading fields on
//    the window thread (e.g. to paint) needs no lock: no other thread writes.
//  - quitRequested, ComputerGate and computerLevel are atomics (the gate
//    also wakes whoever waits on it); any thread may read them. So are the
//    gates and levels of the seated computer players (ComputerSeat).
#pragma once

#include "AvailableClaims.h"
#include "ClaimRecord.h"
#include "ClaimValidator.h"
#include "ComputerDictionary.h"
#include "ComputerSeat.h"
#include "GamePlatform.h"
#include "GateFlag.h"
#include "LexigrabCore.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrab {

class ComputerWorker;
class MainDictionary;
class RandomSource;

// The undrawn letters.
struct LetterPool {
    // The undrawn letters; after a reset A to Z in order, each repeated as
    // often as the distribution gives it ("AAAAAAABBCCCDDDD...Z").
    std::string letters;
    // Undrawn letters per letter, A to Z.
    std::array<std::uint32_t, 26> counts{};
    // Undrawn letters in all; equals letters.size() on the authoritative machine.
    std::int32_t remaining = 0;
};

// How many of each letter a full bag holds, A to Z (90 in all).
inline constexpr std::array<std::uint32_t, 26> kLetterDistribution{7, 2, 3, 4, 10, 2, 3, 3, 4, 2, 2, 4, 4,
                                                                   5, 5, 2, 2, 5,  4, 4, 5, 2, 2, 1, 2, 1};

// One side's words. Side 0 is the host's team (the human player alone
// against the computer), side 1 everybody else. On a client side 0 holds
// the client's own team's words.
struct TeamSide {
    // TeamWords: held words, oldest first.
    std::vector<std::string> words;
    // Word count; equals words.size() except briefly on a client replica.
    std::int32_t count = 0;
    // WordHistory slots parallel to `words` (authoritative machine only).
    std::vector<WordHistory> histories;
    // Words refused for this side's players.
    InvalidWordRecord invalidWords;
};

// The last successful claim, shown for three seconds.
struct LastClaimInfo {
    // kNobody, kHostPlayer, kComputer or a client connection id.
    std::int32_t claimer = kNobody;
    std::string word;
};

enum class GameResult : int { Won = 1, Lost = 2, Tied = 3 };

class GameState {
public:
    GameState(GamePlatform& platform, RandomSource& random, const MainDictionary& dictionary);
    ~GameState(); // stops the computer opponent
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // ---- Letters
    LetterPool pool;
    // The turned letters not yet used in a word, in turning order.
    std::string TableLetters;
    std::int32_t tableCount = 0;
    // One value 0..25 per turned letter (for the Dirty letter display);
    // cleared at a reset, never shortened when letters leave the table.
    std::vector<std::uint32_t> RandomPlacement;

    // ---- Sides
    std::array<TeamSide, 2> sides;

    // ---- Turn and clock
    int TurnMethod = kTurnAtInterval;   // setting "Turn Method"
    int turnSpeedMs = 10000;            // setting "Turn Speed"
    int countdown = 0;                  // seconds until the next letter
    int hostTurnMethod = kTurnRandomly; // on a client: the host's turn method

    // ---- Flags
    bool inProgress = false;
    bool paused = false;
    bool isHost = false;     // authoritative machine (single-player included)
    bool connected = false;  // a network game is joined or hosted
    bool vsComputer = false; // single-player game against the computer
    std::atomic<bool> quitRequested{false};
    bool PenaltyLock = false;
    // Opened by timer 6, shut at every turned letter; the computer opponent
    // sleeps on it while it is shut.
    GateFlag ComputerGate{false};
    // Counts the changes to what can be claimed (the table, the words, the
    // refused words); every change also wakes the computer opponent.
    std::atomic<std::uint64_t> claimableChanges{0};
    LastClaimInfo LastClaim;
    // What the last claim did (shown with LastClaim, cleared with its word)
    // and every claim of this game in order. Kept by clients too, worked out
    // from the word lists the host sends.
    ClaimRecord lastRecord;
    std::vector<ClaimRecord> moveLog;
    // When this game began (GamePlatform::NowMs).
    std::int64_t gameStartMs = 0;

    // ---- Settings the rules read (the window layer keeps them in step
    // with the settings store)
    std::string ownName = "My Words";      // "Name"
    std::string ownTeam;                   // own row's team in the player list
    bool showClock = true;                 // "Show Clock"
    int penaltyTime = 1;                   // "PenaltyTime"
    int penaltyTimeSeconds = 5;            // "PenaltyTimeSeconds"
    int penaltyWord = 0;                   // "PenaltyWord"
    int hostPenaltyTime = 1;               // on a client: announced with kPenaltyTime
    int hostPenaltyTimeSeconds = 5;        // on a client: announced with kPenaltySeconds
    std::string cpuLevelName = "Beginner"; // "Cpu Level"
    std::atomic<int> computerLevel{4};     // level number of cpuLevelName
    // The word the local player last entered (a client's kInvalidWord records it).
    std::string lastTypedWord;
    // Where the computer opponent reads its word list.
    std::string computerDictionaryPath = kComputerDictionaryFileName;
    // Whether the computer opponent's thread runs at idle priority. Only
    // tests turn it off: on a busy machine an idle thread may not run at all.
    bool computerAtIdlePriority = true;

    // The lock that serializes the computer opponent with the window thread.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const;
    // The same lock if it is free right now (the worker polls with it, so
    // that stopping the worker never waits on a lock the stopper holds).
    [[nodiscard]] std::unique_lock<std::recursive_mutex> TryLock() const;

    // ---- Operations (authoritative machine unless noted)

    // New game with the same players: a full bag, empty table and sides,
    // records and chat lines cleared; restarts the turn clock on the host
    // with turn method 0.
    void ResetGame();
    // (Re)starts timers 1 and 2 with a full interval, announces the clock
    // (kClock, kTurnMethod) and redraws.
    void StartTurnClock();
    // Timer 1, or the Next Letter button: turns one letter onto the table,
    // or ends the game when the bag is already empty.
    void TurnLetter();
    // The Next Letter button: TurnLetter on the host of a running game with
    // turn method 2 (manual turning).
    void NextLetter();
    // Timer 2: counts the clock down and draws it when it is shown.
    void ClockTick();
    // Pause / Unpause buttons (and Space). On the host of a running game with
    // turn method 0 they stop or restart the turning; on a client they send
    // the request kPauseRequest / kUnpauseRequest when the host's turn
    // method is 0.
    void Pause();
    void Unpause();
    // Dispatches a firing of timer `id` (see TimerId). Called by the window
    // layer for every timer it runs for the core.
    void OnTimer(int id);

    // Starts a single-player game against "COMPUTER": flags set, a fresh
    // game, the clock (turn method 0) and timer 4 for the computer opponent.
    void StartSinglePlayerGame();
    // Starts a network game after the launch: `host` for the authoritative
    // machine. The host announces its penalty settings and starts the clock.
    void StartNetworkGame(bool host);
    // Ends any game (the final steps of a disconnect): stops the workers and
    // timers, clears the flags and resets the state. Sends nothing.
    void LeaveGame();

    // The host of a network game tells every client its penalty settings
    // (kPenaltyTime, kPenaltySeconds): at the launch and whenever the
    // Options dialog changes them. Does nothing anywhere else.
    void AnnouncePenalties();
    // The Options dialog accepted a turn method and speed (outside a running
    // game this only sets them and the clock value). In a running game
    // on the host, a method 0 restarts the clock at once with the new speed
    // (and unpauses); a change from 0 to manual turning stops the clock and
    // announces the method (kTurnMethod). Shows the matching turn button.
    void ApplyTurnSettings(int method, int speedMs);

    // Sets "Cpu Level"; a name outside the level table keeps the previous
    // level number in effect. Always set the level through here.
    void SetCpuLevel(const std::string& name);
    // True while "Cpu Level" is "None". Any thread.
    bool ComputerLevelIsNone() const { return levelIsNone_; }

    // The table, both sides' words with their histories and refused words,
    // and whether refused words block claims: what the claim search sees.
    FinalPosition Position() const;

    // Result for side 0: won when it holds more words than side 1.
    GameResult Result() const;
    std::int32_t OwnCount() const { return sides[0].count; }
    std::int32_t OtherCount() const { return sides[1].count; }

    // Applies a claim found by the claim search for `side`: a steal moves
    // the word and its history over, an extension replaces the word in
    // place, a new word starts a history; the used table letters go.
    void ApplyClaim(int side, const ClaimMatch& match, std::string_view word);
    // Counts a change to what can be claimed (claimableChanges). Called by
    // every operation that changes the table, the words or the refused words.
    void NoteClaimableChange();
    // Times `record`, makes it the last claim's record and appends it to the
    // move log. Called for every successful claim.
    void RecordClaim(ClaimRecord record);
    // Records `word` as refused for `side`; with `withTimeLock` the local
    // player's penalty lock starts when the individual penalty applies.
    void RecordInvalidWord(int side, const std::string& word, bool withTimeLock);
    // Broadcasts the table, pool, table count, remaining and counts.
    void BroadcastLetterState();
    // Broadcasts both sides' words and counts.
    void BroadcastWordLists();

    // ---- Client side: applying the host's messages (Protocol.h) to the replica.
    void ApplyTable(std::string letters);                     // kTable
    void ApplyCounts(const std::array<std::uint32_t, 26>& c); // kLetterCounts
    void ApplyPool(std::string letters);                      // kPool
    void ApplyTableCount(std::int32_t n);                     // kTableCount
    void ApplyRemaining(std::int32_t n);                      // kRemaining
    void ApplyLastClaimer(std::int32_t id);                   // kLastClaimer
    void ApplyLastWord(std::string word);                     // kLastWord
    void ApplyPoolExhausted();                                // kPoolExhausted
    void ApplyHostRestarted();                                // kHostRestarted
    void ApplyHostPaused(bool nowPaused);                     // kPaused / kUnpaused
    // A word list or count of the host: `tag` is the message's (kHostSide1Words,
    // kHostSide0Words, kHostSide1Count or kHostSide0Count); `hostIsOwnTeam`
    // says whether the host's row has this client's team. The client's side 0
    // always gets its own team's words (protocol::ClientSideFor).
    void ApplyWordList(std::string_view tag, bool hostIsOwnTeam, std::vector<std::string> words);
    void ApplyWordCount(std::string_view tag, bool hostIsOwnTeam, std::int32_t n);
    void ApplyPenaltyNotice();                 // kInvalidWord
    void ApplyHostPenaltyTime(int value);      // kPenaltyTime
    void ApplyHostPenaltySeconds(int seconds); // kPenaltySeconds
    void ApplyClock(int seconds);              // kClock
    void ApplyHostTurnMethod(int method);      // kTurnMethod

    // The claim procedure and its three entries.
    ClaimValidator& Claims() { return claims_; }

    GamePlatform& Platform() { return platform_; }
    RandomSource& Random() { return random_; }
    const MainDictionary& Dictionary() const { return dictionary_; }

    // ---- Computer players of a network game (host)

    // Seats these computer players, in place of any seated before (whose
    // workers stop). Their workers run from the start of the network game
    // this machine hosts (StartNetworkGame), or at once when one is running,
    // until the game is left (LeaveGame). Their rows in the player list are
    // the caller's business: ClaimValidator finds their names and teams here.
    void SeatComputerPlayers(std::vector<ComputerSeatInfo> seats);
    const std::vector<std::unique_ptr<ComputerSeat>>& ComputerSeats() const { return seats_; }
    // The seat with this id, or nullptr.
    const ComputerSeat* FindComputerSeat(ClaimSource id) const;

    // The side the claims of computer player `who` are credited to while it
    // plays, or nothing while it does not: kComputer plays side 1 of a
    // single-player game; a seat plays its team's side (side 0 when the
    // host's team is its own) of the network game this machine hosts.
    std::optional<int> ComputerSide(ClaimSource who) const;
    // Whether computer player `who` may claim now: its gate is open and its
    // level is not "None".
    bool ComputerMayClaim(ClaimSource who) const;
    // Shuts every computer player's gate until the next turned letter (the
    // end of the pool: nobody claims behind the "Play Again?" question).
    void ShutComputerGates();

    // True while the computer opponent's worker is running.
    bool ComputerRunning() const;
    // The computer opponent's worker of this game, if it was started.
    const ComputerWorker* Computer() const { return computer_.get(); }

private:
    void EndOfGame();
    void ResetPool();
    void StartComputer();
    void StopComputer();
    // A letter was turned: every gate shuts and timer 6 is set for the
    // first one due to open.
    void ShutGatesForTurn();
    // Timer 6: opens the gates that are due and sets it for the next one.
    void OpenDueGates();
    void StartSeatWorkers();
    void StopSeatWorkers();
    bool ClockShown() const;

    GamePlatform& platform_;
    RandomSource& random_;
    const MainDictionary& dictionary_;
    ClaimValidator claims_;
    std::unique_ptr<ComputerWorker> computer_;
    std::vector<std::unique_ptr<ComputerSeat>> seats_;
    mutable std::recursive_mutex mutex_;
    std::atomic<bool> levelIsNone_{false};
    // On a client: both sides' words as they stood after the last claim (or
    // the reset), to tell what the next claim did.
    SideWords wordsAtLastClaim_;
};

} // namespace lexigrab
