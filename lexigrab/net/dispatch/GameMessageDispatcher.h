#pragma once
// Applies the messages of a network game (the grammar and every tag are in
// Protocol.h): the host's dispatcher for what clients send, and the client's for
// what the host sends. Each message arrives whole, with its "<". Unknown tags are
// ignored; numbers that are not numbers read as 0.
//
// Host side, from connection `source`:
//   kClaim word             a claim (ClaimValidator::ClientClaim)
//   kJoin n|s|team|id       the new client's row; the row always gets the connection's
//                           own id, whatever the payload says, and a team the game knows.
//                           Name and skill are cut to kMaxNameLength, and a name another
//                           row has (the host's too) gets a suffix: "Ann (2)". The list
//                           goes out once for any number of rows arriving together
//   kPauseRequest / kUnpauseRequest   pause / unpause
//   kPublicChat text        public chat: relayed to all and shown here
//   kTeamChat text          team chat: to the host's team (and shown here) when the
//                           sender is on it, else to the other teams
//   kListRequest            the list again, to the sender only
//   kTeamChoice id|team     the sender's own team; another player's row is never
//                           changed. While a game runs the sender then gets kLaunch
//                           and the game as it stands: penalties, turn method (and
//                           kPaused when paused), the letter state and both word lists
//   kTeamDialogChat text    team-dialog chat: shown here and relayed to all
// Chat texts always carry the sender's own name: a text that does not begin with
// the name of the sender's row and ": " gets that prefix (replacing the name the
// client sent, when the host gave it a suffix); a chat line is cut at kMaxChatLength.
// Each client has its own rate for chat, joins, team changes, refreshes, pauses and
// claims; what goes beyond it is dropped and logged once per interval.
//
// Client side: every host-to-client tag of the game protocol.
#include <string_view>
#include <unordered_map>

#include "GameState.h"
#include "NetSession.h"
#include "RateLimit.h"

namespace lexigrab::net {

class GameMessageDispatcher {
public:
    GameMessageDispatcher(GameState& state, NetSession& session) : state_(state), session_(session) {}

    // Both take the game lock themselves.
    void DispatchOnHost(int source, std::string_view message);
    void DispatchOnClient(std::string_view message);

    // The host's delay between a new client's row and the list broadcast.
    static constexpr int kListBroadcastDelayMs = 400;
    static constexpr int64_t kDropLogIntervalMs = 10000;
    // What one client may send: a burst, then so many per second.
    static constexpr RateRule kChatRate{1.0, 5.0};
    static constexpr RateRule kJoinRate{0.5, 2.0};
    static constexpr RateRule kTeamRate{2.0, 5.0};
    static constexpr RateRule kRefreshRate{2.0, 5.0};
    static constexpr RateRule kPauseRate{0.5, 2.0};
    static constexpr RateRule kClaimRate{10.0, 20.0};

    // Host: the connection is closed; its rates and name are forgotten.
    void ForgetConnection(int source) { clients_.erase(source); }

private:
    // What the host keeps of one client beyond its row.
    struct ClientRates {
        TokenBucket chat, join, team, refresh, pause, claim;
        DropCounter dropped;
        std::string sentName; // the name as the client sent it in kJoin
    };
    ClientRates& RatesOf(int source);
    // False (and the drop counted and logged) when the client is over its rate.
    bool Allow(int source, TokenBucket ClientRates::*bucket, const char* what);
    std::string WithSenderName(int source, std::string_view text);
    bool HostIsOnOwnTeam() const;
    void SendRunningGame(int to);

    GameState& state_;
    NetSession& session_;
    std::unordered_map<int, ClientRates> clients_;
};

} // namespace lexigrab::net
