/*
 * Carries the lobby's traffic between non-blocking sockets and core_, with one epoll set watched
 * by a Qt notifier and a 10 ms timer. Incoming bytes go to the core, which answers through send,
 * close, pauseReading and probe. Output gathers in a buffer per connection, is mostly written at
 * the end of a round, and counts against one budget shared by all connections. Closed connections
 * and finished probes are only queued where they happen; settle() reports them to the core later,
 * so that the core is not re-entered from its own calls.
 */
#include "LobbyServer.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace lexigrab::lobby {

namespace {

// What an epoll event belongs to: the top two bits say which kind, the rest
// carry the connection id or the check's token.
constexpr uint64_t kKindShift = 62;
// Both top bits clear means a client connection, whose tag is then simply its id.
constexpr uint64_t kListenTag = 1ull << kKindShift;
constexpr uint64_t kProbeTag = 2ull << kKindShift;
constexpr uint64_t kValueMask = (1ull << kKindShift) - 1;
// Without EPOLLET the events are level-triggered: a socket with bytes left over is reported again,
// which readSome relies on when its budget runs out.
constexpr uint32_t kReadEvents = EPOLLIN | EPOLLRDHUP;
constexpr int64_t kTrimMs = 10000;

QString AddressText(const QHostAddress& a)
{
    if (a == QHostAddress::Any || a == QHostAddress::AnyIPv4)
        return QStringLiteral("0.0.0.0");
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : a.toString();
}

std::string AddressText(const sockaddr_storage& sa)
{
    return AddressText(QHostAddress(reinterpret_cast<const sockaddr*>(&sa))).toStdString();
}

// Fills `sa` for address:port; returns its length, 0 when the address is no address.
socklen_t SocketAddress(const QHostAddress& address, quint16 port, sockaddr_storage& sa)
{
    std::memset(&sa, 0, sizeof sa);
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    // IPv4 and IPv4-mapped addresses take this branch. Any is kept out of it, so that it becomes
    // the IPv6 wildcard below and one socket can serve both families.
    if ((v4 || address == QHostAddress::AnyIPv4) && address != QHostAddress::Any) {
        auto* in = reinterpret_cast<sockaddr_in*>(&sa);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(ip4);
        return sizeof(sockaddr_in);
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol || address == QHostAddress::Any ||
        address == QHostAddress::AnyIPv6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&sa);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR ip6 = address == QHostAddress::Any ? QHostAddress(QHostAddress::AnyIPv6).toIPv6Address()
                                                            : address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, &ip6, sizeof ip6);
        return sizeof(sockaddr_in6);
    }
    return 0;
}

} // namespace

LobbyServer::LobbyServer(LobbyLimits limits, QObject* parent)
    : QObject(parent), core_(std::make_unique<LobbyServerCore>(static_cast<LobbyOutlet&>(*this), limits,
                                                               QRandomGenerator::system()->generate64()))
{
    // If this fails, epoll_ stays negative, no notifier is made and listen() refuses to start.
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    // A descriptor held in reserve: refuseOneWithSpare gives it up for a moment when the process
    // has run out of them.
    spare_ = eventfd(0, EFD_CLOEXEC);
    if (epoll_ >= 0) {
        notifier_ = new QSocketNotifier(epoll_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &LobbyServer::onEvents);
    }
    tick_.setInterval(10);
    connect(&tick_, &QTimer::timeout, this, &LobbyServer::onTick);
    acceptRetry_.setSingleShot(true);
    connect(&acceptRetry_, &QTimer::timeout, this, &LobbyServer::resumeAccepting);
}

LobbyServer::~LobbyServer()
{
    // The sockets are closed directly: the core gets no onDisconnect here, and output not yet
    // written is lost.
    for (auto& [id, c] : connections_)
        ::close(c.fd);
    for (auto& [token, p] : probes_)
        ::close(p.fd);
    for (int fd : {listen_, spare_, epoll_})
        if (fd >= 0)
            ::close(fd);
}

// Changing a registration replaces its whole mask and tag, so callers pass the full set each time.
// Even with a mask of 0 the kernel still reports EPOLLHUP and EPOLLERR.
void LobbyServer::watch(int fd, uint32_t events, uint64_t tag, bool add)
{
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = tag;
    epoll_ctl(epoll_, add ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &ev);
}

// Derives the event mask from the connection's state, so it must be called after blocked changes
// or a pause begins or ends. A paused connection with no blocked output gets the mask 0.
void LobbyServer::rewatch(int id, const Connection& c)
{
    const bool reading = c.pausedUntilMs == 0;
    watch(c.fd, (reading ? kReadEvents : 0) | (c.blocked ? uint32_t(EPOLLOUT) : 0), uint64_t(id), false);
}

