// Host listener and outgoing connections on loopback, in one process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <vector>

#include "GameHostServer.h"
#include "PeerConnection.h"
#include "SocketLiveness.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "Loopback.h"

using namespace lexigrab::net;

namespace {

using lexigrab::testing::WaitFor;

// The application is built on the first call and then shared by the whole process, since Qt allows
// one QCoreApplication at a time. Each test calls this first, because Qt sockets, timers and the
// waits below depend on an event loop.
QCoreApplication& App()
{
    // QCoreApplication takes argc by reference and goes on using argv, so both have to live as
    // long as the application does. Locals would be gone once this function returned.
    static int argc = 1;
    static char name[] = "connection-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Only the address and the port are set. The numbers of attempts and the waits keep the defaults
// of Plan.
PeerConnection::Plan PlanFor(quint16 port)
{
    PeerConnection::Plan p;
    p.addresses = {"127.0.0.1"};
    p.port = port;
    return p;
}

TEST(GameHostServer, IdsInAcceptanceOrderAndGreetingAfterDelay)
{
    App();
    GameHostServer host;
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    PeerConnection a, b;
    QByteArray gotA, gotB;
    QObject::connect(&a, &PeerConnection::messageReceived, [&](const QByteArray& m) {
        gotA += m;
        // A message from the host is what the test takes as proof of a working link.
        // PeerConnection is told so here and isn't left to infer it from the TCP connect.
        a.markEstablished();
    });
    QObject::connect(&b, &PeerConnection::messageReceived, [&](const QByteArray& m) {
        gotB += m;
        b.markEstablished();
    });

    // A connection that is gone before its greeting (a lobby's check) takes no id.
    QTcpSocket check;
    check.connectToHost(QHostAddress::LocalHost, host.port());
    ASSERT_TRUE(check.waitForConnected(3000));
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 1; }));
    check.abort();
    // The count has to be back at 0 before the next client starts, or the wait for 1 below could
    // be met by the aborted socket.
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 0; }));

    QElapsedTimer sinceAccept;
    a.start(PlanFor(host.port()));
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 1; }));
    // The clock starts only once the host has counted the first client, a little after the real
    // acceptance. The measured time can therefore fall short of the delay, and the 50 ms taken off
    // the bound allow for that.
    sinceAccept.start();
    b.start(PlanFor(host.port()));
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return !gotA.isEmpty() && !gotB.isEmpty(); }));
    EXPECT_GE(sinceAccept.elapsed(), GameHostServer::kGreetingDelayMs - 50);
    // A greeting is "<5" followed by the id, so the first client is 0 and the second 1. The
    // handlers append, so these comparisons would also fail if a second greeting had come.
    EXPECT_EQ(gotA, "<50");
    EXPECT_EQ(gotB, "<51");
}

TEST(GameHostServer, MessagesSplitOrJoinedArriveWhole)
{
    App();
    GameHostServer host;
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    QList<QByteArray> got;
    QObject::connect(&host, &GameHostServer::messageReceived, [&](int id, const QByteArray& m) {
        EXPECT_EQ(id, 0);
        got << m;
    });
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, host.port());
    ASSERT_TRUE(raw.waitForConnected(3000));
    // Longer than one 256-byte read: comes out whole all the same.
    const QByteArray chat = "<M0Ann: " + QByteArray(292, 'x');
    // The first message is 300 bytes long (8 of prefix and 292 of text), and the next one follows
    // in the same write. The host has to gather several reads and still cut at the right place.
    raw.write(chat + "<Z0");
    raw.flush();
    ASSERT_TRUE(WaitFor([&] { return got.size() == 2; }));
    // Long enough to go on in another TCP segment: the first part waits for the rest.
    const QByteArray longChat = "<M0Bo: " + QByteArray(700, 'y');
    raw.write(longChat.left(600));
    raw.flush();
    // The condition never holds, so this is just a 5 ms run of the event loop. It lets the host
    // read the first 600 of 707 bytes before the other 107 are written. The result is false by
    // design and is not looked at.
    WaitFor([] { return false; }, 5);
    raw.write(longChat.mid(600));
    raw.flush();
    ASSERT_TRUE(WaitFor([&] { return got.size() == 3; }));
    // Three messages in one write: each new "<" begins the next one, so the count goes from 3 to
    // 6.
    raw.write("<1CATS<M0Ann: hi<73");
    raw.flush();
    ASSERT_TRUE(WaitFor([&] { return got.size() == 6; }));
    EXPECT_EQ(got, (QList<QByteArray>{chat, "<Z0", longChat, "<1CATS", "<M0Ann: hi", "<73"}));
}

