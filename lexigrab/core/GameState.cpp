/*
 * Keeps the state of one game and moves it on: the pool, the letters on the table, both sides'
 * words, the timers and the computer players. On the host, OnTimer or NextLetter turns a letter,
 * which shuts the computers' gates and is broadcast; accepted claims arrive through ApplyClaim and
 * RecordClaim. On a client the Apply methods near the end copy what the host announces into the
 * same fields. A recursive lock guards the state, and changes that affect what can be claimed go
 * through NoteClaimableChange so that sleeping workers look again. Workers must be stopped before
 * the seat or state they point to goes away.
 */
#include "GameState.h"

#include "ComputerWorker.h"
#include "MainDictionary.h"
#include "Protocol.h"
#include "RandomSource.h"
#include "SkillLevel.h"

#include <algorithm>
#include <cassert>

namespace lexigrab {

namespace game = protocol::game;

namespace {

constexpr const char* kPlayAgainQuestion = "Do You Want to Play Again?";
constexpr const char* kPlayAgainTitle = "Play Again?";
constexpr const char* kHostRestartedQuestion = "The Host Abandoned Game and Started a New Game. Continue On?";
constexpr const char* kPausedNotice = "A Player Has Paused Game...";
constexpr const char* kUnpausedNotice = "A Player Has UnPaused Game...";
constexpr const char* kChatHintAll = "To Chat with all Players, press F2";
constexpr const char* kChatHintTeam = "To Chat with only your team, press F3";

// Longest penalty the lock honours, whatever a host announces.
constexpr int kMaxPenaltySeconds = 3600;

// Puts a space after each word, the last one included: CAT and DOGS become "CAT DOGS ", and an
// empty list becomes an empty string.
std::string WordsWithSpaces(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) {
        out += w;
        out += ' ';
    }
    return out;
}

} // namespace

GameState::GameState(GamePlatform& platform, RandomSource& random, const MainDictionary& dictionary)
    : platform_(platform), random_(random), dictionary_(dictionary), claims_(*this)
{
    ResetPool();
}

// Both kinds of worker hold a reference to this object, so their threads are joined before its
// members are destroyed.
GameState::~GameState()
{
    quitRequested = true;
    StopComputer();
    StopSeatWorkers();
}

// The mutex is recursive because locked methods call each other: OnTimer holds it while
// TurnLetter, and then BroadcastLetterState, take it again.
std::unique_lock<std::recursive_mutex> GameState::Lock() const
{
    return std::unique_lock(mutex_);
}

// May return a lock that is not owned, so the caller has to test owns_lock. Workers poll with it
// because StopComputer and StopSeatWorkers can join them while the window thread holds the lock; a
// blocking wait there would deadlock.
std::unique_lock<std::recursive_mutex> GameState::TryLock() const
{
    return std::unique_lock(mutex_, std::try_to_lock);
}

// Lays the letters out in alphabetical runs, without shuffling. TurnLetter picks a random position
// instead, so a letter with three tiles left is three times as likely as one with a single tile.
void GameState::ResetPool()
{
    pool.counts = kLetterDistribution;
    pool.letters.clear();
    for (int i = 0; i < 26; ++i)
        pool.letters.append(pool.counts[i], static_cast<char>('A' + i));
    pool.remaining = static_cast<std::int32_t>(pool.letters.size());
    assert(pool.remaining == kPoolSize);
}