void LobbyServer::pauseReading(int connection, int64_t ms)
{
    auto it = connections_.find(connection);
    if (it == connections_.end())
        return;
    const bool wasReading = it->second.pausedUntilMs == 0;
    // 0 stands for "not paused", so the deadline is kept at 1 or more.
    it->second.pausedUntilMs = std::max<int64_t>(1, now() + ms);
    // A connection that is already paused only gets a new deadline; its id is in paused_ from the
    // first call and must not be added twice.
    if (wasReading) {
        paused_.push_back(connection);
        rewatch(connection, it->second);
    }
}

bool LobbyServer::listen(const QHostAddress& address, quint16 port)
{
    if (epoll_ < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    sockaddr_storage sa{};
    socklen_t len = SocketAddress(address, port, sa);
    if (len == 0) {
        error_ = QStringLiteral("not an address: %1").arg(address.toString());
        return false;
    }
    int fd = ::socket(sa.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 && address == QHostAddress::Any) {
        // No IPv6 here: every IPv4 address then.
        len = SocketAddress(QHostAddress::AnyIPv4, port, sa);
        fd = ::socket(sa.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }
    const int on = 1, off = 0;
    if (fd >= 0) {
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // With V6ONLY off the wildcard socket accepts IPv4 clients too, whatever the system's
        // default is.
        if (sa.ss_family == AF_INET6 && address == QHostAddress::Any)
            setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    }
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&sa), len) != 0 || ::listen(fd, 1024) != 0) {
        // The error text is taken before ::close, which may change errno.
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    sockaddr_storage bound{};
    socklen_t boundLen = sizeof bound;
    // Port 0 lets the system choose, so the real port is read back from the socket.
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLen);
    port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                              : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    listen_ = fd;
    accepting_ = true;
    watch(listen_, EPOLLIN, kListenTag, true);
    tick_.start();
    log(LogLevel::Info, "listening on " + AddressText(address).toStdString() + ":" + std::to_string(port_));
    return true;
}

void LobbyServer::onEvents()
{
    epoll_event events[kEventsPerRound];
    // The timeout is 0 because the notifier has already seen something ready and the window loop
    // must not block here. Events beyond kEventsPerRound stay pending for the next call.
    const int n = epoll_wait(epoll_, events, kEventsPerRound, 0);
    inRound_ = true;
    for (int i = 0; i < n; ++i) {
        const uint64_t tag = events[i].data.u64;
        const uint32_t ev = events[i].events;
        if (tag == kListenTag) {
            acceptSome();
            continue;
        }
        if ((tag & ~kValueMask) == kProbeTag) {
            const int token = int(tag & kValueMask);
            auto p = probes_.find(token);
            if (p == probes_.end())
                continue;
            int error = 0;
            socklen_t len = sizeof error;
            // A finished connect shows up as an event whether it worked or not; SO_ERROR tells
            // which, with 0 for success.
            getsockopt(p->second.fd, SOL_SOCKET, SO_ERROR, &error, &len);
            finishProbe(token, error == 0 ? ProbeResult::Accepted
                               : error == ECONNREFUSED || error == EHOSTUNREACH || error == ENETUNREACH
                                   ? ProbeResult::Refused
                                   : ProbeResult::Unknown);
            continue;
        }
        const int id = int(tag & kValueMask);
        auto it = connections_.find(id);
        if (it == connections_.end())
            continue; // closed earlier in this round
        if (ev & EPOLLOUT)
            writeOut(id, it->second);
        // writeOut may have closed the connection and erased its entry, so the old iterator cannot
        // be used again.
        it = connections_.find(id);
        if (it == connections_.end())
            continue;
        // The pause may have begun after epoll_wait filled the array, so a read event can still be
        // here and must be passed over.
        if (it->second.pausedUntilMs != 0) {
            if (ev & (EPOLLHUP | EPOLLERR))
                closeConnection(id); // gone while it was not read: its flood does not matter
            continue;
        }
        if (ev & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))
            readSome(id);
    }
    inRound_ = false;
    // Flushing comes first: a socket that turns out broken while it is written lands in closed_,
    // and settle() then reports it in this same round.
    flushGathered();
    settle();
}

