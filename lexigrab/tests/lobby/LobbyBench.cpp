// lexigrab-lobby-bench: how many clients the lobby server holds, how fast it
// answers a keepalive and relays chat to all of them, and what each client costs
// it in memory.
// Starts the real server on loopback; prints "name: value" lines.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Client sockets and the server's output advance only while an event loop runs, so each wait in
// Run goes through here. The condition is polled repeatedly and must tolerate that; a condition
// that is always false makes a plain pause.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asked once more because the last batch of events may have met the condition just as the time
    // ran out.
    return done();
}

// Resident memory in kB: "VmRSS:   5120 kB" gives 5120. An unreadable status file or a missing
// line gives 0.
long RssKb(qint64 pid)
{
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct BenchClient {
    QTcpSocket socket;
    QByteArray buffer;
    bool registered = false;
    // Starts below 0 so that ping 0 counts as unseen until it arrives.
    int seen = -1;      // last chat sequence number received
    int keepalives = 0; // "<S4" answers received
};

void Run(const QString& serverPath, int n)
{
    QProcess server;
    // Port 0 lets the system choose a free port, which is then read from the server's log.
    server.start(serverPath, {"--port", "0", "--listen", "127.0.0.1", "--idle-timeout", "600"});
    if (!server.waitForStarted(5000)) {
        std::printf("error: cannot start %s\n", qPrintable(serverPath));
        return;
    }
    QByteArray log;
    QRegularExpression portRe("listening on [0-9.]+:([0-9]+)");
    WaitFor(
        [&] {
            // Output is accumulated because the line with the port may arrive in pieces.
            log += server.readAllStandardOutput();
            return portRe.match(QString::fromUtf8(log)).hasMatch();
        },
        5000);
    const quint16 port = quint16(portRe.match(QString::fromUtf8(log)).captured(1).toUInt());
    // The server's console log is not read from here on.
    server.setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&] { server.readAllStandardOutput(); });
    // Baseline before the first client, subtracted when memory per client is worked out.
    const long baseKb = RssKb(server.processId());

    // Held by pointer so that the raw pointers in the socket handlers stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<BenchClient>> clients;
    QRegularExpression greetRe("<S6(-?[0-9]+)\\|([0-9]+)");
    QRegularExpression chatRe("<SAbench0: ping ([0-9]+)");
    for (int i = 0; i < n; ++i) {
        auto c = std::make_unique<BenchClient>();
        BenchClient* raw = c.get();
        QObject::connect(&raw->socket, &QTcpSocket::readyRead, [raw, i, &greetRe, &chatRe] {
            const QByteArray in = raw->socket.readAll();
            raw->keepalives += int(in.count("<S4"));
            raw->buffer += in;
            if (!raw->registered) {
                auto m = greetRe.match(QString::fromLatin1(raw->buffer));
                if (m.hasMatch()) {
                    raw->registered = true;
                    // The id and key from the greeting are echoed back: for client 3, "<S642|977"
                    // is answered with "<S7bench3|Expert|3.22|42|977".
                    raw->socket.write("<S7bench" + QByteArray::number(i) + "|Expert|3.22|" + m.captured(1).toLatin1() +
                                      "|" + m.captured(2).toLatin1());
                    raw->buffer.clear();
                }
            }
            // Only the tail matters for chat; keep the buffer small.
            int at = raw->buffer.lastIndexOf("<SAbench0: ping ");
            // Only the newest ping in the buffer is parsed, and the maximum keeps the number from
            // going backwards.
            if (at >= 0) {
                auto m = chatRe.match(QString::fromLatin1(raw->buffer.mid(at)));
                if (m.hasMatch())
                    raw->seen = std::max(raw->seen, m.captured(1).toInt());
            }
            // The 64 bytes kept are more than a whole ping message, so one cut off at the end of a
            // read can still be completed by the next.
            if (raw->buffer.size() > 4096)
                raw->buffer = raw->buffer.right(64);
        });
        raw->socket.connectToHost("127.0.0.1", port);
        clients.push_back(std::move(c));
        // Arrive in waves, as players do, rather than all in the same millisecond.
        if (i % 100 == 99)
            WaitFor([&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->registered; }); },
                    5000);
    }
    // If anyone is still unregistered after 40 s, both timing loops are skipped and their results
    // print as failed.
    const bool allIn = WaitFor(
        [&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->registered; }); }, 40000);
    // Let the coalesced list broadcasts settle.
    WaitFor([] { return false; }, 800 + n / 2);
    // Counted after the pause, so a client that registered but was dropped since is left out.
    int held = 0;
    for (auto& c : clients)
        held += c->socket.state() == QAbstractSocket::ConnectedState && c->registered ? 1 : 0;
    // Taken before the timed traffic, so that traffic does not enter the memory figure.
    const long rssKb = RssKb(server.processId());

    // Keepalives, at the pace a keepalive may go (a few a second).
    std::vector<double> roundTrips;
    for (int k = 0; k < 20 && allIn; ++k) {
        BenchClient& c = *clients[std::size_t(k) % clients.size()];
        const int before = c.keepalives;
        QElapsedTimer t;
        t.start();
        c.socket.write("<S4");
        if (!WaitFor([&] { return c.keepalives > before; }, 5000))
            break;
        // Recorded before the pause below, which therefore stays out of the measurement.
        roundTrips.push_back(double(t.nsecsElapsed()) / 1e6);
        WaitFor([] { return false; }, 50);
    }
    std::sort(roundTrips.begin(), roundTrips.end());

    std::vector<double> latencies;
    for (int k = 0; k < 5 && allIn; ++k) {
        // The time runs until the slowest client, sender included, has seen ping k, so it covers
        // the whole relay.
        QElapsedTimer t;
        t.start();
        clients[0]->socket.write("<SAbench0: ping " + QByteArray::number(k));
        if (!WaitFor([&] { return std::all_of(clients.begin(), clients.end(), [k](auto& c) { return c->seen >= k; }); },
                     20000)) {
            const auto reached = std::count_if(clients.begin(), clients.end(), [k](auto& c) { return c->seen >= k; });
            // Counting open connections separately shows whether clients missed the chat or had
            // lost their connection.
            const auto connected = std::count_if(clients.begin(), clients.end(), [](auto& c) {
                return c->socket.state() == QAbstractSocket::ConnectedState;
            });
            std::printf("chat-relay-reached-%d: %ld of %ld connected\n", n, long(reached), long(connected));
            break;
        }
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // Sorted so that the middle element is the median: index 2 of five samples.
    std::sort(latencies.begin(), latencies.end());
    std::printf("clients-held-%d: %d\n", n, held);
    if (!roundTrips.empty())
        std::printf("keepalive-round-trip-ms-%d: %.2f\n", n, roundTrips[roundTrips.size() / 2]);
    else
        std::printf("keepalive-round-trip-ms-%d: failed\n", n);
    if (!latencies.empty())
        std::printf("chat-relay-ms-%d: %.2f\n", n, latencies[latencies.size() / 2]);
    else
        std::printf("chat-relay-ms-%d: failed\n", n);
    // With a 9000 kB baseline, 13000 kB now and 100 clients held, this prints 40.00; with none
    // held it prints 0.00 instead of dividing by zero.
    std::printf("memory-per-client-kb-%d: %.2f\n", n, held ? double(rssKb - baseKb) / held : 0.0);
    std::fflush(stdout);

    for (auto& c : clients)
        c->socket.abort();
    server.terminate();
    server.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rlimit lim{};
    // Each client takes a descriptor in this process and another in the server, which inherits the
    // limit, so the soft limit is raised before any server starts.
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    QString server = QCoreApplication::applicationDirPath() + "/../stage/bin/lexigrab-lobby";
    if (argc > 1)
        server = QString::fromLocal8Bit(argv[1]);
    // LOBBY_BENCH_CLIENTS=N measures one of the sizes only.
    const char* only = std::getenv("LOBBY_BENCH_CLIENTS");
    // Each size gets a fresh server, so memory from one run does not carry into the next. A value
    // matching none of the sizes runs nothing.
    for (int n : {100, 1000, 5000})
        if (!only || std::atoi(only) == n)
            Run(QDir::cleanPath(server), n);
    return 0;
}
