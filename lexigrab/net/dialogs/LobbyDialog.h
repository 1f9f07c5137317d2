#pragma once
// The "Lexigrab Server" dialog: finds a lobby server, registers, shows the games
// waiting for players, the players online and the lobby chat, and ends with the
// player's choice: host a new game, join a listed game (with its host's address),
// or nothing.
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>

#include "PeerConnection.h"
#include "Protocol.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace lexigrab::net {

class DialogBanner;

struct LobbyOutcome {
    enum Kind { None, Host, Join } kind = None;
    QString hostName; // Join: the "Player Name" of the chosen game
    QString address;  // Join: where that host listens
};

class LobbyDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr quint16 kLobbyPort = protocol::lobby::kPort;
    static constexpr int kKeepaliveMs = 3000;
    static inline const QString kVersion = QStringLiteral("3.22");
    static inline const QString kDefaultServer = QStringLiteral("127.0.0.1");
    static inline const QString kMakerSite = QStringLiteral("https://lexigrab.example.com/");

    // servers: the stored "ServerIP0", "ServerIP1", ... in order; the built-in
    // default address is appended. name/skill: the player's own.
    LobbyDialog(const QStringList& servers, const QString& name, const QString& skill, QWidget* parent = nullptr);

    // Starts connecting (call before exec(), or let showEvent do it).
    void start();
    LobbyOutcome outcome() const { return outcome_; }
    QStringList serverAddresses() const { return servers_; }

    // For tests and embedding: where messages, beeps and web pages go.
    void setMessageSink(std::function<void(const QString&)> sink) { showMessage_ = std::move(sink); }
    void setUrlOpener(std::function<void(const QString&)> opener) { openUrl_ = std::move(opener); }
    void setPort(quint16 port) { port_ = port; }
    void setRetryTiming(int retryMs) { retryMs_ = retryMs; }
    void setKeepaliveInterval(int ms) { keepaliveMs_ = ms; }

    QTreeWidget* gamesList() const { return games_; }
    QTreeWidget* playersList() const { return players_; }
    QTreeWidget* chatList() const { return chat_; }
    QLineEdit* chatLine() const { return chatLine_; }
    QPushButton* connectButton() const { return connectButton_; }
    QPushButton* newGameButton() const { return newGameButton_; }
    QCheckBox* soundCheck() const { return sound_; }
    DialogBanner* banner() const { return banner_; }
    bool isRegistered() const { return connected_; }
    QString ownId() const { return ownId_; }

    // Connect to an Existing Game / Start a New Game / Send Message.
    void connectToSelectedGame();
    void startNewGame();
    void sendChat();

public slots:
    // The "Connecting..." dialog was cancelled.
    void cancelConnecting();

signals:
    // For the "Connecting..." dialog while the server is being looked for.
    void connectingText(const QString& text);
    void connectingFinished();
    // kServerAddresses: the server handed out new addresses to store as "ServerIP0".."ServerIP3".
    void serverAddressesReceived(const QStringList& addresses);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void onMessage(const QByteArray& message);
    void onFailed();
    void onKeepaliveTimer();
    void onSelectionTimer();
    void refill(QTreeWidget* list, const QByteArray& payload);
    void updateStatus();
    void send(const QByteArray& message);
    void finish(LobbyOutcome::Kind kind);

    QStringList servers_;
    QString name_, skill_;
    quint16 port_ = kLobbyPort;
    int retryMs_ = 100;
    int keepaliveMs_ = kKeepaliveMs;
    PeerConnection connection_;
    QTimer keepalive_; // timers 1 to 7: one step each
    int keepaliveStep_ = 0;
    bool keepaliveAnswered_ = false;
    QTimer selection_; // timer 8
    bool connected_ = false, choiceMade_ = false, hostChosen_ = false, started_ = false;
    QString ownId_, secondValue_;
    QString chosenHostName_;
    LobbyOutcome outcome_;
    std::function<void(const QString&)> showMessage_;
    std::function<void(const QString&)> openUrl_;

    DialogBanner* banner_;
    QTreeWidget* games_;
    QTreeWidget* players_;
    QTreeWidget* chat_;
    QLineEdit* chatLine_;
    QPushButton* connectButton_;
    QPushButton* newGameButton_;
    QPushButton* sendButton_;
    QCheckBox* sound_;
};

} // namespace lexigrab::net