void LobbyServer::onTick()
{
    const int64_t t = now();
    // Flooders whose pause is over are read again.
    for (std::size_t i = 0; i < paused_.size();) {
        auto it = connections_.find(paused_[i]);
        if (it != connections_.end() && t < it->second.pausedUntilMs) {
            ++i;
            continue;
        }
        if (it != connections_.end()) {
            it->second.pausedUntilMs = 0;
            rewatch(it->first, it->second);
        }
        // The last id moves into the freed place, and i stays put so that this id is looked at
        // next. Ids whose connection is gone are removed the same way.
        paused_[i] = paused_.back();
        paused_.pop_back();
    }
    core_->onTick(t);
    // The tokens are collected first because finishProbe erases from probes_, which would break
    // the loop over it.
    std::vector<int> late;
    for (const auto& [token, p] : probes_)
        if (t >= p.deadlineMs)
            late.push_back(token);
    for (int token : late)
        finishProbe(token, ProbeResult::Unknown);
    settle();
    flushGathered();
    if (t - lastTrimMs_ >= kTrimMs) {
        // Memory freed after a rush goes back to the system.
        lastTrimMs_ = t;
        malloc_trim(0);
    }
}

// Reports queued closures and probe results until none are left. The core's handlers may close or
// probe again and so append to these lists; each list is therefore emptied by exchange before it
// is walked, and the outer loop picks up the additions. A connection that breaks in the last flush
// waits for the next round or tick.
void LobbyServer::settle()
{
    // What the core must hear of, told outside its own calls.
    while (!closed_.empty() || !probeResults_.empty()) {
        for (int id : std::exchange(closed_, {}))
            core_->onDisconnect(id, now());
        for (auto [token, result] : std::exchange(probeResults_, {}))
            core_->onProbeResult(token, result, now());
    }
    flushGathered();
}

void LobbyServer::acceptSome()
{
    // The cap keeps a rush of new clients from starving the open ones; the rest stay in the
    // backlog and the socket is reported again.
    for (int i = 0; i < kAcceptsPerRound && accepting_; ++i) {
        sockaddr_storage sa{};
        socklen_t len = sizeof sa;
        const int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            admit(fd, AddressText(sa));
            continue;
        }
        // Saved at once, since the logging calls below may overwrite errno.
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        if (error == EINTR || error == ECONNABORTED || error == EPROTO || error == EPERM)
            continue; // that connection is gone; the next one may be fine
        if (acceptErrors_.drop(now(), core_->limits().dropLogIntervalMs))
            core_->log(LogLevel::Warning,
                       "cannot accept connections: " + std::string(std::strerror(error)) + " (" +
                           std::to_string(acceptErrors_.take()) + " time(s)); " + std::to_string(connections_.size()) +
                           " connections open",
                       now());
        // These errors leave the waiting connection in the backlog, so retrying alone would fail
        // again. Refusing one through the spare shortens the queue; when that fails too, accepting
        // pauses.
        const bool outOfDescriptors = error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
        if (outOfDescriptors && refuseOneWithSpare())
            continue;
        pauseAccepting();
        return;
    }
}

bool LobbyServer::refuseOneWithSpare()
{
    // Turned away at once: a connection left in the backlog would wait there
    // for nothing, and keep the listening socket ready for ever.
    if (spare_ < 0)
        return false;
    ::close(spare_);
    spare_ = -1;
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    // Taken back at once for the next shortage. If that fails, spare_ is negative and
    // resumeAccepting tries again.
    spare_ = eventfd(0, EFD_CLOEXEC);
    return fd >= 0;
}

// The listening socket stays registered with an empty mask, so a full backlog does not wake the
// loop over and over. Accepting resumes on the retry timer, or sooner when a connection or probe
// gives back its descriptor.
void LobbyServer::pauseAccepting()
{
    if (!accepting_)
        return;
    accepting_ = false;
    watch(listen_, 0, kListenTag, false);
    acceptRetry_.start(kAcceptRetryMs);
}

void LobbyServer::resumeAccepting()
{
    if (accepting_ || listen_ < 0)
        return;
    // The spare is refilled before accepting restarts, or a new client could take the descriptor
    // that was just freed.
    if (spare_ < 0)
        spare_ = eventfd(0, EFD_CLOEXEC);
    accepting_ = true;
    acceptRetry_.stop();
    watch(listen_, EPOLLIN, kListenTag, false);
}

void LobbyServer::admit(int fd, const std::string& address)
{
    // Ids are positive and skip those of open connections, so an id names one connection at a
    // time.
    while (connections_.count(nextConnection_) || nextConnection_ <= 0)
        nextConnection_ = nextConnection_ <= 0 ? 1 : nextConnection_ + 1;
    const int id = nextConnection_++;
    const int on = 1;
    // Small messages are already gathered before they are written, so waiting for more in the
    // kernel would only add delay.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    epoll_event ev{};
    ev.events = kReadEvents;
    ev.data.u64 = uint64_t(id);
    if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) != 0) {
        ::close(fd);
        return;
    }
    // The entry must exist before onConnect, since send() ignores ids it does not find and the
    // core may want to answer at once.
    connections_[id].fd = fd;
    if (!core_->onConnect(id, address, now())) {
        // Over the client limit: closed at once, nothing sent.
        epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        queued_ -= connections_[id].out.size();
        connections_.erase(id);
    }
}