TEST(GameHostServer, SeatsAreHeldOnlyByPlayersWhoJoin)
{
    App();
    GameHostServer host(2);
    // The short time lets the client that stays unseated run out of it while the test waits.
    host.setJoinTimeout(300);
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    QSignalSpy closed(&host, &GameHostServer::connectionClosed);
    QSignalSpy full(&host, &GameHostServer::fullChanged);
    QTcpSocket s1, s2, s3, s4;
    for (QTcpSocket* s : {&s1, &s2}) {
        s->connectToHost(QHostAddress::LocalHost, host.port());
        ASSERT_TRUE(s->waitForConnected(3000));
    }
    // An id is known to the host only once it has been given out with the greeting. Ids go out in
    // order, so when 1 exists, 0 does too.
    ASSERT_TRUE(WaitFor([&] { return host.hasConnection(1); })); // both greeted
    host.markSeated(0);
    // One seated player and one still waiting fill a table of two together: a waiting connection
    // holds a place until it joins or times out.
    ASSERT_EQ(full.count(), 1);
    EXPECT_TRUE(full.at(0).at(0).toBool());
    s3.connectToHost(QHostAddress::LocalHost, host.port()); // the table is full
    // connectToHost leaves the unconnected state at once, so finding the socket there again means
    // that the host turned it away.
    EXPECT_TRUE(WaitFor([&] { return s3.state() == QAbstractSocket::UnconnectedState; }));

    // The second never sends its row: its seat is free again after the timeout.
    ASSERT_TRUE(WaitFor([&] { return closed.count() == 1; }));
    // Id 0 was marked as seated, so the timeout passes it by and takes only id 1.
    EXPECT_EQ(closed.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(host.hasConnection(0));
    EXPECT_FALSE(full.last().at(0).toBool());
    // The next player gets the seat, with a new id.
    s4.connectToHost(QHostAddress::LocalHost, host.port());
    ASSERT_TRUE(s4.waitForConnected(3000));
    EXPECT_TRUE(WaitFor([&] { return s4.bytesAvailable() > 0; }));
    // Ids are not used again: 1 stays retired after its timeout, and the client turned away from
    // the full table took none, so this one gets 2.
    EXPECT_EQ(s4.readAll(), "<52");
}

TEST(GameHostServer, OneAddressCannotQueueForEverySeat)
{
    App();
    GameHostServer host;
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    std::vector<std::unique_ptr<QTcpSocket>> waiting;
    // The bound is inclusive, so one more socket is opened than an address may have waiting.
    for (int i = 0; i <= GameHostServer::kMaxWaitingPerAddress; ++i) {
        waiting.push_back(std::make_unique<QTcpSocket>());
        waiting.back()->connectToHost(QHostAddress::LocalHost, host.port());
        // While i + 1 is within the limit, each socket raises the count by one. For the last
        // socket std::min holds the expected count at the limit, which is already reached, so the
        // check of its state after the loop is what shows the refusal.
        ASSERT_TRUE(
            WaitFor([&] { return host.connectionCount() == std::min(i + 1, GameHostServer::kMaxWaitingPerAddress); }));
    }
    EXPECT_TRUE(WaitFor([&] { return waiting.back()->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(host.connectionCount(), GameHostServer::kMaxWaitingPerAddress);
    // One that joins makes room for the next.
    ASSERT_TRUE(WaitFor([&] { return host.hasConnection(0); }));
    // A seated connection no longer counts as waiting but is still a connection. That is why the
    // total can now reach the limit plus one.
    host.markSeated(0);
    QTcpSocket next;
    next.connectToHost(QHostAddress::LocalHost, host.port());
    EXPECT_TRUE(WaitFor([&] { return host.connectionCount() == GameHostServer::kMaxWaitingPerAddress + 1; }));
}

TEST(GameHostServer, AFloodLeavesTheOthersServed)
{
    App();
    GameHostServer host;
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    int fromFlooder = 0;
    QList<QByteArray> fromPlayer;
    QStringList log;
    QObject::connect(&host, &GameHostServer::messageReceived, [&](int id, const QByteArray& m) {
        if (id == 0)
            ++fromFlooder;
        else
            fromPlayer << m;
    });
    QObject::connect(&host, &GameHostServer::logLine, [&](const QString& line) { log << line; });
    QTcpSocket flooder, player;
    flooder.connectToHost(QHostAddress::LocalHost, host.port());
    ASSERT_TRUE(flooder.waitForConnected(3000));
    // The flooder is counted before the player connects. Acceptance order decides the ids, so this
    // makes the flooder 0, which the handler above relies on to tell the two apart.
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 1; }));
    player.connectToHost(QHostAddress::LocalHost, host.port());
    ASSERT_TRUE(player.waitForConnected(3000));
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 2; }));

    QByteArray flood;
    // A million messages of 3 bytes make 3,000,000 bytes, queued in a single write.
    for (int i = 0; i < 1000000; ++i)
        flood += "<1A";
    QElapsedTimer t;
    t.start();
    flooder.write(flood);
    // The flood gets 20 ms of event loop first, so that the player's message arrives while the
    // host is busy with it.
    WaitFor([] { return false; }, 20);
    player.write("<73");
    ASSERT_TRUE(WaitFor([&] { return !fromPlayer.isEmpty(); }, 3000));
    EXPECT_EQ(fromPlayer.first(), "<73");
    // The flooder's messages beyond its rate were dropped, and said so once.
    const auto rate = GameHostServer::kMessageRate;
    // At most the burst can pass at once, and after that perSecond for each second. The timer was
    // started before the write, and 100 ms are added as slack.
    EXPECT_LE(fromFlooder, rate.burst + rate.perSecond * double(t.elapsed() + 100) / 1000);
    EXPECT_GE(log.filter("dropped, sent too fast").size(), 1);
    // One line for the first drop and at most one more for each full log interval since, however
    // many messages were dropped.
    EXPECT_LE(log.filter("dropped, sent too fast").size(), 1 + t.elapsed() / GameHostServer::kLogIntervalMs);
    EXPECT_TRUE(host.hasConnection(0));
}

