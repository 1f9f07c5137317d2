#pragma once
// The lobby server's transport: non-blocking TCP sockets on one epoll set, watched
// by the Qt event loop, feeding LobbyServerCore. Everything runs on the thread that
// owns the object.
//
// Bounded by construction, so that no client can take the server down:
//   - input: each connection is read for at most kReadBudget bytes per round of the
//     event loop (the other ready connections come first), and a round handles at
//     most kEventsPerRound ready sockets; the rest of the work waits in the system.
//     A client that sends faster than the core allows is not read for a moment.
//   - output: what a client is sent is written to its socket at once (small
//     messages are gathered and written at the end of the round); only what the
//     system refuses, because the client's send queue is really full, is kept. A
//     client whose kept output would pass kMaxQueuedBytes is not reading and is
//     dropped; when the kept output of all clients would pass the output budget,
//     the clients that keep the most are dropped first. So the server's memory has
//     a ceiling: the clients' fixed state plus the budget.
//   - descriptors: an accept that fails for want of descriptors is logged, the
//     waiting connection is taken with a descriptor kept spare for this and closed
//     at once (never left in the backlog), and accepting goes on as soon as any
//     descriptor is free again. Over the client limit a new connection is closed
//     at once.
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "LobbyServerCore.h"

class QSocketNotifier;

namespace lexigrab::lobby {

class LobbyServer : public QObject, private LobbyOutlet {
    Q_OBJECT
public:
    explicit LobbyServer(LobbyLimits limits = {}, QObject* parent = nullptr);
    ~LobbyServer() override;

    // Starts listening; false with errorString() set when the port cannot be had.
    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return port_; }
    QString errorString() const { return error_; }
    const LobbyServerCore& core() const { return *core_; }
    // Log lines go to standard output unless turned off (tests, benchmarks).
    void setLogToConsole(bool on) { logToConsole_ = on; }
    void setOutputBudget(std::size_t bytes) { outputBudget_ = bytes; }

    // Unsent output kept for all clients together, and its ceiling.
    std::size_t queuedBytes() const { return queued_; }
    static constexpr std::size_t kOutputBudget = 64 * 1024 * 1024;
    // A client whose kept output would pass this is not reading.
    static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;
    static constexpr std::size_t kReadBudget = 4 * 1024;
    static constexpr int kEventsPerRound = 256;
    static constexpr int kAcceptsPerRound = 64;
    // Gathered output of one client is written once it reaches this.
    static constexpr std::size_t kGatherBytes = 2048;
    static constexpr int kProbeTimeoutMs = 3000;
    static constexpr int kAcceptRetryMs = 100;

private:
    struct Connection {
        int fd = -1;
        std::string out; // output not written yet, from `sent` on
        std::size_t sent = 0;
        bool blocked = false;      // the system's send queue is full: waiting to write
        bool gathered = false;     // listed in gathered_ for the end of the round
        int64_t pausedUntilMs = 0; // not read before then (a flood)
    };
    struct Probe {
        int fd = -1;
        int64_t deadlineMs = 0;
    };

    void onEvents();
    void onTick();
    void acceptSome();
    bool refuseOneWithSpare();
    void pauseAccepting();
    void resumeAccepting();
    void admit(int fd, const std::string& address);
    void readSome(int id);
    void writeOut(int id, Connection& c);
    void flushGathered();
    void drop(int id, const std::string& why);
    void closeConnection(int id);
    bool makeRoom(std::size_t bytes);
    void finishProbe(int token, ProbeResult result);
    void settle();
    void watch(int fd, uint32_t events, uint64_t tag, bool add);
    void rewatch(int id, const Connection& c);

    // LobbyOutlet
    void send(int connection, std::string_view bytes) override;
    void close(int connection) override;
    void log(LogLevel level, std::string_view line) override;
    void probe(int token, const std::string& address, int port) override;
    void pauseReading(int connection, int64_t ms) override;

    int64_t now() const
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now() - start_).count();
    }

    std::unique_ptr<LobbyServerCore> core_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    int epoll_ = -1;
    int listen_ = -1;
    int spare_ = -1; // a descriptor kept to refuse connections when none is left
    bool accepting_ = false;
    quint16 port_ = 0;
    QSocketNotifier* notifier_ = nullptr;
    QTimer tick_;
    QTimer acceptRetry_;
    std::unordered_map<int, Connection> connections_;
    std::unordered_map<int, Probe> probes_;
    std::vector<int> gathered_;
    std::vector<int> paused_;
    std::vector<int> closed_;                               // to report to the core
    std::vector<std::pair<int, ProbeResult>> probeResults_; // likewise
    std::size_t queued_ = 0;
    std::size_t outputBudget_ = kOutputBudget;
    int nextConnection_ = 1;
    int64_t lastTrimMs_ = 0;
    net::DropCounter acceptErrors_, notReading_;
    QString error_;
    bool logToConsole_ = true;
    bool inRound_ = false;
};

} // namespace lexigrab::lobby
