/*
 * Takes one received message at a time, splits it into tag and payload, and acts on the tag:
 * DispatchOnHost handles what clients ask for, DispatchOnClient what the host announces. On the
 * host the connection number decides who is speaking, and each kind of request has to pass Allow,
 * which draws on that client's token buckets, before it takes effect. Changes go into the shared
 * player list and GameState, and out again through session_. Both functions hold the state's lock
 * until they return, so a message is handled whole.
 */
#include "GameMessageDispatcher.h"

#include <array>

#include "Protocol.h"
#include "WireFormat.h"

namespace lexigrab::net {

namespace game = protocol::game;
using protocol::SplitTag;

// The first message from a connection creates its record, whether or not it has joined. The
// buckets start from the present clock reading, and sentName stays empty until a join fills it.
GameMessageDispatcher::ClientRates& GameMessageDispatcher::RatesOf(int source)
{
    auto it = clients_.find(source);
    if (it == clients_.end()) {
        const int64_t now = session_.ClockMs();
        ClientRates r;
        r.chat = TokenBucket(kChatRate, now);
        r.join = TokenBucket(kJoinRate, now);
        r.team = TokenBucket(kTeamRate, now);
        r.refresh = TokenBucket(kRefreshRate, now);
        r.pause = TokenBucket(kPauseRate, now);
        r.claim = TokenBucket(kClaimRate, now);
        it = clients_.emplace(source, std::move(r)).first;
    }
    return it->second;
}

// The pointer to member picks the bucket, so one function serves all kinds of request. The count
// of dropped messages is shared by the buckets, so the number logged can include other kinds than
// the one named in `what`.
bool GameMessageDispatcher::Allow(int source, TokenBucket ClientRates::*bucket, const char* what)
{
    ClientRates& r = RatesOf(source);
    const int64_t now = session_.ClockMs();
    if ((r.*bucket).take(now))
        return true;
    if (r.dropped.drop(now, kDropLogIntervalMs)) {
        // A client that has not joined has no row and is logged by its number alone.
        const PlayerRow* row = session_.Players().find(std::to_string(source));
        session_.Log("client " + std::to_string(source) + (row ? " (" + row->name + ")" : std::string()) + ": " +
                     std::to_string(r.dropped.take()) + " message(s) dropped, " + what + " too fast");
    }
    return false;
}

// Makes the line start with the name in the player list, whatever the client wrote. If "Ann" is
// listed as "Ann (2)", then "Ann: hi" becomes "Ann (2): hi", and "Bob: hi" becomes "Ann (2): Bob:
// hi".
std::string GameMessageDispatcher::WithSenderName(int source, std::string_view text)
{
    const PlayerRow* row = session_.Players().find(std::to_string(source));
    const std::string name = row ? row->name : "Player " + std::to_string(source);
    const std::string prefix = name + ": ";
    std::string line;
    if (text.substr(0, prefix.size()) == prefix) {
        line = std::string(text);
    } else {
        // A client whose name got a suffix still writes the name it chose.
        const std::string& sent = RatesOf(source).sentName;
        const std::string sentPrefix = sent + ": ";
        // Without the test for an empty name the prefix would be ": ", and a text that begins that
        // way would lose its start.
        if (!sent.empty() && text.substr(0, sentPrefix.size()) == sentPrefix)
            text.remove_prefix(sentPrefix.size());
        line = prefix + std::string(text);
    }
    // The limit covers the name as well as the text, so a long name leaves less room.
    if (line.size() > kMaxChatLength)
        line.resize(kMaxChatLength);
    return line;
}

void GameMessageDispatcher::DispatchOnHost(int source, std::string_view message)
{
    if (message.size() < 2 || message[0] != protocol::kMessageStart)
        return;
    // Taken before the player list and the game state are read, and held while the answers are
    // sent.
    auto lock = state_.Lock();
    const std::string id = std::to_string(source);
    PlayerList& players = session_.Players();
    const auto [tag, payload] = SplitTag(message);

    if (tag == game::kClaim) {
        if (Allow(source, &ClientRates::claim, "claims"))
            state_.Claims().ClientClaim(source, payload);
    } else if (tag == game::kJoin) {
        if (!Allow(source, &ClientRates::join, "joins"))
            return;
        auto f = SplitFields(payload, 4);
        PlayerRow row;
        // A short payload yields fewer fields, so each one is checked for before use. The fourth,
        // the id the client wrote, is not read.
        const std::string sent = CleanName(f.size() > 0 ? f[0] : "");
        row.name = UniqueName(players, sent.empty() ? "Player " + id : sent, id);
        row.skill = CleanName(f.size() > 1 ? f[1] : "");
        // A missing or unknown team makes the player a spectator instead of refusing the join.
        row.third = f.size() > 2 && IsTeamName(f[2]) ? f[2] : kSpectator;
        row.id = id; // the connection decides who this is
        RatesOf(source).sentName = sent;
        // Removing first means that a second join from the same connection replaces its row, and
        // moves it to the top, instead of adding another.
        players.removeId(id);
        players.insertTop(row);
        session_.PlayersChanged();
        session_.BroadcastPlayersLater(kListBroadcastDelayMs);
    } else if (tag == game::kPauseRequest || tag == game::kUnpauseRequest) {
        // Pausing and unpausing share one bucket, so alternating between them does not get round
        // the limit.
        if (!Allow(source, &ClientRates::pause, "pauses"))
            return;
        if (tag == game::kPauseRequest)
            state_.Pause();
        else
            state_.Unpause();
    } else if (tag == game::kPublicChat || tag == game::kTeamChat) {
        if (!Allow(source, &ClientRates::chat, "chat"))
            return;
        const std::string text = WithSenderName(source, payload);
        if (tag == game::kPublicChat) {
            session_.SendToAll(game::kPublicChat + text);
            state_.Platform().AddChatLine(ChatKind::Public, text);
            return;
        }
        // Team chat needs a row to tell the sender's team, so it is dropped without one; public
        // chat goes out even then, under "Player" and the number.
        const PlayerRow* sender = players.find(id);
        if (!sender)
            return;
        // The routes are counted from the host's team. Chat from another team is passed on but not
        // shown in the host's own chat pane.
        if (sender->third == state_.ownTeam) {
            ForEachRecipient(players, Route::OwnTeam, state_.ownTeam,
                             [&](int to) { session_.SendTo(to, game::kTeamChat + text); });
            state_.Platform().AddChatLine(ChatKind::Team, text);
        } else {
            ForEachRecipient(players, Route::OtherTeams, state_.ownTeam,
                             [&](int to) { session_.SendTo(to, game::kTeamChat + text); });
        }
    } else if (tag == game::kListRequest) {
        if (Allow(source, &ClientRates::refresh, "refreshes"))
            session_.SendTo(source, game::kPlayerList + players.encode());
    } else if (tag == game::kTeamChoice) {
        auto f = SplitFields(payload, 2);
        // Connection 7 may send its own id with a team name; the id 8 from it is ignored. This
        // stands before Allow, so a malformed choice uses up no token.
        if (f.size() < 2 || f[0] != id || !IsTeamName(f[1]))
            return; // only the sender's own row, and only to a real team
        if (!Allow(source, &ClientRates::team, "team changes") || !players.setTeam(id, f[1]))
            return;
        session_.PlayersChanged();
        if (state_.inProgress) {
            // The player starts at once, so it needs its own row first.
            session_.SendTo(source, game::kPlayerList + players.encode());
            session_.SendTo(source, game::kLaunch);
            SendRunningGame(source);
        }
        session_.BroadcastPlayersLater(0);
    } else if (tag == game::kTeamDialogChat) {
        if (Allow(source, &ClientRates::chat, "chat")) {
            const std::string text = WithSenderName(source, payload);
            session_.AddTeamDialogChat(text);
            session_.SendToAll(game::kTeamDialogChat + text);
        }
    }
    // kGoodbye and anything unknown: nothing (the closed connection is what counts).
}

// Expects the caller to hold the state's lock, so that all the values belong to the same moment.
// The player list must have gone out before, since the client needs it to place the word lists.
void GameMessageDispatcher::SendRunningGame(int to)
{
    // The same messages a client gets at the launch, after a turn and after a
    // claim, so that a late joiner draws the game as everyone else sees it.
    session_.SendTo(to, game::kPenaltyTime + std::to_string(state_.penaltyTime));
    session_.SendTo(to, game::kPenaltySeconds + std::to_string(state_.penaltyTimeSeconds));
    // A pause is reported just for turns at an interval; with another turn method neither message
    // is sent.
    if (state_.TurnMethod == kTurnAtInterval) {
        session_.SendTo(to, game::kTurnMethod + std::to_string(state_.TurnMethod));
        if (state_.paused)
            session_.SendTo(to, game::kPaused);
    }
    std::array<int, 26> counts{};
    for (int i = 0; i < 26; ++i)
        counts[i] = int(state_.pool.counts[i]);
    session_.SendTo(to, game::kTable + state_.TableLetters);
    session_.SendTo(to, game::kPool + state_.pool.letters);
    session_.SendTo(to, game::kTableCount + std::to_string(state_.tableCount));
    session_.SendTo(to, game::kRemaining + std::to_string(state_.pool.remaining));
    session_.SendTo(to, game::kLetterCounts + EncodeCounts(counts));
    // Sides are sent as the host numbers them. The client works out which one is its own with
    // HostIsOnOwnTeam.
    session_.SendTo(to, game::kHostSide1Words + EncodeWordList(state_.sides[1].words));
    session_.SendTo(to, game::kHostSide0Words + EncodeWordList(state_.sides[0].words));
    session_.SendTo(to, game::kHostSide1Count + std::to_string(state_.sides[1].count));
    session_.SendTo(to, game::kHostSide0Count + std::to_string(state_.sides[0].count));
}

// The client's row in the list outranks state_.ownTeam, which is used while the row is absent.
// Without a host row the answer is false.
bool GameMessageDispatcher::HostIsOnOwnTeam() const
{
    PlayerList& players = session_.Players();
    const PlayerRow* host = players.find(kHostId);
    const PlayerRow* own = players.find(session_.OwnId());
    const std::string ownTeam = own ? own->third : state_.ownTeam;
    return host && host->third == ownTeam;
}

void GameMessageDispatcher::DispatchOnClient(std::string_view message)
{
    if (message.size() < 2 || message[0] != protocol::kMessageStart)
        return;
    auto lock = state_.Lock();
    const auto [tag, rawPayload] = SplitTag(message);
    const std::string payload(rawPayload);

    if (tag == game::kWelcome) {
        // Parsing the number and writing it out again gives the plain form, so it compares equal
        // to the row ids, which the host makes with to_string.
        const std::string ownId = std::to_string(ParseNumber(payload));
        state_.connected = true;
        state_.isHost = false;
        session_.Greeted(ownId);
        // The answer to the welcome is what gets this player a row on the host. It joins as a
        // spectator; the choice of team follows as a message of its own.
        session_.SendToAll(game::kJoin + session_.OwnName() + "|" + session_.OwnSkill() + "|" + kSpectator + "|" +
                           ownId);
    } else if (tag == game::kGoodbye) {
        if (!state_.isHost)
            session_.HostDisconnected();
    } else if (tag == game::kNotice) {
        state_.Platform().ShowMessage(payload);
    } else if (tag == game::kTable) {
        state_.ApplyTable(payload);
    } else if (tag == game::kLetterCounts) {
        const auto counts = DecodeCounts(payload);
        std::array<std::uint32_t, 26> c{};
        // A negative count becomes 0; converted directly, -1 would turn into 4294967295 letters.
        for (int i = 0; i < 26; ++i)
            c[i] = counts[i] < 0 ? 0u : std::uint32_t(counts[i]);
        state_.ApplyCounts(c);
    } else if (tag == game::kPool) {
        state_.ApplyPool(payload);
    } else if (tag == game::kTableCount) {
        state_.ApplyTableCount(ParseNumber(payload));
    } else if (tag == game::kRemaining) {
        state_.ApplyRemaining(ParseNumber(payload));
    } else if (tag == game::kLastClaimer) {
        state_.ApplyLastClaimer(ParseNumber(payload));
    } else if (tag == game::kLastWord) {
        state_.ApplyLastWord(payload);
    } else if (tag == game::kPoolExhausted) {
        state_.ApplyPoolExhausted();
    } else if (tag == game::kHostRestarted) {
        state_.ApplyHostRestarted();
    } else if (tag == game::kPaused || tag == game::kUnpaused) {
        state_.ApplyHostPaused(tag == game::kPaused);
    } else if (tag == game::kHostSide1Words || tag == game::kHostSide0Words) {
        // Depends on the teams in the latest player list, so the list has to arrive before the
        // words it applies to.
        state_.ApplyWordList(tag, HostIsOnOwnTeam(), DecodeWordList(payload));
    } else if (tag == game::kHostSide1Count || tag == game::kHostSide0Count) {
        state_.ApplyWordCount(tag, HostIsOnOwnTeam(), ParseNumber(payload));
    } else if (tag == game::kPublicChat || tag == game::kTeamChat) {
        // The payload is shown as it comes: for chat relayed from a client, the host has already
        // put the sender's name in front.
        state_.Platform().AddChatLine(tag == game::kPublicChat ? ChatKind::Public : ChatKind::Team, payload);
    } else if (tag == game::kInvalidWord) {
        state_.ApplyPenaltyNotice();
    } else if (tag == game::kPenaltyTime) {
        state_.ApplyHostPenaltyTime(ParseNumber(payload));
    } else if (tag == game::kPenaltySeconds) {
        state_.ApplyHostPenaltySeconds(ParseNumber(payload));
    } else if (tag == game::kClock) {
        state_.ApplyClock(ParseNumber(payload));
    } else if (tag == game::kTurnMethod) {
        state_.ApplyHostTurnMethod(ParseNumber(payload));
    } else if (tag == game::kPlayerList) {
        // The list is updated before PlayersChanged, so whatever that call refreshes reads the new
        // rows.
        session_.Players().applyBroadcast(payload);
        session_.PlayersChanged();
    } else if (tag == game::kLaunch) {
        session_.Launched();
    } else if (tag == game::kTeamDialogChat) {
        session_.AddTeamDialogChat(payload);
    }
    // Anything else is not for a client: ignored.
}

} // namespace lexigrab::net
