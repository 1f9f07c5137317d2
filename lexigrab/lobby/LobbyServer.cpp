#include "LobbyServer.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

namespace lexigrab::lobby {

namespace {

QString AddressText(const QHostAddress& a)
{
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : a.toString();
}

} // namespace

LobbyServer::LobbyServer(LobbyLimits limits, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)),
      core_(std::make_unique<LobbyServerCore>(static_cast<LobbyOutlet&>(*this), limits, QRandomGenerator::system()->generate64()))
{
    clock_.start();
    server_->setMaxPendingConnections(1024);
    server_->setListenBacklogSize(1024);
    connect(server_, &QTcpServer::newConnection, this, &LobbyServer::onNewConnection);
    tick_.setInterval(10);
    connect(&tick_, &QTimer::timeout, this, [this] { core_->onTick(now()); });
}

LobbyServer::~LobbyServer()
{
    for (QTcpSocket* s : std::as_const(sockets_)) {
        s->disconnect(this);
        s->abort();
    }
}

bool LobbyServer::listen(const QHostAddress& address, quint16 port)
{
    if (!server_->listen(address, port)) {
        error_ = server_->errorString();
        return false;
    }
    tick_.start();
    log("listening on " + AddressText(server_->serverAddress()).toStdString() + ":"
        + std::to_string(server_->serverPort()));
    return true;
}

quint16 LobbyServer::port() const
{
    return server_->serverPort();
}

void LobbyServer::onNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const int id = nextConnection_++;
        socket->setProperty("lobbyConnection", id);
        socket->setReadBufferSize(64 * 1024);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        sockets_.insert(id, socket);
        if (!core_->onConnect(id, AddressText(socket->peerAddress()).toStdString(), now())) {
            sockets_.remove(id);
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        }
    }
}

void LobbyServer::onReadyRead(QTcpSocket* socket)
{
    const int id = socket->property("lobbyConnection").toInt();
    char buffer[4096];
    // Bounded work per notification; whatever remains raises readyRead again.
    for (int round = 0; round < 16 && socket->bytesAvailable() > 0; ++round) {
        const qint64 n = socket->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        core_->onData(id, std::string_view(buffer, size_t(n)), now());
        if (!sockets_.contains(id))
            return;
    }
}

void LobbyServer::onDisconnected(QTcpSocket* socket)
{
    const int id = socket->property("lobbyConnection").toInt();
    if (sockets_.remove(id))
        core_->onDisconnect(id, now());
    socket->deleteLater();
}

void LobbyServer::send(int connection, std::string_view bytes)
{
    QTcpSocket* s = sockets_.value(connection);
    if (!s)
        return;
    s->write(bytes.data(), qint64(bytes.size()));
    if (s->bytesToWrite() > kMaxQueuedBytes) {
        log("connection " + std::to_string(connection) + " dropped: not reading");
        QMetaObject::invokeMethod(this, [this, connection] { close(connection); }, Qt::QueuedConnection);
    }
}

void LobbyServer::close(int connection)
{
    QTcpSocket* s = sockets_.take(connection);
    if (!s)
        return;
    s->disconnect(this);
    s->abort();
    s->deleteLater();
    core_->onDisconnect(connection, now());
}

void LobbyServer::log(std::string_view line)
{
    if (!logToConsole_)
        return;
    const QByteArray stamp = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    std::fprintf(stdout, "%s %.*s\n", stamp.constData(), int(line.size()), line.data());
    std::fflush(stdout);
}

} // namespace lexigrab::lobby
