#pragma once
// Network play for the game view: the lobby, the connections, the team
// selection and the messages of a network game (NetworkGame), offered to the
// view through its GameNetwork seam. Built by the program next to the view.
#include "GameNetwork.h"
#include "LobbyDialog.h"
#include "SmallDialogs.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CLexigrabView;
class PlayerInteraction;
class SettingsStore;

namespace lexigrab::net {
class NetworkGame;
}

class NetworkPlay : public QObject, public GameNetwork {
    Q_OBJECT
public:
    NetworkPlay(CLexigrabView& view, SettingsStore& store, PlayerInteraction& ui, QWidget* dialogParent);
    ~NetworkPlay() override;

    lexigrab::net::NetworkGame& game() { return *game_; }
    // The lobby dialog while it is open (tests drive it).
    lexigrab::net::LobbyDialog* lobby() const { return lobby_; }
    // Where the lobby server listens (tests use their own).
    void setLobbyPort(quint16 port) { lobbyPort_ = port; }

    // GameNetwork
    void broadcast(std::string_view tag, std::string_view payload) override;
    void sendChat(bool team, const QString& text) override;
    void sendTo(int connectionId, std::string_view tag, std::string_view payload) override;
    std::optional<lexigrab::PlayerInfo> findPlayer(int connectionId) override;
    QStringList teamMembers(const QString& team) override;
    void startMultiplayer() override;
    bool disconnect() override;
    bool restartGame() override;

private:
    void showConnecting(const QString& line);
    void closeConnecting();

    CLexigrabView& view_;
    SettingsStore& store_;
    PlayerInteraction& ui_;
    QPointer<QWidget> dialogParent_;
    std::unique_ptr<lexigrab::net::NetworkGame> game_;
    QPointer<lexigrab::net::LobbyDialog> lobby_;
    QPointer<ConnectingDialog> connecting_;
    quint16 lobbyPort_ = lexigrab::net::LobbyDialog::kLobbyPort;
};
