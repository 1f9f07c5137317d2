#pragma once
// The lobby server's transport: a QTcpServer whose connections feed
// LobbyServerCore. Everything runs on the thread that owns the object.
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <memory>

#include "LobbyServerCore.h"

class QTcpServer;
class QTcpSocket;

namespace lexigrab::lobby {

class LobbyServer : public QObject, private LobbyOutlet {
    Q_OBJECT
public:
    explicit LobbyServer(LobbyLimits limits = {}, QObject* parent = nullptr);
    ~LobbyServer() override;

    // Starts listening; false with errorString() set when the port cannot be had.
    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const;
    QString errorString() const { return error_; }
    const LobbyServerCore& core() const { return *core_; }
    // Log lines go to standard output unless turned off (tests, benchmarks).
    void setLogToConsole(bool on) { logToConsole_ = on; }

    // A slow reader whose unsent output grows past this is dropped.
    static constexpr qint64 kMaxQueuedBytes = 4 * 1024 * 1024;

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void onDisconnected(QTcpSocket* socket);
    void send(int connection, std::string_view bytes) override;
    void close(int connection) override;
    void log(std::string_view line) override;
    qint64 now() const { return clock_.elapsed(); }

    QTcpServer* server_;
    std::unique_ptr<LobbyServerCore> core_;
    QHash<int, QTcpSocket*> sockets_;
    QTimer tick_;
    QElapsedTimer clock_;
    int nextConnection_ = 1;
    QString error_;
    bool logToConsole_ = true;
};

} // namespace lexigrab::lobby
