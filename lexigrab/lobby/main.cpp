// lexigrab-lobby: the meeting place where word-game players list and join games.
// Headless; logs one line per event to standard output.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <sys/resource.h>

#include <cstdio>

#include "LobbyServer.h"

namespace {

// Matching ignores case, so "INFO" gives Info. For an unknown word the function returns false and
// leaves level as it was, which lets the caller pass limits.logLevel directly and report the bad
// text itself.
bool ParseLevel(const QString& text, lexigrab::lobby::LogLevel& level)
{
    using lexigrab::lobby::LogLevel;
    const QString t = text.toLower();
    if (t == "error")
        level = LogLevel::Error;
    else if (t == "warning")
        level = LogLevel::Warning;
    else if (t == "info")
        level = LogLevel::Info;
    else if (t == "debug")
        level = LogLevel::Debug;
    else
        return false;
    return true;
}

} // namespace

// Each option is checked in turn before the server is created, so a bad value ends the program
// with status 2 and no socket opened. Status 1 means that listening failed; otherwise the status
// is that of the event loop.
int main(int argc, char** argv)
{
    // Thousands of sockets: the plain poll-based event loop serves them several
    // times faster than the GLib one, which walks every socket on every event.
    qputenv("QT_NO_GLIB", "1");
    // The application object creates the event loop, so the environment variable has to be set
    // before this line to have an effect.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lexigrab-lobby");
    QCoreApplication::setApplicationVersion("3.22");

    // Declared ahead of the options because their help texts and defaults for the client limit and
    // game port are read from it.
    lexigrab::lobby::LobbyLimits limits;
    QCommandLineParser parser;
    parser.setApplicationDescription("Lobby server for Lexigrab network games.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QString defaultPort = QString::number(lexigrab::protocol::lobby::kPort);
    QCommandLineOption portOption("port", "TCP port to listen on (default " + defaultPort + ").", "N", defaultPort);
    QCommandLineOption listenOption("listen", "Address to listen on (default: all addresses).", "ADDRESS");
    QCommandLineOption maxClientsOption("max-clients", "Most clients connected at once (default 20000).", "N",
                                        QString::number(limits.maxClients));
    QCommandLineOption logLevelOption("log-level", "error, warning, info (the default) or debug.", "LEVEL", "info");
    QCommandLineOption gamePortOption("game-port",
                                      "Port on which the hosts of listed games are checked (default " +
                                          QString::number(limits.gamePort) + "; 0: never).",
                                      "N", QString::number(limits.gamePort));
    QCommandLineOption idleOption("idle-timeout", "Seconds of silence before a client is dropped (default 24).",
                                  "SECONDS", "24");
    for (const auto& o : {portOption, listenOption, maxClientsOption, logLevelOption, gamePortOption, idleOption})
        parser.addOption(o);
    // This call ends the process itself after --help, --version or an unknown option, so the code
    // below sees only a command line that parsed.
    parser.process(app);

    bool ok = false;
    // toUInt fails on a minus sign or stray letters, so only the upper bound is left to test. The
    // value stays a uint until then: 70000 is refused here instead of wrapping to 4464 in a 16-bit
    // port.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "lexigrab-lobby: invalid port '%s'\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    QHostAddress address = QHostAddress::Any;
    // setAddress takes a numeric IPv4 or IPv6 address and looks up no host names, so "localhost"
    // is refused. Without the option the address stays Any.
    if (parser.isSet(listenOption) && !address.setAddress(parser.value(listenOption))) {
        std::fprintf(stderr, "lexigrab-lobby: invalid address '%s'\n", qPrintable(parser.value(listenOption)));
        return 2;
    }
    const uint maxClients = parser.value(maxClientsOption).toUInt(&ok);
    if (!ok || maxClients == 0) {
        std::fprintf(stderr, "lexigrab-lobby: invalid client limit '%s'\n", qPrintable(parser.value(maxClientsOption)));
        return 2;
    }
    if (!ParseLevel(parser.value(logLevelOption), limits.logLevel)) {
        std::fprintf(stderr, "lexigrab-lobby: invalid log level '%s' (error, warning, info or debug)\n",
                     qPrintable(parser.value(logLevelOption)));
        return 2;
    }
    const uint gamePort = parser.value(gamePortOption).toUInt(&ok);
    // Zero passes, as it turns the checks of the hosts off.
    if (!ok || gamePort > 65535) {
        std::fprintf(stderr, "lexigrab-lobby: invalid game port '%s'\n", qPrintable(parser.value(gamePortOption)));
        return 2;
    }
    // Fractions are allowed: 30.5 seconds become 30500 ms below.
    const double idle = parser.value(idleOption).toDouble(&ok);
    if (!ok || idle <= 0) {
        std::fprintf(stderr, "lexigrab-lobby: invalid idle timeout '%s'\n", qPrintable(parser.value(idleOption)));
        return 2;
    }

    // Every client is a descriptor: allow as many as the system lets us, and say
    // so when that is fewer than the clients allowed.
    rlimit lim{};
    // A process may raise its soft limit up to the hard limit without special rights.
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    // The limit is read again because setrlimit may have failed; the warning must show what is
    // really in force. With 20000 clients it appears below 20032 descriptors. The server starts
    // all the same.
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < maxClients + 32)
        std::fprintf(stdout,
                     "lexigrab-lobby: warning: %llu descriptors allowed, so somewhat fewer than %u clients fit; "
                     "more are refused at once\n",
                     static_cast<unsigned long long>(lim.rlim_cur), maxClients);

    limits.maxClients = maxClients;
    limits.gamePort = int(gamePort);
    limits.idleTimeoutMs = int64_t(idle * 1000);
    lexigrab::lobby::LobbyServer server(limits);
    // The cast loses nothing, since the port was checked against 65535 above.
    if (!server.listen(address, quint16(port))) {
        std::fprintf(stderr, "lexigrab-lobby: cannot listen on port %u: %s\n", port, qPrintable(server.errorString()));
        return 1;
    }
    return app.exec();
}
