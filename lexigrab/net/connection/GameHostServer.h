#pragma once
// The host's side of a network game's connections: listens on the game port,
// accepts clients in order and gives the k-th accepted client the id k - 1 (ids are
// never reused while one game is hosted), greets each with kWelcome + id 600 ms after
// acceptance, and hands every received message and every closed connection to the
// window thread through signals. The id is given with the greeting, so that a
// connection closed before it (a lobby checking that the game is alive) uses none.
//
// Every client is untrusted, so everything it can make the host hold is bounded:
//   - seats: at most maxClients connections are open at once (the table is full;
//     fullChanged tells the window); a connection that has not taken its seat
//     (markSeated, on its kJoin) within the join timeout after its greeting is
//     closed, and one address may have only kMaxWaitingPerAddress connections
//     waiting for a seat;
//   - input: Qt holds at most kReadBufferBytes unread per connection, the host
//     reads at most kReadBudgetBytes of one connection per event-loop round (the
//     others are served in between), messages are cut at kMaxMessage, and a
//     connection's messages beyond kMessageRate are dropped and the connection is
//     not read for kFloodPauseMs (its flood waits in the system, slowing it alone);
//   - output: before anything is queued for a client, its unsent data is checked
//     against its share of kOutputBudget (at most kMaxQueuedBytes); a client whose
//     system send queue is full and whose share is used up is not reading and is
//     dropped. So the queued output of all clients never exceeds the budget.
// Dropped messages and refused connections are logged at most once per interval.
//
// Received bytes go through a MessageFramer per connection, so a message split
// across reads is delivered whole, and a complete one without delay.
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

#include "MessageFramer.h"
#include "Protocol.h"
#include "RateLimit.h"

class QTcpServer;
class QTcpSocket;

namespace lexigrab::net {

class GameHostServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kGamePort = protocol::game::kPort;
    static constexpr int kMaxClients = 1000;
    static constexpr int kGreetingDelayMs = 600;
    static constexpr int kListenBacklog = 128;
    static constexpr int kReadChunk = 256;
    static constexpr int kJoinTimeoutMs = 5000;
    static constexpr int kMaxWaitingPerAddress = 16;
    // The longest message a client has reason to send is a chat line of about 440 bytes.
    static constexpr std::size_t kMaxMessage = 1024;
    static constexpr qint64 kReadBufferBytes = 4096;
    static constexpr int kReadBudgetBytes = 2048;
    static constexpr RateRule kMessageRate{200.0, 400.0};
    // A client beyond its message rate is not read for this long.
    static constexpr int kFloodPauseMs = 250;
    // Unsent output: one client's share of the budget, never less than the minimum
    // nor more than the maximum (the seats times the minimum fit in the budget).
    static constexpr qint64 kOutputBudget = 64 * 1024 * 1024;
    static constexpr qint64 kMinQueuedBytes = 64 * 1024;
    static constexpr qint64 kMaxQueuedBytes = 1024 * 1024;
    static constexpr int kLogIntervalMs = 10000;
    static constexpr int kAcceptRetryMs = 100;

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
    // Open connections, greeted or not yet.
    int connectionCount() const { return int(clients_.size() + arriving_.size()); }
    // The client took its seat (its kJoin was accepted): it is no longer timed out.
    void markSeated(int id);
    bool isFull() const { return connectionCount() >= maxClients_; }
    void setJoinTimeout(int ms) { joinTimeoutMs_ = ms; }
    void setMaxClients(int seats) { maxClients_ = seats; }
    // The unsent output one client may have now.
    qint64 queueLimit() const;

signals:
    // The greeting kWelcome + id went out to this new client.
    void clientGreeted(int id);
    void messageReceived(int id, const QByteArray& message);
    // The connection is gone (closed by the client, timed out or dropped). Always
    // delivered from the event loop, never from inside send().
    void connectionClosed(int id);
    // Every seat is taken (true), or one became free again (false).
    void fullChanged(bool full);
    // One line for the host's log.
    void logLine(const QString& line);

private:
    struct Client {
        QTcpSocket* socket = nullptr;
        MessageFramer framer{kMaxMessage};
        QTimer* quiet = nullptr;
        QString address;
        TokenBucket messages;
        DropCounter dropped;
        bool seated = false;
        bool queued = false; // waiting in readQueue_ for its next round
        bool paused = false; // over its message rate: not read for a moment
    };
    void onNewConnection();
    void greet(QTcpSocket* socket);
    void unwait(const QString& address);
    void refuse(QTcpSocket* socket, const char* why);
    void serve(int id);
    void onRound();
    void onDisconnected(int id);
    void finishClose(int id, const std::shared_ptr<Client>& c, const std::string& unread);
    void drop(int id);
    void deliver(int id, std::vector<std::string> messages);
    void forget(int id, Client& c);
    void reportFull();
    qint64 nowMs() const;

    QTcpServer* server_;
    QHash<int, std::shared_ptr<Client>> clients_;
    QHash<QTcpSocket*, QString> arriving_; // accepted, not yet greeted: their addresses
    QHash<QString, int> waiting_;          // connections per address not yet seated
    QList<int> readQueue_;
    QTimer round_;
    int maxClients_;
    int nextId_ = 0;
    int joinTimeoutMs_ = kJoinTimeoutMs;
    bool reportedFull_ = false;
    DropCounter refused_, timedOut_, notReading_, acceptErrors_;
};

} // namespace lexigrab::net