// Clears the board, words, log and penalty, and marks the game as in progress, so a caller that
// wants it stopped must clear inProgress afterwards, as LeaveGame does. isHost, connected and
// vsComputer must already be set, since they decide whether the turn clock starts and which button
// shows.
void GameState::ResetGame()
{
    auto lock = Lock();
    const bool wasPaused = paused;
    ResetPool();
    tableCount = 0;
    for (TeamSide& side : sides)
        side = TeamSide{};
    TableLetters.clear();
    lastTypedWord.clear();
    LastClaim.word.clear();
    lastRecord = ClaimRecord{};
    moveLog.clear();
    // A client finds out what a claim did by comparing with these lists, so they have to start as
    // empty as the sides.
    wordsAtLastClaim_ = SideWords{};
    gameStartMs = platform_.NowMs();
    NoteClaimableChange();
    paused = false;
    inProgress = true;
    platform_.ClearChatLines();
    RandomPlacement.clear();
    if (PenaltyLock) {
        PenaltyLock = false;
        platform_.StopTimer(kPenaltyTimer);
        platform_.SetEnterWordEnabled(true);
    }
    // Only the authoritative machine turns letters; a client's replica
    // follows the host's clock messages instead.
    if (TurnMethod == kTurnAtInterval && isHost) {
        platform_.StopTimer(kTurnTimer);
        platform_.StopTimer(kClockTimer);
        StartTurnClock();
        // A game reset while paused runs again: offer Pause, not Unpause.
        if (wasPaused && (connected || vsComputer))
            platform_.ShowTurnButton(TurnButton::Pause);
    }
    platform_.Redraw();
}

// Begins a full interval, also after a pause, and tells the clients. The countdown is in whole
// seconds, rounded down: 7500 ms shows 7.
void GameState::StartTurnClock()
{
    auto lock = Lock();
    platform_.StopTimer(kTurnTimer);
    platform_.StopTimer(kClockTimer);
    platform_.StartTimer(kTurnTimer, turnSpeedMs);
    platform_.StartTimer(kClockTimer, 1000);
    countdown = turnSpeedMs / 1000;
    platform_.Broadcast(game::kClock, std::to_string(countdown));
    platform_.Broadcast(game::kTurnMethod, std::to_string(TurnMethod));
    platform_.Redraw();
}

// Moves one random letter from the pool to the table and announces it; an empty pool ends the game
// instead. The random draws come in a fixed order (placement, gate delays, letter), and changing
// it would change the game a given seed plays.
void GameState::TurnLetter()
{
    auto lock = Lock();
    if (!isHost)
        return;
    if (pool.remaining < 1 || pool.letters.empty()) {
        EndOfGame();
        return;
    }
    if (TurnMethod == kTurnAtInterval) {
        countdown = turnSpeedMs / 1000;
        // Restarting the one-second timer lines its ticks up with the new turn.
        platform_.StartTimer(kClockTimer, 1000);
        platform_.Broadcast(game::kClock, std::to_string(countdown));
    }
    RandomPlacement.push_back(static_cast<std::uint32_t>(random_.Below(26)));
    ShutGatesForTurn();

    // Bounded by both the count and the string, so the index stays inside the letters even if the
    // two differ.
    const int available = std::min<int>(pool.remaining, static_cast<int>(pool.letters.size()));
    const int index = random_.Below(available);
    const char letter = pool.letters[index];
    TableLetters.push_back(letter);
    if (letter >= 'A' && letter <= 'Z' && pool.counts[letter - 'A'] > 0)
        --pool.counts[letter - 'A'];
    pool.letters.erase(static_cast<std::size_t>(index), 1);
    --pool.remaining;
    ++tableCount;
    // Comes after the letter is on the table, so a woken worker that copies the position finds it
    // there.
    NoteClaimableChange();
    BroadcastLetterState();
    platform_.Redraw();
}

void GameState::NextLetter()
{
    auto lock = Lock();
    if (isHost && inProgress && (connected || vsComputer) && TurnMethod != kTurnAtInterval)
        TurnLetter();
}

// Stops the turn timer before asking, since another firing would find the pool still empty and end
// the game again. Disconnect runs only when the answer is No, and if the player then declines to
// leave, the game is reset just as for Yes.
void GameState::EndOfGame()
{
    if (TurnMethod == kTurnAtInterval) {
        platform_.StopTimer(kTurnTimer);
        platform_.StopTimer(kClockTimer);
    }
    ShutComputerGates();
    platform_.Broadcast(game::kPoolExhausted, "");
    if (!connected && !vsComputer)
        return;
    if (platform_.AskYesNo(kPlayAgainQuestion, kPlayAgainTitle) || !platform_.Disconnect()) {
        ResetGame();
        platform_.Redraw();
    }
}

