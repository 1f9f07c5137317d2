#pragma once
// The host's side of a network game's connections: listens on the game port,
// accepts clients in order and gives the k-th accepted client the id k - 1 (ids are
// never reused while one game is hosted, so at most maxClients are ever accepted),
// greets each with "<5" + id 600 ms after acceptance, and hands every received
// message and every closed connection to the window thread through signals.
//
// Received bytes go through a MessageFramer per connection, so a message split
// across reads is delivered whole (after the next "<" or a short quiet pause).
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

#include "MessageFramer.h"

class QTcpServer;
class QTcpSocket;

namespace lexigrab::net {

class GameHostServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kGamePort = 4202;
    static constexpr int kMaxClients = 1000;
    static constexpr int kGreetingDelayMs = 600;
    static constexpr int kReadChunk = 256;
    // A client whose unsent data grows past this is not reading; it is dropped.
    static constexpr qint64 kMaxQueuedBytes = 1024 * 1024;

    explicit GameHostServer(int maxClients = kMaxClients, QObject* parent = nullptr);
    ~GameHostServer() override;

    // Starts listening; false when the port cannot be had.
    bool listen(quint16 port = kGamePort, const QHostAddress& address = QHostAddress::Any);
    quint16 port() const;
    bool isListening() const;
    // Closes the listening socket and every client connection; ids start at 0 again
    // for the next game.
    void stop();

    void send(int id, const std::string& message);
    bool hasConnection(int id) const { return clients_.contains(id); }
    int connectionCount() const { return int(clients_.size()); }

signals:
    // The greeting "<5" + id went out to this new client.
    void clientGreeted(int id);
    void messageReceived(int id, const QByteArray& message);
    void connectionClosed(int id);

private:
    struct Client {
        QTcpSocket* socket = nullptr;
        MessageFramer framer;
        QTimer* quiet = nullptr;
    };
    void onNewConnection();
    void onReadyRead(int id);
    void onDisconnected(int id);
    void deliver(int id, std::vector<std::string> messages);

    QTcpServer* server_;
    QHash<int, std::shared_ptr<Client>> clients_;
    int maxClients_;
    int nextId_ = 0;
};

} // namespace lexigrab::net
