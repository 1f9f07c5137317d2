#include "GameHostServer.h"

#include "CloseSocket.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

#include "Protocol.h"
#include "SocketLiveness.h"

namespace lexigrab::net {

namespace game = protocol::game;

namespace {

QString AddressText(const QHostAddress& a)
{
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : a.toString();
}

} // namespace

GameHostServer::GameHostServer(int maxClients, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), maxClients_(maxClients)
{
    connect(server_, &QTcpServer::newConnection, this, &GameHostServer::onNewConnection);
    // Qt stops accepting after an error (no descriptor left, say): try again soon.
    connect(server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        if (acceptErrors_.drop(nowMs(), kLogIntervalMs))
            emit logLine(QStringLiteral("cannot accept connections (%1 time(s)): %2")
                             .arg(acceptErrors_.take())
                             .arg(server_->errorString()));
        QTimer::singleShot(kAcceptRetryMs, this, [this] {
            if (server_->isListening())
                server_->resumeAccepting();
        });
    });
    round_.setSingleShot(true);
    round_.setInterval(0);
    connect(&round_, &QTimer::timeout, this, &GameHostServer::onRound);
}

GameHostServer::~GameHostServer()
{
    stop();
}

qint64 GameHostServer::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool GameHostServer::listen(quint16 port, const QHostAddress& address)
{
    stop();
    // Every seat is a descriptor: allow enough of them when the system lets us.
    rlimit lim{};
    const rlim_t wanted = rlim_t(maxClients_) + 128;
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < wanted && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = std::min(wanted, lim.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    // A queue of 5 (as once was usual) loses the connections of players who
    // arrive together, and a burst of connects keeps everybody else out.
    server_->setListenBacklogSize(kListenBacklog);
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
    waiting_.clear();
    for (QTcpSocket* socket : std::exchange(arriving_, {}).keys()) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    readQueue_.clear();
    round_.stop();
    for (const auto& c : clients) {
        // What was sent last (a kGoodbye) still goes out before the connection closes.
        c->socket->disconnect(this);
        c->quiet->stop();
        CloseAfterSending(c->socket);
    }
    nextId_ = 0;
    reportFull();
}

qint64 GameHostServer::queueLimit() const
{
    const qint64 share = kOutputBudget / std::max(1, connectionCount());
    return std::clamp(share, kMinQueuedBytes, kMaxQueuedBytes);
}

void GameHostServer::refuse(QTcpSocket* socket, const char* why)
{
    socket->abort();
    socket->deleteLater();
    if (refused_.drop(nowMs(), kLogIntervalMs))
        emit logLine(QStringLiteral("refused %1 connection(s): %2").arg(refused_.take()).arg(QLatin1String(why)));
}

void GameHostServer::onNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const QString address = AddressText(socket->peerAddress());
        if (isFull()) {
            refuse(socket, "every seat is taken");
            continue;
        }
        if (waiting_.value(address) >= kMaxWaitingPerAddress) {
            refuse(socket, "too many connections from one address are waiting to join");
            continue;
        }
        WatchLiveness(*socket);
        socket->setReadBufferSize(kReadBufferBytes);
        arriving_.insert(socket, address);
        ++waiting_[address];
        // A connection that is gone before its greeting (a lobby checking that
        // this game is alive, a port scan) never gets an id.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (!arriving_.contains(socket))
                return;
            unwait(arriving_.take(socket));
            socket->deleteLater();
            QMetaObject::invokeMethod(this, &GameHostServer::reportFull, Qt::QueuedConnection);
        });
        QTimer::singleShot(kGreetingDelayMs, socket, [this, socket] { greet(socket); });
        reportFull();
    }
}

void GameHostServer::unwait(const QString& address)
{
    if (--waiting_[address] <= 0)
        waiting_.remove(address);
}

void GameHostServer::greet(QTcpSocket* socket)
{
    if (!arriving_.contains(socket))
        return;
    const QString address = arriving_.take(socket);
    socket->disconnect(this);
    if (socket->state() != QAbstractSocket::ConnectedState || nextId_ == INT_MAX) {
        unwait(address);
        socket->abort();
        socket->deleteLater();
        reportFull();
        return;
    }
    // Ids go in order of acceptance: the greetings come in that order.
    const int id = nextId_++;
    auto c = std::make_shared<Client>();
    c->socket = socket;
    c->address = address;
    c->messages = TokenBucket(kMessageRate, nowMs());
    c->quiet = new QTimer(socket);
    c->quiet->setSingleShot(true);
    c->quiet->setInterval(MessageFramer::kQuietFlushMs);
    clients_.insert(id, c);
    connect(c->quiet, &QTimer::timeout, this, [this, id] {
        if (auto c = clients_.value(id))
            deliver(id, c->framer.flush());
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, id] { serve(id); });
    connect(socket, &QTcpSocket::disconnected, this, [this, id] { onDisconnected(id); });
    send(id, game::kWelcome + std::to_string(id));
    emit clientGreeted(id);
    QTimer::singleShot(joinTimeoutMs_, socket, [this, id] {
        auto c = clients_.value(id);
        if (!c || c->seated)
            return;
        if (timedOut_.drop(nowMs(), kLogIntervalMs))
            emit logLine(QStringLiteral("closed %1 connection(s) that did not join within %2 ms (last: client %3, %4)")
                             .arg(timedOut_.take())
                             .arg(joinTimeoutMs_)
                             .arg(id)
                             .arg(c->address));
        drop(id);
    });
    // Whatever it sent before its greeting is read now.
    if (clients_.value(id) == c && (socket->bytesAvailable() > 0 || UnreadInSystem(*socket) > 0))
        serve(id);
}