// The host goes by its own turn method, a client by the one the host announced.
bool GameState::ClockShown() const
{
    if (isHost)
        return TurnMethod == kTurnAtInterval && showClock;
    return hostTurnMethod == kTurnAtInterval && connected && showClock;
}

void GameState::ClockTick()
{
    auto lock = Lock();
    // Stays at 0 once it gets there, until a turn or a host message sets it again.
    if (countdown > 0)
        --countdown;
    if (ClockShown())
        platform_.DrawClock(countdown);
}

// A client only sends a request; its own paused flag changes in ApplyHostPaused. The host acts
// only on a running, timed game that is not already paused, so a repeated request does nothing.
void GameState::Pause()
{
    auto lock = Lock();
    if (!isHost) {
        if (connected && hostTurnMethod == kTurnAtInterval)
            platform_.Broadcast(game::kPauseRequest, "");
        return;
    }
    if (!inProgress || TurnMethod != kTurnAtInterval || !(connected || vsComputer) || paused)
        return;
    platform_.StopTimer(kTurnTimer);
    platform_.StopTimer(kClockTimer);
    platform_.Broadcast(game::kPaused, "");
    paused = true;
    platform_.ShowTurnButton(TurnButton::Unpause);
    platform_.Redraw();
}

void GameState::Unpause()
{
    auto lock = Lock();
    if (!isHost) {
        if (connected && hostTurnMethod == kTurnAtInterval)
            platform_.Broadcast(game::kUnpauseRequest, "");
        return;
    }
    if (!inProgress || TurnMethod != kTurnAtInterval || !(connected || vsComputer) || !paused)
        return;
    // Sends the clock value before the unpause message, so clients have a fresh countdown when
    // they resume.
    StartTurnClock();
    platform_.Broadcast(game::kUnpaused, "");
    paused = false;
    platform_.ShowTurnButton(TurnButton::Pause);
    platform_.Redraw();
}

// Platform timers keep firing until stopped, so the one-shot cases stop their own timer first. The
// turn and clock timers are left running.
void GameState::OnTimer(int id)
{
    auto lock = Lock();
    switch (id) {
    case kTurnTimer: TurnLetter(); break;
    case kClockTimer: ClockTick(); break;
    case kPenaltyTimer:
        platform_.StopTimer(kPenaltyTimer);
        PenaltyLock = false;
        platform_.SetEnterWordEnabled(true);
        break;
    case kComputerStartTimer:
        platform_.StopTimer(kComputerStartTimer);
        if (vsComputer && isHost)
            StartComputer();
        break;
    case kClaimerTimer:
        platform_.StopTimer(kClaimerTimer);
        LastClaim.claimer = kNobody;
        platform_.Redraw();
        break;
    case kGateTimer: OpenDueGates(); break;
    case kClaimWordTimer:
        platform_.StopTimer(kClaimWordTimer);
        LastClaim.word.clear();
        lastRecord = ClaimRecord{};
        platform_.Redraw();
        break;
    default: break;
    }
}

// The previous worker is joined before quitRequested is cleared. The role flags are set before
// ResetGame, which starts the turn clock only for a host. The new worker starts later, when
// kComputerStartTimer fires.
void GameState::StartSinglePlayerGame()
{
    auto lock = Lock();
    StopComputer();
    quitRequested = false;
    connected = false;
    vsComputer = true;
    isHost = true;
    ResetGame();
    platform_.ShowTurnButton(TurnMethod == kTurnAtInterval ? TurnButton::Pause : TurnButton::NextLetter);
    platform_.StartTimer(kComputerStartTimer, ComputerStartDelayMs(random_.Unit()));
    platform_.Redraw();
}

