#pragma once
// What the game-message dispatcher needs from the network game around it, beyond
// GameState: the player list, the sends, and the window-side reactions that are
// not part of the play state (the team dialog, the welcome dialog). The window
// layer implements it; tests implement it with a recorder.
// Depends on the C++ standard library and the codec only.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "PlayerList.h"

namespace lexigrab::net {

class NetSession {
public:
    virtual ~NetSession() = default;

    // The player list (the game view's copy). After changing it the dispatcher
    // calls PlayersChanged, on which the implementer brings the team dialog's copy
    // in step.
    virtual PlayerList& Players() = 0;
    virtual void PlayersChanged() = 0;

    // This machine's own connection id as text: "-1" on the host, the id from
    // kWelcome on a client (empty before it arrived).
    virtual std::string OwnId() const = 0;
    virtual std::string OwnName() const = 0;
    virtual std::string OwnSkill() const = 0;

    // Sends a whole message ("<" + tag + payload). Host: to one connection.
    virtual void SendTo(int connectionId, const std::string& message) = 0;
    // Host: to every row but its own; client: to the host.
    virtual void SendToAll(const std::string& message) = 0;

    // Host: broadcast kPlayerList with the whole list after delayMs (a new client's row);
    // 0 for as soon as may be. However many changes ask for it, one broadcast
    // carries them all.
    virtual void BroadcastPlayersLater(int delayMs) = 0;
    // Team dialog chat list: insert a line at the top.
    virtual void AddTeamDialogChat(const std::string& text) = 0;

    // Client: kWelcome arrived with this id; the connection is established.
    virtual void Greeted(const std::string& ownId) = 0;
    // Client: kLaunch arrived: close the team dialog as launched and start the game.
    virtual void Launched() = 0;
    // Client: the host sent kGoodbye: tell the player, end the game, back to welcome.
    virtual void HostDisconnected() = 0;

    // Milliseconds of a steady clock, for the host's rate limits.
    virtual int64_t ClockMs() const
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // Host: one line for the log (messages dropped from a client sending too fast).
    virtual void Log(const std::string& line) { (void)line; }
};

} // namespace lexigrab::net