void GameHostServer::markSeated(int id)
{
    auto c = clients_.value(id);
    if (!c || c->seated)
        return;
    c->seated = true;
    unwait(c->address);
}

void GameHostServer::serve(int id)
{
    const auto c = clients_.value(id);
    if (!c || c->queued || c->paused)
        return; // a queued client is served in its turn, a paused one after its pause
    char buffer[kReadChunk];
    int budget = kReadBudgetBytes;
    while (budget > 0) {
        const qint64 n = c->socket->read(buffer, std::min(kReadChunk, budget));
        if (n <= 0)
            break;
        budget -= int(n);
        deliver(id, c->framer.feed(std::string_view(buffer, size_t(n))));
        if (clients_.value(id) != c || c->paused)
            return; // a handler closed it, or it floods
    }
    if (c->socket->bytesAvailable() > 0) {
        // This client had its share of the round; the others come first.
        c->queued = true;
        readQueue_.append(id);
        round_.start();
        return;
    }
    if (UnreadInSystem(*c->socket) > 0)
        return; // more is already here: the next readyRead brings it
    deliver(id, c->framer.atRest());
    if (clients_.value(id) == c && c->framer.hasPending())
        c->quiet->start();
}

void GameHostServer::onRound()
{
    const QList<int> batch = std::exchange(readQueue_, {});
    for (int id : batch) {
        if (auto c = clients_.value(id)) {
            c->queued = false;
            serve(id);
        }
    }
}

void GameHostServer::deliver(int id, std::vector<std::string> messages)
{
    const auto c = clients_.value(id);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::string& m = messages[i];
        if (!c || clients_.value(id) != c)
            return;
        if (!c->messages.take(nowMs())) {
            // A flood: the rest goes, and the connection is not read for a moment.
            if (c->dropped.drop(nowMs(), kLogIntervalMs, messages.size() - i))
                emit logLine(QStringLiteral("client %1 (%2): %3 message(s) dropped, sent too fast")
                                 .arg(id)
                                 .arg(c->address)
                                 .arg(c->dropped.take()));
            c->framer.clear();
            if (!c->paused) {
                c->paused = true;
                QTimer::singleShot(kFloodPauseMs, c->socket, [this, id] {
                    if (auto c = clients_.value(id)) {
                        c->paused = false;
                        serve(id);
                    }
                });
            }
            return;
        }
        if (m.size() < 2)
            continue; // a lone "<" carries nothing
        emit messageReceived(id, QByteArray(m.data(), qsizetype(m.size())));
    }
}

void GameHostServer::forget(int, Client& c)
{
    c.quiet->stop();
    if (!c.seated)
        unwait(c.address);
    c.seated = true; // counted out of waiting_ once
}

void GameHostServer::onDisconnected(int id)
{
    const auto c = clients_.value(id);
    if (!c)
        return;
    // Gone from the table at once, so nothing more is sent to it; the rest waits
    // for the event loop, since this may run inside a send to the whole table.
    clients_.remove(id);
    forget(id, *c);
    c->socket->disconnect(this);
    // Whatever the client sent last still counts (at most Qt's read buffer).
    std::string unread;
    if (c->socket->isOpen())
        unread = c->socket->readAll().toStdString();
    QMetaObject::invokeMethod(
        this, [this, id, c, unread] { finishClose(id, c, unread); }, Qt::QueuedConnection);
}

void GameHostServer::finishClose(int id, const std::shared_ptr<Client>& c, const std::string& unread)
{
    std::vector<std::string> last = c->framer.feed(unread);
    for (auto& m : c->framer.flush())
        last.push_back(std::move(m));
    c->socket->deleteLater();
    for (const auto& m : last)
        if (m.size() >= 2 && c->messages.take(nowMs()))
            emit messageReceived(id, QByteArray(m.data(), qsizetype(m.size())));
    emit connectionClosed(id);
    reportFull();
}

void GameHostServer::drop(int id)
{
    const auto c = clients_.take(id);
    if (!c)
        return;
    forget(id, *c);
    c->socket->disconnect(this);
    c->socket->abort();
    c->socket->deleteLater();
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            emit connectionClosed(id);
            reportFull();
        },
        Qt::QueuedConnection);
}

void GameHostServer::reportFull()
{
    const bool full = isFull() && server_->isListening();
    if (full == reportedFull_)
        return;
    reportedFull_ = full;
    if (full)
        emit logLine(QStringLiteral("the table is full: %1 connections").arg(connectionCount()));
    emit fullChanged(full);
}

void GameHostServer::send(int id, const std::string& message)
{
    const auto c = clients_.value(id);
    if (!c)
        return;
    QTcpSocket* s = c->socket;
    const qint64 size = qint64(message.size());
    const qint64 limit = queueLimit();
    if (s->bytesToWrite() + size > limit) {
        // Hand the system what it takes now; what it refuses stays with us.
        s->flush();
        if (clients_.value(id) != c)
            return;
        if (s->bytesToWrite() + size > limit) {
            if (notReading_.drop(nowMs(), kLogIntervalMs))
                emit logLine(
                    QStringLiteral("dropped %1 client(s) that were not reading (last: client %2, %3, %4 bytes unsent)")
                        .arg(notReading_.take())
                        .arg(id)
                        .arg(c->address)
                        .arg(s->bytesToWrite()));
            drop(id);
            return;
        }
    }
    s->write(message.data(), size);
}

} // namespace lexigrab::net
