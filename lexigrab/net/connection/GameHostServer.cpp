#include "GameHostServer.h"

#include "CloseSocket.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "SocketLiveness.h"

namespace lexigrab::net {

GameHostServer::GameHostServer(int maxClients, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), maxClients_(maxClients)
{
    connect(server_, &QTcpServer::newConnection, this, &GameHostServer::onNewConnection);
}

GameHostServer::~GameHostServer()
{
    stop();
}

bool GameHostServer::listen(quint16 port, const QHostAddress& address)
{
    stop();
    server_->setListenBacklogSize(5);
    return server_->listen(address, port);
}

quint16 GameHostServer::port() const
{
    return server_->serverPort();
}

bool GameHostServer::isListening() const
{
    return server_->isListening();
}

void GameHostServer::stop()
{
    server_->close();
    const auto clients = clients_;
    clients_.clear();
    for (const auto& c : clients) {
        // What was sent last (a "<6") still goes out before the connection closes.
        c->socket->disconnect(this);
        CloseAfterSending(c->socket);
    }
    nextId_ = 0;
}

void GameHostServer::onNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (nextId_ >= maxClients_) {
            // Every id of this game has been given out.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const int id = nextId_++;
        WatchLiveness(*socket);
        auto c = std::make_shared<Client>();
        c->socket = socket;
        c->quiet = new QTimer(socket);
        c->quiet->setSingleShot(true);
        c->quiet->setInterval(MessageFramer::kQuietFlushMs);
        clients_.insert(id, c);
        connect(c->quiet, &QTimer::timeout, this, [this, id] {
            auto it = clients_.find(id);
            if (it != clients_.end())
                deliver(id, it.value()->framer.flush());
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { onReadyRead(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { onDisconnected(id); });
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(kGreetingDelayMs, this, [this, id, guard] {
            if (!guard || !clients_.contains(id))
                return;
            send(id, "<5" + std::to_string(id));
            emit clientGreeted(id);
        });
    }
}

void GameHostServer::onReadyRead(int id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    std::shared_ptr<Client> c = it.value();
    char buffer[kReadChunk];
    while (c->socket->bytesAvailable() > 0) {
        const qint64 n = c->socket->read(buffer, kReadChunk);
        if (n <= 0)
            break;
        deliver(id, c->framer.feed(std::string_view(buffer, size_t(n))));
        if (!clients_.contains(id))
            return;  // a handler closed it
    }
    if (c->framer.hasPending())
        c->quiet->start();
}

void GameHostServer::deliver(int id, std::vector<std::string> messages)
{
    for (const auto& m : messages) {
        if (!clients_.contains(id))
            return;
        emit messageReceived(id, QByteArray(m.data(), qsizetype(m.size())));
    }
}

void GameHostServer::onDisconnected(int id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    std::shared_ptr<Client> c = it.value();
    // Whatever the client sent last still counts.
    deliver(id, c->framer.flush());
    clients_.remove(id);
    c->socket->deleteLater();
    emit connectionClosed(id);
}

void GameHostServer::send(int id, const std::string& message)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    QTcpSocket* s = it.value()->socket;
    s->write(message.data(), qint64(message.size()));
    if (s->bytesToWrite() > kMaxQueuedBytes) {
        // A client that does not read what it asks for is dropped, later: the
        // caller may be going through the player list right now.
        QPointer<QTcpSocket> guard(s);
        QMetaObject::invokeMethod(
            this,
            [this, id, guard] {
                if (guard)
                    guard->abort();
                onDisconnected(id);  // no-op when the abort already reported it
            },
            Qt::QueuedConnection);
    }
}

} // namespace lexigrab::net