// Reads until the socket is empty, the peer is gone or kReadBudget is spent, so that one busy
// client cannot hold up the others. onData may close or pause the connection, which is why the
// entry is looked up again around each read.
void LobbyServer::readSome(int id)
{
    char buffer[4096];
    std::size_t budget = kReadBudget;
    bool rest = false, gone = false;
    while (budget > 0) {
        auto it = connections_.find(id);
        if (it == connections_.end())
            return; // the core closed it
        const std::size_t want = std::min(sizeof buffer, budget);
        const ssize_t n = ::recv(it->second.fd, buffer, want, 0);
        if (n > 0) {
            budget -= std::size_t(n);
            core_->onData(id, std::string_view(buffer, std::size_t(n)), now());
            auto again = connections_.find(id);
            if (again == connections_.end() || again->second.pausedUntilMs != 0)
                return; // closed, or a flood the core has stopped reading
            // A short read means the socket was empty just now, which saves a further recv that
            // would most likely end in EAGAIN.
            if (std::size_t(n) < want) {
                rest = true;
                break;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            rest = true;
        else
            gone = true;
        break;
    }
    // A connection that had its budget comes up again in the next round.
    if ((rest || gone) && connections_.count(id))
        core_->onReadEnd(id, now());
    // onReadEnd may have closed the connection already; closeConnection then finds no entry and
    // returns.
    if (gone)
        closeConnection(id);
}

// Queues bytes for a client and writes them at once only when kGatherBytes or more are waiting.
// Unknown ids and empty messages are ignored. The client may be dropped during the call, in which
// case the core hears of it at the next settle().
void LobbyServer::send(int connection, std::string_view bytes)
{
    auto it = connections_.find(connection);
    if (it == connections_.end() || bytes.empty())
        return;
    const std::size_t kept = it->second.out.size() - it->second.sent;
    // Only a blocked client is held to this limit; for any other, the system has not yet refused
    // anything, so a large message may still go straight out.
    if (it->second.blocked && kept + bytes.size() > kMaxQueuedBytes) {
        drop(connection, "not reading (" + std::to_string(kept) + " bytes unsent)");
        return;
    }
    if (queued_ + bytes.size() > outputBudget_) {
        makeRoom(bytes.size());
        // makeRoom closes connections, possibly this one, so the iterator is looked up again.
        it = connections_.find(connection);
        if (it == connections_.end())
            return; // it was the one that kept the most
    }
    Connection& c = it->second;
    c.out.append(bytes);
    queued_ += bytes.size();
    if (c.blocked)
        return; // goes out when the client has read
    if (c.out.size() - c.sent >= kGatherBytes) {
        writeOut(connection, c);
    } else if (!c.gathered) {
        // The flag keeps the id from being listed twice, however many messages follow before the
        // flush.
        c.gathered = true;
        gathered_.push_back(connection);
    }
}

// Frees budget by writing what it can, then by dropping the blocked client with the most unsent
// bytes. With a budget of 100, 90 queued and 20 wanted, dropping a client that holds 30 leaves 60
// + 20 = 80, which fits. Each pass removes a connection, so the loop ends; it returns false when
// no blocked client is left to drop.
bool LobbyServer::makeRoom(std::size_t bytes)
{
    while (queued_ + bytes > outputBudget_) {
        // Whatever the system takes now costs nothing here.
        flushGathered();
        if (queued_ + bytes <= outputBudget_)
            return true;
        int worst = 0;
        std::size_t most = 0;
        for (const auto& [id, c] : connections_)
            if (c.blocked && c.out.size() - c.sent > most) {
                most = c.out.size() - c.sent;
                worst = id;
            }
        if (most == 0)
            return false;
        drop(worst, "not reading (" + std::to_string(most) + " bytes unsent, the server's output budget is used up)");
    }
    return true;
}

// Writes until the buffer is empty or the socket takes no more. On an error it closes the
// connection, which destroys `c`, so callers must not touch the entry afterwards without looking
// it up.
void LobbyServer::writeOut(int id, Connection& c)
{
    while (c.sent < c.out.size()) {
        // MSG_NOSIGNAL turns a write to a broken connection into an error instead of a SIGPIPE,
        // which would end the process.
        const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += std::size_t(n);
            queued_ -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The client's send queue is full: wait until it reads.
            if (!c.blocked) {
                c.blocked = true;
                rewatch(id, c);
            }
            // The sent prefix is cut off only when it is the larger part, so fewer bytes are moved
            // than were sent. With 300 KB of 500 KB gone, and kGatherBytes below that, 200 KB move
            // to the front.
            if (c.sent > kGatherBytes && c.sent * 2 > c.out.size()) {
                c.out.erase(0, c.sent);
                c.sent = 0;
            }
            return;
        }
        closeConnection(id); // broken; `c` is gone
        return;
    }
    c.out.clear();
    c.sent = 0;
    // clear() keeps the capacity, so a buffer that grew large is given back rather than held by an
    // idle client.
    if (c.out.capacity() > 64 * 1024)
        c.out.shrink_to_fit();
    // EPOLLOUT must be switched off once nothing is left, or the writable socket would be reported
    // in every round.
    if (c.blocked) {
        c.blocked = false;
        rewatch(id, c);
    }
}

void LobbyServer::flushGathered()
{
    for (int id : std::exchange(gathered_, {})) {
        auto it = connections_.find(id);
        if (it == connections_.end())
            continue;
        it->second.gathered = false;
        // A blocked connection is left to its EPOLLOUT event; trying it here would only give
        // EAGAIN again.
        if (!it->second.blocked)
            writeOut(id, it->second);
    }
}

void LobbyServer::drop(int id, const std::string& why)
{
    if (notReading_.drop(now(), core_->limits().dropLogIntervalMs))
        core_->log(LogLevel::Warning,
                   "connection " + std::to_string(id) + " dropped: " + why + " (" + std::to_string(notReading_.take()) +
                       " dropped since the last such line)",
                   now());
    closeConnection(id);
}

// Can run in the middle of a core call, for instance through send() and drop(), so it only records
// the id in closed_. Events still left for the id in the current round find no entry and are
// skipped.
void LobbyServer::closeConnection(int id)
{
    auto it = connections_.find(id);
    if (it == connections_.end())
        return;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.fd, nullptr);
    ::close(it->second.fd);
    // Only the unsent part is given back, because writeOut has already taken off what was sent.
    queued_ -= it->second.out.size() - it->second.sent;
    connections_.erase(it);
    closed_.push_back(id);
    resumeAccepting(); // a descriptor is free again
}

