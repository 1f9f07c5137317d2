#include "GameMessageDispatcher.h"

#include <array>

#include "WireFormat.h"

namespace lexigrab::net {

namespace {

// Splits "<" + tag + payload for a family whose tags have a member character.
struct Parsed {
    char family = 0;
    char member = 0;
    std::string_view payload;
};

Parsed WithMember(std::string_view m)
{
    Parsed p;
    p.family = m.size() > 1 ? m[1] : 0;
    p.member = m.size() > 2 ? m[2] : 0;
    p.payload = m.size() > 3 ? m.substr(3) : std::string_view();
    return p;
}

} // namespace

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

bool GameMessageDispatcher::Allow(int source, TokenBucket ClientRates::*bucket, const char* what)
{
    ClientRates& r = RatesOf(source);
    const int64_t now = session_.ClockMs();
    if ((r.*bucket).take(now))
        return true;
    if (r.dropped.drop(now, kDropLogIntervalMs)) {
        const PlayerRow* row = session_.Players().find(std::to_string(source));
        session_.Log("client " + std::to_string(source) + (row ? " (" + row->name + ")" : std::string()) + ": "
                     + std::to_string(r.dropped.take()) + " message(s) dropped, " + what + " too fast");
    }
    return false;
}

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
        if (!sent.empty() && text.substr(0, sentPrefix.size()) == sentPrefix)
            text.remove_prefix(sentPrefix.size());
        line = prefix + std::string(text);
    }
    if (line.size() > kMaxChatLength)
        line.resize(kMaxChatLength);
    return line;
}

void GameMessageDispatcher::DispatchOnHost(int source, std::string_view message)
{
    if (message.size() < 2 || message[0] != '<')
        return;
    auto lock = state_.Lock();
    const std::string id = std::to_string(source);
    PlayerList& players = session_.Players();
    const char family = message[1];

    if (family == '1') {
        if (Allow(source, &ClientRates::claim, "claims"))
            state_.Claims().ClientClaim(source, message.substr(2));
        return;
    }
    const Parsed p = WithMember(message);
    switch (family) {
    case '3':
        if (p.member == '0' && Allow(source, &ClientRates::join, "joins")) {
            auto f = SplitFields(p.payload, 4);
            PlayerRow row;
            const std::string sent = CleanName(f.size() > 0 ? f[0] : "");
            row.name = UniqueName(players, sent.empty() ? "Player " + id : sent, id);
            row.skill = CleanName(f.size() > 1 ? f[1] : "");
            row.third = f.size() > 2 && IsTeamName(f[2]) ? f[2] : kSpectator;
            row.id = id;  // the connection decides who this is
            RatesOf(source).sentName = sent;
            players.removeId(id);
            players.insertTop(row);
            session_.PlayersChanged();
            session_.BroadcastPlayersLater(kListBroadcastDelayMs);
        }
        break;
    case '7':
        if ((p.member == '3' || p.member == '4') && !Allow(source, &ClientRates::pause, "pauses"))
            break;
        if (p.member == '3')
            state_.Pause();
        else if (p.member == '4')
            state_.Unpause();
        break;
    case 'M': {
        if (p.member != '0' && p.member != '1')
            break;
        if (!Allow(source, &ClientRates::chat, "chat"))
            break;
        const std::string text = WithSenderName(source, p.payload);
        if (p.member == '0') {
            session_.SendToAll("<M0" + text);
            state_.Platform().AddChatLine(ChatKind::Public, text);
            break;
        }
        const PlayerRow* sender = players.find(id);
        if (!sender)
            break;
        if (sender->third == state_.ownTeam) {
            ForEachRecipient(players, Route::OwnTeam, state_.ownTeam,
                             [&](int to) { session_.SendTo(to, "<M1" + text); });
            state_.Platform().AddChatLine(ChatKind::Team, text);
        } else {
            ForEachRecipient(players, Route::OtherTeams, state_.ownTeam,
                             [&](int to) { session_.SendTo(to, "<M1" + text); });
        }
        break;
    }
    case 'Z':
        if (p.member == '0') {
            if (Allow(source, &ClientRates::refresh, "refreshes"))
                session_.SendTo(source, "<Z2" + players.encode());
        } else if (p.member == '1') {
            auto f = SplitFields(p.payload, 2);
            if (f.size() < 2 || f[0] != id || !IsTeamName(f[1]))
                break;  // only the sender's own row, and only to a real team
            if (!Allow(source, &ClientRates::team, "team changes") || !players.setTeam(id, f[1]))
                break;
            session_.PlayersChanged();
            if (state_.inProgress) {
                // The player starts at once, so it needs its own row first.
                session_.SendTo(source, "<Z2" + players.encode());
                session_.SendTo(source, "<Z4");
                SendRunningGame(source);
            }
            session_.BroadcastPlayersLater(0);
        }
        break;
    case 'S':
        if (p.member == 'A' && Allow(source, &ClientRates::chat, "chat")) {
            const std::string text = WithSenderName(source, p.payload);
            session_.AddTeamDialogChat(text);
            session_.SendToAll("<SA" + text);
        }
        break;
    default:
        break;  // "<6" and anything unknown
    }
}