// Does not clear the board. The role and connection flags come first because AnnouncePenalties
// returns at once without them.
void GameState::StartNetworkGame(bool host)
{
    auto lock = Lock();
    isHost = host;
    connected = true;
    inProgress = true;
    quitRequested = false;
    platform_.AddChatLine(ChatKind::Public, kChatHintAll);
    platform_.AddChatLine(ChatKind::Public, kChatHintTeam);
    if (host) {
        StartSeatWorkers();
        AnnouncePenalties();
        if (TurnMethod == kTurnAtInterval) {
            StartTurnClock();
            platform_.ShowTurnButton(TurnButton::Pause);
        } else {
            platform_.ShowTurnButton(TurnButton::NextLetter);
        }
    }
    platform_.Redraw();
}

// The order matters: workers are joined before their seats are destroyed, and isHost is cleared
// before ResetGame so that no new turn clock starts. inProgress is cleared after it, because
// ResetGame sets it.
void GameState::LeaveGame()
{
    auto lock = Lock();
    quitRequested = true;
    StopComputer();
    StopSeatWorkers();
    seats_.clear();
    isHost = false;
    connected = false;
    // Unknown until the next host announces it.
    hostTurnMethod = kTurnRandomly;
    ResetGame();
    inProgress = false;
    // ResetGame stops the turn timers only for a host, and isHost is already false here, so they
    // are stopped directly.
    for (int id : {kTurnTimer, kClockTimer, kComputerStartTimer, kGateTimer})
        platform_.StopTimer(id);
    ComputerGate = false;
    platform_.ShowTurnButton(TurnButton::None);
    vsComputer = false;
    platform_.Redraw();
}

void GameState::AnnouncePenalties()
{
    auto lock = Lock();
    if (!isHost || !connected)
        return;
    platform_.Broadcast(game::kPenaltyTime, std::to_string(penaltyTime));
    platform_.Broadcast(game::kPenaltySeconds, std::to_string(penaltyTimeSeconds));
}

// The settings are stored even when no game is running; only a host in a running game touches
// timers and buttons. Choosing timed turns again restarts the interval and ends a pause.
void GameState::ApplyTurnSettings(int method, int speedMs)
{
    auto lock = Lock();
    const int old = TurnMethod;
    TurnMethod = method;
    turnSpeedMs = speedMs;
    countdown = speedMs / 1000;
    if (!isHost || !inProgress || !(connected || vsComputer))
        return;
    if (method == kTurnAtInterval) {
        paused = false;
        platform_.StopTimer(kTurnTimer);
        platform_.StopTimer(kClockTimer);
        StartTurnClock();
        platform_.ShowTurnButton(TurnButton::Pause);
    } else if (old == kTurnAtInterval) {
        platform_.StopTimer(kTurnTimer);
        platform_.StopTimer(kClockTimer);
        platform_.Broadcast(game::kTurnMethod, std::to_string(method));
        platform_.ShowTurnButton(TurnButton::NextLetter);
    }
    platform_.Redraw();
}

// A name without a level number leaves computerLevel as it was, so "None" is kept in a flag of its
// own.
void GameState::SetCpuLevel(const std::string& name)
{
    auto lock = Lock();
    cpuLevelName = name;
    levelIsNone_ = name == "None";
    if (const auto number = LevelNumberForName(name))
        computerLevel = *number;
    // The computer opponent sleeps while it may not claim; let it look again.
    ComputerGate.Notify();
}

// Returns a full copy, which a worker can search after releasing the lock.
FinalPosition GameState::Position() const
{
    auto lock = Lock();
    FinalPosition p;
    p.table = TableLetters;
    for (int x = 0; x < 2; ++x) {
        p.words[x] = sides[x].words;
        p.histories[x] = sides[x].histories;
        // Every held word has a history, however the list was filled.
        p.histories[x].resize(p.words[x].size());
        // With three words and one stored history, the resize adds two empty ones, and each then
        // gets its current word as its only entry.
        for (std::size_t i = 0; i < p.words[x].size(); ++i)
            if (p.histories[x][i].empty())
                p.histories[x][i].push_back(p.words[x][i]);
        p.invalidWords[x] = sides[x].invalidWords;
    }
    p.consultInvalid = penaltyWord == 1;
    return p;
}

GameResult GameState::Result() const
{
    if (OwnCount() > OtherCount())
        return GameResult::Won;
    if (OwnCount() < OtherCount())
        return GameResult::Lost;
    return GameResult::Tied;
}

