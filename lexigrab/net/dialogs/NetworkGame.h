#pragma once
// One network game from the lobby's choice to the disconnect: the host's listener
// or the client's connection, the player list, the Team Selection dialog, the
// launch, and the messages in both directions (through GameMessageDispatcher).
//
// The host keeps the game open to the players who really join: the list goes out
// once however many changes arrive together (BroadcastPlayersLater), a name that
// is already in the list gets a suffix (UniqueName), and when every seat is taken
// the Team Selection dialog says so (and the chat pane, during a game).
//
// The host may also seat computer players on either team (seatComputer). Each is
// a row of the list like any player's, with an id of its own below the host's
// ("-2", "-3", ...) that belongs to no connection, so the clients see an ordinary
// player. At the launch the rows become GameState's computer seats, which claim
// through the claim procedure on workers of their own (never through a socket,
// so no client's rate limit applies to them).
//
// The window layer owns one NetworkGame beside its GameState. Its GamePlatform's
// Broadcast and SendTo go to Send()/SendTo() here while connected(). It listens to
// gameStarted() (show the entry box and play) and backToWelcome() (show the
// welcome dialog again), and shows the "Connecting..." dialog between
// connectingText() and connectingFinished(), calling cancelJoin() on Cancel.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "GameHostServer.h"
#include "GameMessageDispatcher.h"
#include "NetSession.h"
#include "PeerConnection.h"
#include "TeamSelectionDialog.h"

class QWidget;

namespace lexigrab::net {

class NetworkGame : public QObject, public NetSession {
    Q_OBJECT
public:
    NetworkGame(GameState& state, QWidget* dialogParent, QObject* parent = nullptr);
    ~NetworkGame() override;

    // Where this machine's name and skill come from (the current settings).
    void setIdentity(std::function<QString()> name, std::function<QString()> skill);
    // Message boxes and Yes/No questions (tests answer them).
    void setMessageSink(std::function<void(const QString&)> sink) { showMessage_ = std::move(sink); }
    void setQuestion(std::function<bool(const QString& text, const QString& title)> ask) { ask_ = std::move(ask); }
    // Where the host's log lines go (standard error unless set).
    void setLogSink(std::function<void(const QString&)> sink) { log_ = std::move(sink); }
    void setGamePort(quint16 port) { port_ = port; }
    void setJoinTiming(int firstWaitMs, int retryMs) { firstWaitMs_ = firstWaitMs, retryMs_ = retryMs; }

    // The lobby chose: host a new game here, or join `hostName` at `address`.
    bool hostGame();
    void joinGame(const QString& hostName, const QString& address);
    // Cancel on the "Connecting..." dialog.
    void cancelJoin();

    // Disconnect From Game (and the No to "Play Again?"): asks in a network game,
    // ends any game. False when the player declined or nothing was running.
    bool disconnectFromGame();
    // The network half of a disconnect, for a caller that ends the game itself:
    // asks "Are You Sure ..." (when `ask`), tells the others with kGoodbye and closes
    // every connection. False when the player declined.
    bool closeConnections(bool ask);

    // Host, in the team selection: seats a computer player of this skill (a
    // level of the computer's skill table other than "None") on "Team 1" or
    // "Team 2". The name is cleaned as a client's is and made unique in the
    // list; an empty one is "Computer". False when the table has
    // kMaxComputerPlayers of them already, or a value is not allowed.
    bool seatComputer(const QString& name, const QString& skill, const QString& team);
    // Host, in the team selection: takes the computer player with this row id
    // away. False when no computer player has it.
    bool removeComputer(const QString& id);
    // The computer players seated in the list, top first.
    std::vector<ComputerSeatInfo> computerPlayers() const;

    bool connected() const { return state_.connected; }
    bool isHost() const { return server_.isListening(); }
    // Host: every seat is taken.
    bool tableFull() const { return tableFull_; }
    TeamSelectionDialog* teamDialog() const { return teamDialog_; }
    GameHostServer& server() { return server_; }

    // Sends from the play state (GamePlatform::Broadcast / SendTo).
    void Send(std::string_view tag, std::string_view payload);
    void SendToConnection(int id, std::string_view tag, std::string_view payload);
    // Chat from the view (F2 / F3 / message keys): composes "name: text", the
    // text cut at any "<" (it would start a message), and routes it: public
    // chat to all, team chat from the host to its own team, from a client to
    // the host. The host shows its own line in its chat pane.
    void sendPublicChat(const QString& text);
    void sendTeamChat(const QString& text);

    // NetSession
    PlayerList& Players() override { return players_; }
    void PlayersChanged() override;
    std::string OwnId() const override { return ownId_; }
    std::string OwnName() const override;
    std::string OwnSkill() const override;
    void SendTo(int connectionId, const std::string& message) override;
    void SendToAll(const std::string& message) override;
    void BroadcastPlayersLater(int delayMs) override;
    void Log(const std::string& line) override;
    void AddTeamDialogChat(const std::string& text) override;
    void Greeted(const std::string& ownId) override;
    void Launched() override;
    void HostDisconnected() override;

    // The shortest time between two list broadcasts; longer for a long list.
    static constexpr int kMinListGapMs = 100;
    static constexpr const char* kTableFullText = "The table is full: no one else can join";
    static constexpr int kMaxComputerPlayers = 8;
    static constexpr const char* kComputerPlayerName = "Computer";

signals:
    void connectingText(const QString& text);
    void connectingFinished();
    void gameStarted();
    void backToWelcome();

private:
    void openTeamDialog(bool host);
    void closeTeamDialog();
    void launch();
    void exitTeamSelection();
    void startGame(bool host);
    void endGame();
    void broadcastPlayersNow();
    void setTableFull(bool full);
    void showComputerSeats();

    GameState& state_;
    QPointer<QWidget> dialogParent_;
    GameMessageDispatcher dispatcher_;
    GameHostServer server_;
    PeerConnection client_;
    PlayerList players_;
    std::string ownId_;
    QPointer<TeamSelectionDialog> teamDialog_;
    std::function<QString()> name_, skill_;
    std::function<void(const QString&)> showMessage_;
    std::function<bool(const QString&, const QString&)> ask_;
    std::function<void(const QString&)> log_;
    QTimer listTimer_;
    QElapsedTimer clock_;
    qint64 listDueMs_ = 0;
    qint64 lastListMs_ = -1000000;
    bool tableFull_ = false;
    // The id the next computer player gets; never reused in one hosted game.
    ClaimSource nextComputerId_ = kFirstComputerSeat;
    quint16 port_ = GameHostServer::kGamePort;
    int firstWaitMs_ = 1000, retryMs_ = 100;
    bool joining_ = false;
};

} // namespace lexigrab::net
