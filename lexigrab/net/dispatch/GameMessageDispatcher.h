#pragma once
// Applies the messages of a network game (see the protocol description in
// MessageFramer.h for the framing): the host's dispatcher for what clients send,
// and the client's for what the host sends. Each message arrives whole, with its
// "<". Unknown tags are ignored; numbers that are not numbers read as 0.
//
// Host side, from connection `source`:
//   "<1" word           a claim (ClaimValidator::ClientClaim)
//   "<30" n|s|team|id   the new client's row; the row always gets the connection's
//                       own id, whatever the payload says, and a team the game knows
//   "<73" / "<74"       pause / unpause
//   "<M0" text          public chat: relayed to all and shown here
//   "<M1" text          team chat: to the host's team (and shown here) when the
//                       sender is on it, else to the other teams
//   "<Z0"               the list again, to the sender only
//   "<Z1" id|team       the sender's own team; another player's row is never changed.
//                       While a game runs the sender then gets "<Z4" and the game
//                       as it stands: penalties, turn method (and "<71" when
//                       paused), the letter state and both word lists
//   "<SA" text          team-dialog chat: shown here and relayed to all
// Chat texts always carry the sender's own name: a text that does not begin with
// the name of the sender's row and ": " gets that prefix.
//
// Client side: every host-to-client tag ("<00".."<06", "<40", "<41", "<5", "<6",
// "<71", "<72", "<8", "<90".."<93", "<M0", "<M1", "<P0".."<P2", "<T0", "<T1",
// "<Z2", "<Z4", "<SA").
#include <string_view>

#include "GameState.h"
#include "NetSession.h"

namespace lexigrab::net {

class GameMessageDispatcher {
public:
    GameMessageDispatcher(GameState& state, NetSession& session) : state_(state), session_(session) {}

    // Both take the game lock themselves.
    void DispatchOnHost(int source, std::string_view message);
    void DispatchOnClient(std::string_view message);

    // The host's delay between a new client's row and the list broadcast.
    static constexpr int kListBroadcastDelayMs = 400;

private:
    std::string WithSenderName(int source, std::string_view text) const;
    bool HostIsOnOwnTeam() const;
    void SendRunningGame(int to);

    GameState& state_;
    NetSession& session_;
};

} // namespace lexigrab::net
