// lexigrab-lobby: the meeting place where word-game players list and join games.
// Headless; logs one line per event to standard output.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <sys/resource.h>

#include <cstdio>

#include "LobbyServer.h"

int main(int argc, char** argv)
{
    // Thousands of sockets: the plain poll-based event loop serves them several
    // times faster than the GLib one, which walks every socket on every event.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lexigrab-lobby");
    QCoreApplication::setApplicationVersion("3.22");

    QCommandLineParser parser;
    parser.setApplicationDescription("Lobby server for Lexigrab network games.");
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption portOption("port", "TCP port to listen on (default 4302).", "N", "4302");
    QCommandLineOption listenOption("listen", "Address to listen on (default: all addresses).", "ADDRESS");
    QCommandLineOption idleOption("idle-timeout", "Seconds of silence before a client is dropped (default 24).",
                                  "SECONDS", "24");
    parser.addOption(portOption);
    parser.addOption(listenOption);
    parser.addOption(idleOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "lexigrab-lobby: invalid port '%s'\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    QHostAddress address = QHostAddress::Any;
    if (parser.isSet(listenOption) && !address.setAddress(parser.value(listenOption))) {
        std::fprintf(stderr, "lexigrab-lobby: invalid address '%s'\n", qPrintable(parser.value(listenOption)));
        return 2;
    }
    const double idle = parser.value(idleOption).toDouble(&ok);
    if (!ok || idle <= 0) {
        std::fprintf(stderr, "lexigrab-lobby: invalid idle timeout '%s'\n", qPrintable(parser.value(idleOption)));
        return 2;
    }

    // Every client is a descriptor: allow as many as the system lets us.
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }

    lexigrab::lobby::LobbyLimits limits;
    limits.idleTimeoutMs = int64_t(idle * 1000);
    lexigrab::lobby::LobbyServer server(limits);
    if (!server.listen(address, quint16(port))) {
        std::fprintf(stderr, "lexigrab-lobby: cannot listen on port %u: %s\n", port,
                     qPrintable(server.errorString()));
        return 1;
    }
    return app.exec();
}
