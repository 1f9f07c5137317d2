// The real lexigrab-lobby program on loopback, spoken to by plain sockets.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <functional>
#include <memory>

#include <sys/resource.h>

#include <vector>

#include "Loopback.h"

namespace {

using lexigrab::testing::LobbyProgram;
using lexigrab::testing::StartLobby;
using lexigrab::testing::WaitFor;

// Qt keeps references to argc and argv for the application's whole life, so all of them are
// static. The first test to call this creates the one instance and later tests reuse it.
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "lobby-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Starts the server on a free port; returns the port, or 0.
struct Client {
    QTcpSocket socket;
    // Filled only by the readyRead slot, so it grows only while events are processed. Nothing is
    // removed unless a test clears it.
    QByteArray received;
    QString id;

    explicit Client(quint16 port, const QHostAddress& from = QHostAddress::LocalHost)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        // Must come before connectToHost. With no port given the system picks one; the address is
        // what the server sees as the client's machine.
        socket.bind(from);
        socket.connectToHost("127.0.0.1", port);
    }
    // Searches all that has arrived since the last clear, so an older match satisfies it at once.
    bool sees(const QByteArray& text)
    {
        return WaitFor([&] { return received.contains(text); });
    }
    void send(const QByteArray& m)
    {
        socket.write(m);
        socket.flush();
    }
    // Answers the greeting by sending back its two numbers: after "<S65|1234", Hanna sends
    // "<S7Hanna|Expert|3.22|5|1234" and id becomes "5". The first "<S3" counts as the answer to
    // the registration.
    bool registerAs(const QByteArray& name)
    {
        if (!sees("<S6"))
            return false;
        QRegularExpression re("<S6(-?[0-9]+)\\|([0-9]+)");
        auto m = re.match(QString::fromLatin1(received));
        id = m.captured(1);
        send("<S7" + name + "|Expert|3.22|" + id.toLatin1() + "|" + m.captured(2).toLatin1());
        return sees("<S3");
    }
};

TEST(LobbyServerProcess, PlayersMeetChatHostAndJoin)
{
    App();
    // Stands in for the game port of the host.
    auto gamePort = std::make_unique<QTcpServer>();
    ASSERT_TRUE(gamePort->listen(QHostAddress::LocalHost, 0));
    QProcess server;
    const quint16 port = StartLobby(server, {"--game-port", QString::number(gamePort->serverPort())});
    ASSERT_NE(port, 0) << "could not start " << LobbyProgram().toStdString();

    Client host(port), guest(port);
    ASSERT_TRUE(host.registerAs("Hanna"));
    ASSERT_TRUE(guest.registerAs("Gus"));
    // Matched without a tag, since the row of Gus need not come first in its message.
    EXPECT_TRUE(host.sees("Gus|Expert|3.22|" + guest.id.toLatin1() + "|"));

    guest.send("<SAGus: anyone for a game?");
    EXPECT_TRUE(host.sees("<SAGus: anyone for a game?"));

    host.send("<S1" + host.id.toLatin1());
    EXPECT_TRUE(host.sees("<SC"));
    EXPECT_TRUE(guest.sees("<S3Hanna|Expert|3.22|" + host.id.toLatin1() + "|"));

    guest.send("<S0" + host.id.toLatin1());
    EXPECT_TRUE(guest.sees("<S7127.0.0.1"));

    // A host whose game port refuses (on another machine, 127.0.0.2): its game
    // leaves the list once checked, and nobody is sent to it.
    Client ghost(port, QHostAddress("127.0.0.2"));
    ASSERT_TRUE(ghost.registerAs("Ghost"));
    ghost.send("<S1" + ghost.id.toLatin1());
    EXPECT_TRUE(ghost.sees("<SC"));
    EXPECT_TRUE(guest.sees("Ghost|Expert|3.22|" + ghost.id.toLatin1() + "|"));
    ghost.socket.disconnectFromHost();
    // Without this the "<S7127.0.0.1" from the earlier join would fail the check below, and the
    // earlier list with Hanna alone would pass for the new one.
    guest.received.clear();
    guest.send("<S0" + ghost.id.toLatin1());
    EXPECT_TRUE(guest.sees("<SM"));
    EXPECT_FALSE(guest.received.contains("<S7"));
    // The tag directly before Hanna rules out a row ahead of hers; the end of the buffer or a "<"
    // directly after rules out one behind.
    const QByteArray onlyHanna = "<S3Hanna|Expert|3.22|" + host.id.toLatin1() + "|";
    EXPECT_TRUE(
        WaitFor([&] { return guest.received.endsWith(onlyHanna) || guest.received.contains(onlyHanna + "<"); }));

    guest.send("<S4");
    EXPECT_TRUE(guest.sees("<S4"));

    server.terminate();
    server.waitForFinished(5000);
}