// The counter is raised before the notifications because a sleeping worker compares it with the
// value it read earlier; woken before the increase, it could see no change and sleep on.
void GameState::NoteClaimableChange()
{
    ++claimableChanges;
    ComputerGate.Notify();
    for (const auto& seat : seats_)
        seat->gate.Notify();
}

// Stamps the record with the time since the game began, never negative, and with the letters
// turned so far: with 10 fewer left than kPoolSize, that is 10.
void GameState::RecordClaim(ClaimRecord record)
{
    auto lock = Lock();
    record.atMs = std::max<std::int64_t>(0, platform_.NowMs() - gameStartMs);
    record.lettersTurned =
        static_cast<int>(std::clamp<std::int64_t>(std::int64_t{kPoolSize} - pool.remaining, 0, kPoolSize));
    // Copied before the record is moved into the log.
    lastRecord = record;
    moveLog.push_back(std::move(record));
}

// Adds the word to the side's refused list and wakes the workers, as a refused word may change
// what can be claimed. With the time lock, the host uses its own penalty settings and a client
// those the host announced.
void GameState::RecordInvalidWord(int side, const std::string& word, bool withTimeLock)
{
    auto lock = Lock();
    assert(side == 0 || side == 1);
    sides[side].invalidWords.push_back(word);
    NoteClaimableChange();
    if (!withTimeLock)
        return;
    platform_.StopTimer(kPenaltyTimer);
    const bool applies = isHost ? penaltyTime == 1 : hostPenaltyTime == 1;
    if (!applies)
        return;
    // The bounds also keep the milliseconds within an int: 5000 seconds becomes 3600, or 3,600,000
    // ms.
    const int seconds = std::clamp(isHost ? penaltyTimeSeconds : hostPenaltyTimeSeconds, 0, kMaxPenaltySeconds);
    PenaltyLock = true;
    platform_.SetEnterWordEnabled(false);
    platform_.StartTimer(kPenaltyTimer, seconds * 1000);
}

// Applies a match that must have been found on the current state, since its indices point into the
// present lists and table. Words and histories change in step so that the same index keeps naming
// the same word. tablePositions must be in ascending order: from the table ABCDE, positions 1 and
// 3 remove D, then B, and leave ACE.
void GameState::ApplyClaim(int side, const ClaimMatch& match, std::string_view word)
{
    auto lock = Lock();
    assert(side == 0 || side == 1);
    TeamSide& own = sides[side];
    TeamSide& other = sides[1 - side];
    const std::string w(word);
    switch (match.kind) {
    case ClaimKind::Steal: {
        const auto at = static_cast<std::size_t>(match.wordIndex);
        // Moved out before the erase so that the stolen word keeps its earlier forms under its new
        // owner.
        WordHistory history = std::move(other.histories[at]);
        history.push_back(w);
        own.histories.push_back(std::move(history));
        other.histories.erase(other.histories.begin() + match.wordIndex);
        other.words.erase(other.words.begin() + match.wordIndex);
        --other.count;
        own.words.push_back(w);
        ++own.count;
        break;
    }
    case ClaimKind::Extend: {
        const auto at = static_cast<std::size_t>(match.wordIndex);
        // The index here is into the claimer's own list. The word is replaced in place, so the
        // count stays the same.
        own.histories[at].push_back(w);
        own.words[at] = w;
        break;
    }
    case ClaimKind::NewWord:
        own.words.push_back(w);
        own.histories.push_back(WordHistory{w});
        ++own.count;
        break;
    case ClaimKind::None: return;
    }
    // Highest position first, so the lower ones stay valid.
    for (auto it = match.tablePositions.rbegin(); it != match.tablePositions.rend(); ++it)
        TableLetters.erase(static_cast<std::size_t>(*it), 1);
    tableCount -= static_cast<std::int32_t>(match.tablePositions.size());
    NoteClaimableChange();
}

