// Host listener and outgoing connections on loopback, in one process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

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

QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "connection-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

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
    QObject::connect(&a, &PeerConnection::messageReceived, [&](const QByteArray& m) { gotA += m; a.markEstablished(); });
    QObject::connect(&b, &PeerConnection::messageReceived, [&](const QByteArray& m) { gotB += m; b.markEstablished(); });

    QElapsedTimer sinceAccept;
    a.start(PlanFor(host.port()));
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 1; }));
    sinceAccept.start();
    b.start(PlanFor(host.port()));
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return !gotA.isEmpty() && !gotB.isEmpty(); }));
    EXPECT_GE(sinceAccept.elapsed(), GameHostServer::kGreetingDelayMs - 50);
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
    raw.write("<1CA");
    raw.flush();
    WaitFor([] { return false; }, 5);
    raw.write("TS<M0Ann: hi<73");
    raw.flush();
    ASSERT_TRUE(WaitFor([&] { return got.size() == 3; }));
    EXPECT_EQ(got, (QList<QByteArray>{"<1CATS", "<M0Ann: hi", "<73"}));
}

TEST(GameHostServer, RefusesBeyondItsIdsAndReportsCloses)
{
    App();
    GameHostServer host(2);
    ASSERT_TRUE(host.listen(0, QHostAddress::LocalHost));
    QSignalSpy closed(&host, &GameHostServer::connectionClosed);
    QTcpSocket s1, s2, s3;
    for (QTcpSocket* s : {&s1, &s2}) {
        s->connectToHost(QHostAddress::LocalHost, host.port());
        ASSERT_TRUE(s->waitForConnected(3000));
    }
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 2; }));
    s3.connectToHost(QHostAddress::LocalHost, host.port());
    EXPECT_TRUE(WaitFor([&] { return s3.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(host.connectionCount(), 2);

    s1.disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(host.hasConnection(0));
    EXPECT_TRUE(host.hasConnection(1));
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
    ASSERT_TRUE(WaitFor([&] { return host.connectionCount() == 1; }));
    const std::string chunk = "<M0" + std::string(64 * 1024, 'x');
    for (int i = 0; i < 8; ++i)
        host.send(0, chunk);  // still within bounds
    EXPECT_TRUE(host.hasConnection(0));
    for (int i = 0; i < 32; ++i)
        host.send(0, chunk);
    ASSERT_TRUE(WaitFor([&] { return closed.count() == 1; }));
    EXPECT_FALSE(host.hasConnection(0));
}

TEST(SocketLiveness, ProbesAQuietPeerAndLimitsUnacknowledgedData)
{
    App();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(s.waitForConnected(3000));
    LivenessTiming t;
    t.idleSeconds = 7;
    t.unackedMs = 12000;
    ASSERT_TRUE(WatchLiveness(s, t));
    const int fd = int(s.socketDescriptor());
    int value = 0;
    unsigned unacked = 0;
    socklen_t len = sizeof value;
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &value, &len), 0);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &value, &len), 0);
    EXPECT_EQ(value, 7);
    len = sizeof unacked;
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
    host.stop();  // no "<6": the connection just goes away
    EXPECT_TRUE(WaitFor([&] { return closed.count() == 1; }));
}

TEST(PeerConnection, TriesEveryAddressThenFails)
{
    App();
    quint16 deadPort;
    {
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
    EXPECT_EQ(tried, (QStringList{"127.0.0.1", "127.0.0.2"}));
    EXPECT_FALSE(c.isActive());
}

} // namespace