TEST(LobbyServerProcess, SurvivesGarbageAndDropsSilentClients)
{
    App();
    QProcess server;
    const quint16 port = StartLobby(server, {"--idle-timeout", "1"});
    ASSERT_NE(port, 0);

    Client noisy(port);
    ASSERT_TRUE(noisy.sees("<S6"));
    // Each "<" opens a new message, so this is a run of empty ones; the z's then make one long
    // message that nothing completes.
    noisy.send(QByteArray(200000, '<'));
    noisy.send(QByteArray(200000, 'z'));
    Client silent(port);
    ASSERT_TRUE(silent.sees("<S6"));
    EXPECT_TRUE(WaitFor([&] { return silent.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));

    Client later(port); // the server is still there and greets newcomers
    EXPECT_TRUE(later.registerAs("Late"));
    server.terminate();
    server.waitForFinished(5000);
}

TEST(LobbyServerProcess, AChatFloodLeavesTheReadersServed)
{
    App();
    QProcess server;
    const quint16 port = StartLobby(server);
    ASSERT_NE(port, 0);
    std::vector<std::unique_ptr<Client>> readers;
    for (int i = 0; i < 40; ++i) {
        readers.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(readers.back()->registerAs("Reader" + QByteArray::number(i)));
    }
    Client flooder(port);
    ASSERT_TRUE(flooder.registerAs("Flood"));
    // As fast as it can: far more than anybody could read.
    QByteArray flood;
    // Each message is 311 to 315 bytes, so one copy of the flood is about 6.3 MB.
    for (int i = 0; i < 20000; ++i)
        flood += "<SAFlood: " + QByteArray(300, 'z') + QByteArray::number(i);
    QElapsedTimer t;
    t.start();
    int worstMs = 0;
    while (t.elapsed() < 3000) {
        // QTcpSocket buffers writes without limit, so another copy is added only while less than 1
        // MiB is unsent.
        if (flooder.socket.bytesToWrite() < 1 << 20)
            flooder.socket.write(flood);
        // Drops the chat read so far and any old "<S4", so the one awaited next answers this
        // round's probe.
        for (auto& r : readers)
            r->received.clear();
        QElapsedTimer rtt;
        rtt.start();
        readers.front()->send("<S4");
        ASSERT_TRUE(readers.front()->sees("<S4"));
        worstMs = std::max(worstMs, int(rtt.elapsed()));
        // The condition never holds, so this pauses for the full 250 ms while events run, giving
        // at most about 12 probes in the 3 seconds.
        WaitFor([] { return false; }, 250); // a keepalive's pace, well within its rate
    }
    EXPECT_LT(worstMs, 1000);
    for (auto& r : readers)
        EXPECT_EQ(r->socket.state(), QAbstractSocket::ConnectedState); // none taken for "not reading"
    server.terminate();
    server.waitForFinished(5000);
}

TEST(LobbyServerProcess, AcceptsAgainOnceDescriptorsAreFree)
{
    App();
    QProcess server;
    // Runs in the child between fork and exec, so the limit binds the server and not this test,
    // which needs 120 sockets itself.
    server.setChildProcessModifier([] {
        const rlimit few{48, 48};
        setrlimit(RLIMIT_NOFILE, &few);
    });
    // Well above the 120 connections, so descriptors run out before the client limit is reached.
    const quint16 port = StartLobby(server, {"--max-clients", "1000"});
    ASSERT_NE(port, 0);
    QByteArray log;
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&] { log += server.readAllStandardOutput(); });
    // Far more connections than descriptors: the extra ones are turned away at
    // once, not left waiting.
    std::vector<std::unique_ptr<Client>> crowd;
    for (int i = 0; i < 120; ++i)
        crowd.push_back(std::make_unique<Client>(port));
    // Every connection must settle one way or the other, greeted or closed; a single one left
    // hanging fails the test.
    ASSERT_TRUE(WaitFor(
        [&] {
            return std::all_of(crowd.begin(), crowd.end(), [](auto& c) {
                return c->received.startsWith("<S6") || c->socket.state() == QAbstractSocket::UnconnectedState;
            });
        },
        10000));
    const auto greeted =
        std::count_if(crowd.begin(), crowd.end(), [](auto& c) { return c->received.startsWith("<S6"); });
    EXPECT_GT(greeted, 10);
    // Each greeted client holds a descriptor, and the server's standard streams and listening
    // socket need some of the 48 too.
    EXPECT_LT(greeted, 48);
    EXPECT_TRUE(WaitFor([&] { return log.contains("cannot accept connections"); }));
    // The descriptors come free: the next player is greeted at once.
    crowd.clear();
    // Destroying the clients closed their sockets; this gives the server time to notice and
    // release its ends.
    WaitFor([] { return false; }, 200);
    QElapsedTimer t;
    t.start();
    Client late(port);
    EXPECT_TRUE(late.registerAs("Late"));
    EXPECT_LT(t.elapsed(), 1000);
    server.terminate();
    server.waitForFinished(5000);
}

TEST(LobbyServerProcess, RejectsBadOptions)
{
    App();
    // Each list holds one bad value, such as a port above 65535, so a failure points to a single
    // option.
    for (const QStringList& args :
         {QStringList{"--port", "70000"}, QStringList{"--listen", "not-an-address"}, QStringList{"--max-clients", "0"},
          QStringList{"--log-level", "loud"}, QStringList{"--game-port", "-1"}}) {
        QProcess p;
        p.start(LobbyProgram(), args);
        // A server that accepted the value would keep running, and the wait would time out here.
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
    }
}

} // namespace