// Sends the table, the pool and the counts as separate messages. The 26 letter counts go from A to
// Z, each followed by a space.
void GameState::BroadcastLetterState()
{
    auto lock = Lock();
    platform_.Broadcast(game::kTable, TableLetters);
    platform_.Broadcast(game::kPool, pool.letters);
    platform_.Broadcast(game::kTableCount, std::to_string(tableCount));
    platform_.Broadcast(game::kRemaining, std::to_string(pool.remaining));
    std::string counts;
    for (std::uint32_t c : pool.counts) {
        counts += std::to_string(c);
        counts += ' ';
    }
    platform_.Broadcast(game::kLetterCounts, counts);
}

// Sides are numbered as the host sees them; each client maps them to its own through
// ClientSideFor.
void GameState::BroadcastWordLists()
{
    auto lock = Lock();
    platform_.Broadcast(game::kHostSide1Words, WordsWithSpaces(sides[1].words));
    platform_.Broadcast(game::kHostSide0Words, WordsWithSpaces(sides[0].words));
    platform_.Broadcast(game::kHostSide1Count, std::to_string(sides[1].count));
    platform_.Broadcast(game::kHostSide0Count, std::to_string(sides[0].count));
}

// Shuts the gates and draws a fresh delay for each computer player, replacing openings still
// pending from the last turn. One timer serves them all, set to the shortest delay: 5000 and 3000
// ms start it at 3000.
void GameState::ShutGatesForTurn()
{
    // The opponent's draw comes first, as it always has: a single-player
    // game plays the same with the same seed.
    ComputerGate = false;
    int firstMs = GateDelayMs(random_.Unit(), computerLevel);
    const std::int64_t now = platform_.NowMs();
    for (const auto& seat : seats_) {
        seat->gate = false;
        const int ms = GateDelayMs(random_.Unit(), seat->level);
        seat->gateOpensAtMs = now + ms;
        firstMs = std::min(firstMs, ms);
    }
    platform_.StartTimer(kGateTimer, firstMs);
}

// Opens the seats whose time has come and sets the timer for the earliest one left: at 3000 ms,
// with a seat due at 4200, it runs for 1200 ms. The first firing may find no seat due, because the
// opponent's delay counts towards that interval too.
void GameState::OpenDueGates()
{
    platform_.StopTimer(kGateTimer);
    ComputerGate = true;
    const std::int64_t now = platform_.NowMs();
    std::int64_t next = -1;
    for (const auto& seat : seats_) {
        if (seat->gateOpensAtMs < 0)
            continue;
        if (seat->gateOpensAtMs <= now) {
            seat->gateOpensAtMs = -1;
            seat->gate = true;
        } else if (next < 0 || seat->gateOpensAtMs < next) {
            next = seat->gateOpensAtMs;
        }
    }
    // At least 1 ms, so the timer is never given a zero or negative interval.
    if (next >= 0)
        platform_.StartTimer(kGateTimer, static_cast<int>(std::max<std::int64_t>(1, next - now)));
}

// Also drops the pending openings, so no gate opens again before the next turned letter.
void GameState::ShutComputerGates()
{
    auto lock = Lock();
    platform_.StopTimer(kGateTimer);
    ComputerGate = false;
    for (const auto& seat : seats_) {
        seat->gateOpensAtMs = -1;
        seat->gate = false;
    }
}

// Replaces the seating. Old workers are stopped first, as they point into their seats. Rows whose
// id is not a computer's are skipped, and of two rows with the same id the first is kept.
void GameState::SeatComputerPlayers(std::vector<ComputerSeatInfo> seats)
{
    auto lock = Lock();
    StopSeatWorkers();
    seats_.clear();
    for (ComputerSeatInfo& info : seats)
        if (IsComputerSeat(info.id) && !FindComputerSeat(info.id))
            seats_.push_back(std::make_unique<ComputerSeat>(std::move(info)));
    if (isHost && connected && inProgress)
        StartSeatWorkers();
}

const ComputerSeat* GameState::FindComputerSeat(ClaimSource id) const
{
    for (const auto& seat : seats_)
        if (seat->info.id == id)
            return seat.get();
    return nullptr;
}