void LobbyServer::close(int connection)
{
    // The core gets an onDisconnect for closures it asked for itself as well, at the next
    // settle().
    closeConnection(connection);
}

// Tests whether address:port takes a TCP connection, without blocking and without sending data.
// The result goes through probeResults_ even when it is known at once, since the core is the
// caller and must not be called back from here.
void LobbyServer::probe(int token, const std::string& address, int port)
{
    sockaddr_storage sa{};
    const socklen_t len = SocketAddress(QHostAddress(QString::fromStdString(address)), quint16(port), sa);
    const int fd = len ? ::socket(sa.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0) : -1;
    if (fd < 0) {
        probeResults_.emplace_back(token, ProbeResult::Unknown);
        return;
    }
    const int error = ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), len) == 0 ? 0 : errno;
    // Any other outcome is already final. EINPROGRESS leaves the answer to an EPOLLOUT event, or
    // to onTick once the deadline has passed.
    if (error != EINPROGRESS) {
        ::close(fd);
        probeResults_.emplace_back(token, error == 0 ? ProbeResult::Accepted
                                          : error == ECONNREFUSED || error == EHOSTUNREACH || error == ENETUNREACH
                                              ? ProbeResult::Refused
                                              : ProbeResult::Unknown);
        return;
    }
    watch(fd, EPOLLOUT, kProbeTag | uint64_t(token), true);
    probes_[token] = Probe{fd, now() + kProbeTimeoutMs};
}

void LobbyServer::finishProbe(int token, ProbeResult result)
{
    auto it = probes_.find(token);
    // The token is gone once its result is queued, so a second call for the same probe adds
    // nothing.
    if (it == probes_.end())
        return;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, it->second.fd, nullptr);
    ::close(it->second.fd);
    probes_.erase(it);
    probeResults_.emplace_back(token, result);
    resumeAccepting();
}

void LobbyServer::log(LogLevel level, std::string_view line)
{
    if (!logToConsole_)
        return;
    const QByteArray stamp = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
    const char* kind = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The view need not end in a zero byte, so its length is passed along with the pointer.
    std::fprintf(stdout, "%s %s%.*s\n", stamp.constData(), kind, int(line.size()), line.data());
    std::fflush(stdout);
}

} // namespace lexigrab::lobby
