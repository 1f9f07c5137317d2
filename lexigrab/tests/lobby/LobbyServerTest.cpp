// The real lexigrab-lobby program on loopback, spoken to by plain sockets.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <functional>

#include "Loopback.h"

namespace {

using lexigrab::testing::LobbyProgram;
using lexigrab::testing::StartLobby;
using lexigrab::testing::WaitFor;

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
    QByteArray received;
    QString id;

    explicit Client(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost("127.0.0.1", port);
    }
    bool sees(const QByteArray& text) { return WaitFor([&] { return received.contains(text); }); }
    void send(const QByteArray& m) { socket.write(m); socket.flush(); }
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
    QProcess server;
    const quint16 port = StartLobby(server);
    ASSERT_NE(port, 0) << "could not start " << LobbyProgram().toStdString();

    Client host(port), guest(port);
    ASSERT_TRUE(host.registerAs("Hanna"));
    ASSERT_TRUE(guest.registerAs("Gus"));
    EXPECT_TRUE(host.sees("Gus|Expert|3.22|" + guest.id.toLatin1() + "|"));

    guest.send("<SAGus: anyone for a game?");
    EXPECT_TRUE(host.sees("<SAGus: anyone for a game?"));

    host.send("<S1" + host.id.toLatin1());
    EXPECT_TRUE(host.sees("<SC"));
    EXPECT_TRUE(guest.sees("<S3Hanna|Expert|3.22|" + host.id.toLatin1() + "|"));

    guest.send("<S0" + host.id.toLatin1());
    EXPECT_TRUE(guest.sees("<S7127.0.0.1"));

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
    noisy.send(QByteArray(200000, '<'));
    noisy.send(QByteArray(200000, 'z'));
    Client silent(port);
    ASSERT_TRUE(silent.sees("<S6"));
    EXPECT_TRUE(WaitFor([&] { return silent.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));

    Client later(port);  // the server is still there and greets newcomers
    EXPECT_TRUE(later.registerAs("Late"));
    server.terminate();
    server.waitForFinished(5000);
}

TEST(LobbyServerProcess, RejectsBadOptions)
{
    App();
    for (const QStringList& args : {QStringList{"--port", "70000"}, QStringList{"--listen", "not-an-address"}}) {
        QProcess p;
        p.start(LobbyProgram(), args);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
    }
}

} // namespace
