#pragma once
// One outgoing connection that keeps trying until the peer's first message marks
// it as established: used by a client joining a game host and by the lobby dialog
// reaching a lobby server.
//
// start() tries a list of addresses in order. For each address it connects, then
// checks every retryMs: while markEstablished() has not been called, it connects
// again whenever the socket is down, up to the address's attempt count; then it
// gives up on the address (closing the socket) and goes on to the next. When every
// address failed, failed() is emitted. cancel() stops everything without a signal.
//
// Received bytes pass through a MessageFramer, so messages arrive whole.
#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <string>

#include "MessageFramer.h"

class QTcpSocket;

namespace lexigrab::net {

class PeerConnection : public QObject {
    Q_OBJECT
public:
    struct Plan {
        QStringList addresses;
        quint16 port = 0;
        int firstAttempts = 100; // attempts for the first address
        int laterAttempts = 100; // attempts for each later address
        int firstWaitMs = 100;   // wait after the very first connect
        int retryMs = 100;
        int readChunk = 2048; // bytes read at a time
    };

    explicit PeerConnection(QObject* parent = nullptr);
    ~PeerConnection() override;

    void start(const Plan& plan);
    void cancel();
    // The peer's first message arrived: stop retrying and keep this connection.
    void markEstablished();
    bool isEstablished() const { return established_; }
    bool isActive() const { return active_; }
    void send(const std::string& message);
    QString currentAddress() const;

signals:
    // A new address is being tried (for the "Connecting To ..." line).
    void tryingAddress(const QString& address);
    void messageReceived(const QByteArray& message);
    // Every address was given up.
    void failed();
    // The established connection was closed by the peer or the network.
    void closed();
    void readError();

private:
    void newSocket();
    void connectNow();
    void onTimer();
    void onReadyRead();
    void onDisconnected();
    void deliver(std::vector<std::string> messages);

    Plan plan_;
    QTcpSocket* socket_ = nullptr;
    QTimer timer_;
    QTimer quiet_;
    MessageFramer framer_;
    int addressIndex_ = 0;
    int attempts_ = 0;
    bool established_ = false;
    bool active_ = false;
};

} // namespace lexigrab::net