TEST(GameHostServer, DropsAClientThatTakesLessThanItIsSent)
{
    App();
    GameHostServer host;
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    QSignalSpy closed(&host, &GameHostServer::connectionClosed);
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, host.port());
    ASSERT_TRUE(raw.waitForConnected(3000));
    ASSERT_TRUE(WaitFor([&] { return host.hasConnection(0); }));
    // Once seated, the client can't be closed for failing to join in time, so a later drop comes
    // from what it leaves unread.
    host.markSeated(0);
    const std::string chunk = "<M0" + std::string(64 * 1024, 'x');
    // Each message is 65,539 bytes, so these eight come to 524,312 bytes and must not cost the
    // client its connection.
    for (int i = 0; i < 8; ++i)
        host.send(0, chunk); // still within bounds
    EXPECT_TRUE(host.hasConnection(0));
    // The client reads nothing: once the system's queue is full and the host's
    // share for it is used up, it goes, at once.
    int sent = 8;
    // The loop doesn't wait for events, so the connection has to go inside send itself. The limit
    // of 1024 messages, about 64 MiB, ends the loop if that never happens.
    for (; sent < 1024 && host.hasConnection(0); ++sent)
        host.send(0, chunk);
    EXPECT_FALSE(host.hasConnection(0));
    EXPECT_LT(sent, 1024);
    EXPECT_TRUE(WaitFor([&] { return closed.count() == 1; }));
}

TEST(SocketLiveness, ProbesAQuietPeerAndLimitsUnacknowledgedData)
{
    App();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // The options are set on the system's own socket descriptor, which exists only from here on.
    // The unconnected socket at the end of the test shows the other case, where WatchLiveness
    // returns false.
    ASSERT_TRUE(s.waitForConnected(3000));
    LivenessTiming t;
    t.idleSeconds = 7;
    t.unackedMs = 12000;
    ASSERT_TRUE(WatchLiveness(s, t));
    const int fd = int(s.socketDescriptor());
    int value = 0;
    unsigned unacked = 0;
    // getsockopt reads len as the size of the buffer and writes back the size it filled, so it is
    // set again before the variable of another type is read.
    socklen_t len = sizeof value;
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &value, &len), 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &value, &len), 0);
    EXPECT_EQ(value, 7);
    len = sizeof unacked;
    // TCP_USER_TIMEOUT is in milliseconds, while TCP_KEEPIDLE is in seconds. Hence 12000 here and
    // 7 above.
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacked, &len), 0);
    EXPECT_EQ(unacked, 12000u);
    QTcpSocket unconnected;
    EXPECT_FALSE(WatchLiveness(unconnected));
}

TEST(PeerConnection, LearnsThatTheHostVanished)
{
    App();
    GameHostServer host;
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    PeerConnection client;
    QObject::connect(&client, &PeerConnection::messageReceived, [&](const QByteArray&) { client.markEstablished(); });
    QSignalSpy closed(&client, &PeerConnection::closed);
    client.start(PlanFor(host.port()));
    ASSERT_TRUE(WaitFor([&] { return client.isEstablished(); }));
    // The link was established before this, so its loss is reported through closed. The failed
    // signal in the next test is for a link that never came about.
    host.stop(); // no "<6": the connection just goes away
    EXPECT_TRUE(WaitFor([&] { return closed.count() == 1; }));
}

TEST(PeerConnection, TriesEveryAddressThenFails)
{
    App();
    quint16 deadPort;
    {
        // Listening on port 0 makes the system pick a free port. When the block ends the server
        // closes, which leaves a port number that refuses connections.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        deadPort = probe.serverPort();
    }
    PeerConnection c;
    QStringList tried;
    QObject::connect(&c, &PeerConnection::tryingAddress, [&](const QString& a) { tried << a; });
    QSignalSpy failed(&c, &PeerConnection::failed);
    PeerConnection::Plan p;
    p.addresses = {"127.0.0.1", "127.0.0.2"};
    p.port = deadPort;
    p.firstAttempts = 3;
    p.laterAttempts = 2;
    p.firstWaitMs = 10;
    p.retryMs = 10;
    c.start(p);
    ASSERT_TRUE(WaitFor([&] { return failed.count() == 1; }));
    // The plan allows several attempts for an address, yet tryingAddress is expected once for
    // each, in the order of the plan.
    EXPECT_EQ(tried, (QStringList{"127.0.0.1", "127.0.0.2"}));
    EXPECT_FALSE(c.isActive());
}

} // namespace
