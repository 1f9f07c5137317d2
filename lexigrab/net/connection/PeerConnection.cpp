/*
 * Keeps one client connection, trying a plan's addresses in order until the owner calls
 * markEstablished. start() opens a socket and a single-shot timer drives the retries; each address
 * gets its allowed tries and then a fresh socket. Received bytes pass through the framer to
 * deliver(), which emits whole messages. Handlers may cancel or restart from inside a signal, so
 * code that continues after an emit first compares socket_ with the socket it began with, or
 * checks the state flags.
 */
#include "PeerConnection.h"

#include "CloseSocket.h"

#include <QTcpSocket>

#include "SocketLiveness.h"

namespace lexigrab::net {

PeerConnection::PeerConnection(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PeerConnection::onTimer);
    quiet_.setSingleShot(true);
    quiet_.setInterval(MessageFramer::kQuietFlushMs);
    connect(&quiet_, &QTimer::timeout, this, [this] { deliver(framer_.flush()); });
}

PeerConnection::~PeerConnection()
{
    cancel();
}

void PeerConnection::newSocket()
{
    // Our slots are disconnected before abort(), which could otherwise report the old socket's end
    // as that of the new one.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    framer_.clear();
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::readyRead, this, &PeerConnection::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &PeerConnection::onDisconnected);
    connect(socket_, &QTcpSocket::connected, this, [s = socket_] { WatchLiveness(*s); });
}

void PeerConnection::start(const Plan& plan)
{
    cancel();
    plan_ = plan;
    active_ = true;
    established_ = false;
    addressIndex_ = 0;
    attempts_ = 0;
    if (plan_.addresses.isEmpty()) {
        active_ = false;
        emit failed();
        return;
    }
    newSocket();
    emit tryingAddress(plan_.addresses.first());
    connectNow();
    timer_.start(plan_.firstWaitMs);
}

void PeerConnection::connectNow()
{
    // A try counts even while an earlier connect is still pending, so a silent address uses up its
    // tries too.
    ++attempts_;
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        socket_->connectToHost(plan_.addresses.value(addressIndex_), plan_.port);
}

void PeerConnection::onTimer()
{
    if (!active_ || established_)
        return;
    // With firstAttempts 3, the first address is given up after firstWaitMs plus two times
    // retryMs: start() makes try 1, two timeouts make tries 2 and 3, and the next one moves on.
    const int allowed = addressIndex_ == 0 ? plan_.firstAttempts : plan_.laterAttempts;
    if (attempts_ >= allowed) {
        // Give up on this address with a fresh socket for the next.
        ++addressIndex_;
        attempts_ = 0;
        if (addressIndex_ >= plan_.addresses.size()) {
            cancel();
            emit failed();
            return;
        }
        newSocket();
        emit tryingAddress(plan_.addresses.at(addressIndex_));
    }
    connectNow();
    timer_.start(plan_.retryMs);
}

void PeerConnection::cancel()
{
    timer_.stop();
    quiet_.stop();
    active_ = false;
    established_ = false;
    if (socket_) {
        // Let a last message (a kGoodbye) reach the peer before the connection closes.
        QTcpSocket* s = socket_;
        // Cleared before closing, so a read loop further up the stack sees that its socket is
        // gone.
        socket_ = nullptr;
        s->disconnect(this);
        CloseAfterSending(s);
    }
    framer_.clear();
}

// A TCP connection alone does not stop the retry timer; only this call or cancel() ends the
// search.
void PeerConnection::markEstablished()
{
    established_ = true;
    timer_.stop();
}

void PeerConnection::send(const std::string& message)
{
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(message.data(), qint64(message.size()));
}

QString PeerConnection::currentAddress() const
{
    return plan_.addresses.value(addressIndex_);
}

void PeerConnection::onReadyRead()
{
    QTcpSocket* s = socket_;
    std::vector<char> buffer(size_t(std::max(1, plan_.readChunk)));
    // Compared on each pass because a message handler may have replaced or released the socket.
    while (s == socket_ && s->bytesAvailable() > 0) {
        const qint64 n = s->read(buffer.data(), qint64(buffer.size()));
        if (n < 0) {
            emit readError();
            return;
        }
        if (n == 0)
            break;
        deliver(framer_.feed(std::string_view(buffer.data(), size_t(n))));
    }
    // Input is at rest only when both Qt and the system hold nothing more.
    if (s != socket_ || UnreadInSystem(*s) > 0)
        return; // more is already here: the next readyRead brings it
    deliver(framer_.atRest());
    if (s == socket_ && framer_.hasPending())
        quiet_.start();
}

void PeerConnection::deliver(std::vector<std::string> messages)
{
    QTcpSocket* s = socket_;
    for (const auto& m : messages) {
        if (s != socket_ || !active_)
            return; // a handler cancelled or restarted us
        emit messageReceived(QByteArray(m.data(), qsizetype(m.size())));
    }
}

void PeerConnection::onDisconnected()
{
    if (!established_)
        return; // still trying: the timer connects again
    // The connection is over, so an incomplete tail is handed out now instead of after the quiet
    // time.
    deliver(framer_.flush());
    if (!established_ || !active_)
        return;
    // State is reset before the signal, so a handler of closed() can call start() without having
    // it undone here.
    cancel();
    emit closed();
}

} // namespace lexigrab::net
