#pragma once
// What the game view needs from network play: the send operations, the
// player list and the network side of starting and ending a game. The
// network layer implements it and hands it to CLexigrabView::setNetwork; a
// view without one plays single-player games only. It must outlive the view,
// or be taken back with setNetwork(nullptr) before it goes.
//
// Every method is called on the window thread.
#include "GamePlatform.h"

#include <QStringList>

#include <optional>
#include <string_view>

class GameNetwork {
public:
    virtual ~GameNetwork() = default;

    // Send to all: the host to every client, a client to the host.
    virtual void broadcast(std::string_view tag, std::string_view payload) = 0;
    // Chat typed by the player (F2, F3, the message keys): sends "name: text"
    // to everybody, or with `team` to the player's own team; the host also
    // shows it in its own chat pane.
    virtual void sendChat(bool team, const QString& text) = 0;
    // Host: to one client connection.
    virtual void sendTo(int connectionId, std::string_view tag, std::string_view payload) = 0;

    // The player-list row of a connection id.
    virtual std::optional<lexigrab::PlayerInfo> findPlayer(int connectionId) = 0;
    // Names of the players on a team ("Team 1", "Team 2"), in list order.
    virtual QStringList teamMembers(const QString& team) = 0;

    // "Multiplayer Game" chosen in the welcome dialog: open the lobby and carry
    // on from there. The view shows the welcome dialog again when no game
    // came of it.
    virtual void startMultiplayer() = 0;
    // The network part of a disconnect: asks "Are You Sure ...", sends kGoodbye
    // and stops the workers. False when the player declined.
    virtual bool disconnect() = 0;
    // "Start a New Game" while connected: asks, sends kHostRestarted; true when the
    // game should restart.
    virtual bool restartGame() = 0;
};