// Gives the side a computer player claims for, or nothing when it may not play: on a client, for
// an opponent outside a single-player game, or for a seat that is unknown, a spectator or not
// connected. Side 0 is the host's own team, so with the host in Team 1 a Team 2 seat gets 1.
std::optional<int> GameState::ComputerSide(ClaimSource who) const
{
    auto lock = Lock();
    if (!isHost)
        return std::nullopt;
    if (who == kComputer)
        return vsComputer ? std::optional<int>(1) : std::nullopt;
    const ComputerSeat* seat = FindComputerSeat(who);
    if (!seat || !connected || seat->info.team == kSpectator)
        return std::nullopt;
    return seat->info.team == ownTeam ? 0 : 1;
}

bool GameState::ComputerMayClaim(ClaimSource who) const
{
    auto lock = Lock();
    if (who == kComputer)
        return ComputerGate && !ComputerLevelIsNone();
    const ComputerSeat* seat = FindComputerSeat(who);
    return seat && seat->gate && seat->level != kLevelNone;
}

void GameState::StartSeatWorkers()
{
    for (const auto& seat : seats_) {
        // Seats that already have a worker are skipped, so calling this again starts no second
        // thread.
        if (seat->worker)
            continue;
        // The worker keeps these pointers. They stay good because each seat is allocated on its
        // own and does not move when the vector grows.
        seat->worker =
            std::make_unique<ComputerWorker>(*this, ComputerWorker::Player{seat->info.id, &seat->gate, &seat->level});
        seat->worker->Start();
    }
}

void GameState::StopSeatWorkers()
{
    for (const auto& seat : seats_)
        if (seat->worker) {
            seat->worker->Stop();
            seat->worker.reset();
        }
}

bool GameState::ComputerRunning() const
{
    auto lock = Lock();
    return computer_ && computer_->Running();
}

void GameState::StartComputer()
{
    // Joins any earlier worker first, so two never play the opponent at once.
    StopComputer();
    computer_ = std::make_unique<ComputerWorker>(*this);
    computer_->Start();
}

void GameState::StopComputer()
{
    if (computer_) {
        computer_->Stop();
        computer_.reset();
    }
}

// ---- Client side

void GameState::ApplyTable(std::string letters)
{
    auto lock = Lock();
    TableLetters = std::move(letters);
    platform_.Redraw();
}

void GameState::ApplyCounts(const std::array<std::uint32_t, 26>& c)
{
    auto lock = Lock();
    pool.counts = c;
    platform_.Redraw();
}

void GameState::ApplyPool(std::string letters)
{
    auto lock = Lock();
    pool.letters = std::move(letters);
    platform_.Redraw();
}

// Also draws one placement value per message, as TurnLetter does on the host for each letter.
void GameState::ApplyTableCount(std::int32_t n)
{
    auto lock = Lock();
    tableCount = n;
    RandomPlacement.push_back(static_cast<std::uint32_t>(random_.Below(26)));
    platform_.Redraw();
}

void GameState::ApplyRemaining(std::int32_t n)
{
    auto lock = Lock();
    // The host's count, kept to what a pool can hold whatever a peer sends.
    pool.remaining = std::clamp<std::int32_t>(n, 0, kPoolSize);
    platform_.Redraw();
}

// The claimer is shown for 3 seconds; another claim within that time starts the 3 seconds again.
void GameState::ApplyLastClaimer(std::int32_t id)
{
    auto lock = Lock();
    LastClaim.claimer = id;
    platform_.StartTimer(kClaimerTimer, 3000);
    platform_.Redraw();
}