void GameMessageDispatcher::SendRunningGame(int to)
{
    // The same messages a client gets at the launch, after a turn and after a
    // claim, so that a late joiner draws the game as everyone else sees it.
    session_.SendTo(to, "<P1" + std::to_string(state_.penaltyTime));
    session_.SendTo(to, "<P2" + std::to_string(state_.penaltyTimeSeconds));
    if (state_.TurnMethod == kTurnAtInterval) {
        session_.SendTo(to, "<T1" + std::to_string(state_.TurnMethod));
        if (state_.paused)
            session_.SendTo(to, "<71");
    }
    std::array<int, 26> counts{};
    for (int i = 0; i < 26; ++i)
        counts[i] = int(state_.pool.counts[i]);
    session_.SendTo(to, "<00" + state_.TableLetters);
    session_.SendTo(to, "<02" + state_.pool.letters);
    session_.SendTo(to, "<03" + std::to_string(state_.tableCount));
    session_.SendTo(to, "<04" + std::to_string(state_.pool.remaining));
    session_.SendTo(to, "<01" + EncodeCounts(counts));
    session_.SendTo(to, "<90" + EncodeWordList(state_.sides[1].words));
    session_.SendTo(to, "<92" + EncodeWordList(state_.sides[0].words));
    session_.SendTo(to, "<91" + std::to_string(state_.sides[1].count));
    session_.SendTo(to, "<93" + std::to_string(state_.sides[0].count));
}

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
    if (message.size() < 2 || message[0] != '<')
        return;
    auto lock = state_.Lock();
    const char family = message[1];
    if (family == '5') {
        const std::string ownId = std::to_string(ParseNumber(message.substr(2)));
        state_.connected = true;
        state_.isHost = false;
        session_.Greeted(ownId);
        session_.SendToAll("<30" + session_.OwnName() + "|" + session_.OwnSkill() + "|" + kSpectator + "|" + ownId);
        return;
    }
    if (family == '6') {
        if (!state_.isHost)
            session_.HostDisconnected();
        return;
    }
    if (family == '8') {
        state_.Platform().ShowMessage(message.substr(2));
        return;
    }
    const Parsed p = WithMember(message);
    const std::string payload(p.payload);
    switch (family) {
    case '0':
        switch (p.member) {
        case '0': state_.ApplyTable(payload); break;
        case '1': {
            const auto counts = DecodeCounts(payload);
            std::array<std::uint32_t, 26> c{};
            for (int i = 0; i < 26; ++i)
                c[i] = counts[i] < 0 ? 0u : std::uint32_t(counts[i]);
            state_.ApplyCounts(c);
            break;
        }
        case '2': state_.ApplyPool(payload); break;
        case '3': state_.ApplyTableCount(ParseNumber(payload)); break;
        case '4': state_.ApplyRemaining(ParseNumber(payload)); break;
        case '5': state_.ApplyLastClaimer(ParseNumber(payload)); break;
        case '6': state_.ApplyLastWord(payload); break;
        default: break;
        }
        break;
    case '4':
        if (p.member == '0')
            state_.ApplyPoolExhausted();
        else if (p.member == '1')
            state_.ApplyHostRestarted();
        break;
    case '7':
        if (p.member == '1' || p.member == '2')
            state_.ApplyHostPaused(p.member == '1');
        break;
    case '9':
        switch (p.member) {
        case '0': state_.ApplyWordList(true, HostIsOnOwnTeam(), DecodeWordList(payload)); break;
        case '2': state_.ApplyWordList(false, HostIsOnOwnTeam(), DecodeWordList(payload)); break;
        case '1': state_.ApplyWordCount(true, HostIsOnOwnTeam(), ParseNumber(payload)); break;
        case '3': state_.ApplyWordCount(false, HostIsOnOwnTeam(), ParseNumber(payload)); break;
        default: break;
        }
        break;
    case 'M':
        if (p.member == '0' || p.member == '1')
            state_.Platform().AddChatLine(p.member == '0' ? ChatKind::Public : ChatKind::Team, payload);
        break;
    case 'P':
        if (p.member == '0')
            state_.ApplyPenaltyNotice();
        else if (p.member == '1')
            state_.ApplyHostPenaltyTime(ParseNumber(payload));
        else if (p.member == '2')
            state_.ApplyHostPenaltySeconds(ParseNumber(payload));
        break;
    case 'T':
        if (p.member == '0')
            state_.ApplyClock(ParseNumber(payload));
        else if (p.member == '1')
            state_.ApplyHostTurnMethod(ParseNumber(payload));
        break;
    case 'Z':
        if (p.member == '2') {
            session_.Players().applyBroadcast(payload);
            session_.PlayersChanged();
        } else if (p.member == '4') {
            session_.Launched();
        }
        break;
    case 'S':
        if (p.member == 'A')
            session_.AddTeamDialogChat(payload);
        break;
    default:
        break;
    }
}

} // namespace lexigrab::net
