#pragma once
// Helpers of the tests that talk over loopback: waiting on the event loop, and a
// real lexigrab-lobby process on a free port.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>

#include <functional>

namespace lexigrab::testing {

// Runs the event loop until done() holds or ms pass; returns done().
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

inline QString LobbyProgram()
{
    return QStringLiteral(STUDIO_STAGE_DIR "/bin/lexigrab-lobby");
}

// A TCP port on 127.0.0.1 that nothing listened on a moment ago (for a game
// host, so that the lobby can be told where to check for it before it starts).
inline quint16 FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Starts lexigrab-lobby on 127.0.0.1 and a free port; returns the port it
// announced, or 0 when it did not start.
inline quint16 StartLobby(QProcess& p, const QStringList& extra = {})
{
    p.setProgram(LobbyProgram());
    p.setArguments(QStringList{"--port", "0", "--listen", "127.0.0.1"} + extra);
    p.start();
    if (!p.waitForStarted(5000))
        return 0;
    QByteArray log;
    const QRegularExpression re("listening on [0-9.]+:([0-9]+)");
    WaitFor(
        [&] {
            log += p.readAllStandardOutput();
            return re.match(QString::fromUtf8(log)).hasMatch();
        },
        5000);
    return quint16(re.match(QString::fromUtf8(log)).captured(1).toUInt());
}

} // namespace lexigrab::testing