void GameState::ApplyLastWord(std::string word)
{
    auto lock = Lock();
    LastClaim.word = word;
    if (!isHost) {
        // The host sends the new lists before the claimer and the word: what
        // changed between them and the lists of the last claim tells what
        // this claim did.
        const SideWords now{sides[0].words, sides[1].words};
        ClaimRecord record = DescribeClaim(wordsAtLastClaim_, now, word);
        // Both calls compare with the previous lists, so wordsAtLastClaim_ is updated only after
        // them. The histories are rebuilt here because BroadcastWordLists sends just the current
        // words and counts.
        const auto histories = HistoriesAfter(wordsAtLastClaim_, {sides[0].histories, sides[1].histories}, now, record);
        for (int x = 0; x < 2; ++x)
            sides[x].histories = histories[x];
        wordsAtLastClaim_ = now;
        // Relies on ApplyLastClaimer having run for this same claim.
        record.claimer = LastClaim.claimer;
        if (record.claimer == kComputer)
            record.claimerName = kComputerName;
        else if (const auto player = platform_.FindPlayer(record.claimer))
            record.claimerName = player->name;
        RecordClaim(std::move(record));
    }
    platform_.StartTimer(kClaimWordTimer, 3000);
    platform_.Redraw();
}

// The game counts as stopped while the question is open; ResetGame marks it as in progress again.
void GameState::ApplyPoolExhausted()
{
    auto lock = Lock();
    inProgress = false;
    if (!connected)
        return;
    if (platform_.AskYesNo(kPlayAgainQuestion, kPlayAgainTitle) || !platform_.Disconnect()) {
        ResetGame();
        platform_.Redraw();
    }
}

void GameState::ApplyHostRestarted()
{
    auto lock = Lock();
    if (platform_.AskYesNo(kHostRestartedQuestion, kPlayAgainTitle)) {
        ResetGame();
        platform_.Redraw();
    } else {
        platform_.Disconnect();
    }
}

// Only the stop is handled here. On resuming, ApplyClock starts the countdown again from the
// host's clock message. The message box comes last, when the state and the button are already up
// to date.
void GameState::ApplyHostPaused(bool nowPaused)
{
    auto lock = Lock();
    paused = nowPaused;
    if (nowPaused)
        platform_.StopTimer(kClockTimer);
    platform_.ShowTurnButton(nowPaused ? TurnButton::Unpause : TurnButton::Pause);
    platform_.Redraw();
    platform_.ShowMessage(nowPaused ? kPausedNotice : kUnpausedNotice);
}

void GameState::ApplyWordList(std::string_view tag, bool hostIsOwnTeam, std::vector<std::string> words)
{
    auto lock = Lock();
    sides[protocol::ClientSideFor(tag, hostIsOwnTeam)].words = std::move(words);
    platform_.Redraw();
}

void GameState::ApplyWordCount(std::string_view tag, bool hostIsOwnTeam, std::int32_t n)
{
    auto lock = Lock();
    sides[protocol::ClientSideFor(tag, hostIsOwnTeam)].count = n;
    platform_.Redraw();
}

// Records the word last typed on this machine, for its own side, and starts the time lock if the
// host's penalty applies.
void GameState::ApplyPenaltyNotice()
{
    auto lock = Lock();
    RecordInvalidWord(0, lastTypedWord, true);
}

void GameState::ApplyHostPenaltyTime(int value)
{
    auto lock = Lock();
    hostPenaltyTime = value;
}

void GameState::ApplyHostPenaltySeconds(int seconds)
{
    auto lock = Lock();
    hostPenaltyTimeSeconds = seconds;
}

// The seconds are stored under any turn method, but the timer runs only for timed turns.
void GameState::ApplyClock(int seconds)
{
    auto lock = Lock();
    countdown = seconds;
    if (hostTurnMethod == kTurnAtInterval) {
        // Count down locally between the host's announcements.
        platform_.StartTimer(kClockTimer, 1000);
        if (showClock)
            platform_.DrawClock(countdown);
    }
}

// The timer is started here too because StartTurnClock sends the clock value before the method: on
// the first announcement, ApplyClock still sees the old method and only stores the seconds.
void GameState::ApplyHostTurnMethod(int method)
{
    auto lock = Lock();
    hostTurnMethod = method;
    platform_.ShowTurnButton(method == kTurnAtInterval ? TurnButton::Pause : TurnButton::None);
    if (method == kTurnAtInterval)
        platform_.StartTimer(kClockTimer, 1000);
    else
        platform_.StopTimer(kClockTimer);
}

} // namespace lexigrab
