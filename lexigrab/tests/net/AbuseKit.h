#pragma once
// What the abuse benchmarks share: a server started as a process of its own (its
// memory read from /proc, its log kept in a file), and many raw TCP clients on
// loopback driven from one epoll loop, so that a thousand attackers and a few
// well-behaved players fit in one benchmark process. Plain POSIX, no Qt: the
// clients must not be slower than the server they measure.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace abuse {

inline int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

inline double NowUs()
{
    using namespace std::chrono;
    return double(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Lets this process open as many sockets as the system allows.
inline void RaiseDescriptorLimit()
{
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
}

// A server program running as a child, its standard output and error in a file.
class ServerProcess {
public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ~ServerProcess() { stop(); }

    // Starts `argv`; with descriptors > 0 the child may open only that many
    // descriptors. Waits until the log matches `ready` and returns its first
    // group as the port (0 when it did not start).
    int start(const std::vector<std::string>& argv, const std::string& ready, int descriptors = 0)
    {
        char path[] = "/tmp/lexigrab-abuse-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            return 0;
        log_ = path;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            if (descriptors > 0) {
                const rlimit lim{rlim_t(descriptors), rlim_t(descriptors)};
                setrlimit(RLIMIT_NOFILE, &lim);
            }
            std::vector<char*> args;
            for (const auto& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        ::close(fd);
        const std::regex re(ready);
        for (int i = 0; i < 200; ++i) {
            std::smatch m;
            const std::string text = logText();
            if (std::regex_search(text, m, re))
                return std::atoi(m[1].str().c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (!log_.empty()) {
            ::unlink(log_.c_str());
            log_.clear();
        }
    }

    bool running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0 && kill(pid_, 0) == 0; }
    // "VmRSS" now or "VmHWM", the peak since the start, in kB.
    long memoryKb(const char* field = "VmRSS:") const
    {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind(field, 0) == 0)
                return std::atol(line.c_str() + std::strlen(field));
        return 0;
    }
    // Processor time the server has used so far, in milliseconds.
    long cpuMs() const
    {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            return 0;
        std::istringstream rest(stat.substr(close + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::atol(field.c_str());
            if (i == 15)
                stime = std::atol(field.c_str());
        }
        return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
    }
    long logBytes() const
    {
        struct stat st {};
        return stat(log_.c_str(), &st) == 0 ? long(st.st_size) : 0;
    }
    std::string logText() const
    {
        std::ifstream f(log_);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

private:
    pid_t pid_ = -1;
    std::string log_;
};

// One client connection.
struct Peer {
    int fd = -1;
    bool connected = false;
    bool closed = false; // by either side
    bool closedByServer = false;
    bool reads = true; // false: never reads what the server sends
    std::string in;    // received and not yet consumed by the handler
    std::string out;   // to write, from `sent` on
    std::size_t sent = 0;
    int64_t received = 0;
    int64_t written = 0; // bytes the system took from us
    // New bytes are in `in` (the handler trims it).
    std::function<void(Peer&)> onData;
    // Everything written: a flooder refills `out` here.
    std::function<void(Peer&)> onDrained;
    std::function<void(Peer&)> onConnected;
};

// Many peers on one epoll set.
class Net {
public:
    Net() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {}
    ~Net()
    {
        for (auto& p : peers_)
            if (p->fd >= 0)
                ::close(p->fd);
        ::close(epoll_);
    }

    // Opens a connection to 127.0.0.1:port from the loopback address `from`
    // (127.x.y.z: to look like another machine).
    Peer& connect(uint16_t port, const char* from = "127.0.0.1")
    {
        auto p = std::make_unique<Peer>();
        p->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (p->fd >= 0) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from, &local.sin_addr);
            ::bind(p->fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
            const int one = 1;
            setsockopt(p->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            if (::connect(p->fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
                ::close(p->fd);
                p->fd = -1;
                p->closed = true;
            } else {
                epoll_event ev{};
                ev.events = EPOLLOUT | EPOLLIN | EPOLLRDHUP;
                ev.data.ptr = p.get();
                epoll_ctl(epoll_, EPOLL_CTL_ADD, p->fd, &ev);
            }
        } else {
            p->closed = true;
        }
        peers_.push_back(std::move(p));
        return *peers_.back();
    }

    void send(Peer& p, std::string_view bytes)
    {
        if (p.closed)
            return;
        p.out.append(bytes);
        if (p.connected)
            flush(p);
    }

    void close(Peer& p)
    {
        if (p.fd >= 0) {
            epoll_ctl(epoll_, EPOLL_CTL_DEL, p.fd, nullptr);
            ::close(p.fd);
            p.fd = -1;
        }
        p.closed = true;
    }

    // Runs the loop for ms milliseconds, calling `tick` every 10 ms or so.
    void run(int64_t ms, const std::function<void()>& tick = {})
    {
        const int64_t end = NowMs() + ms;
        int64_t nextTick = NowMs();
        epoll_event events[512];
        while (NowMs() < end) {
            const int n = epoll_wait(epoll_, events, 512, 5);
            for (int i = 0; i < n; ++i)
                handle(*static_cast<Peer*>(events[i].data.ptr), events[i].events);
            if (tick && NowMs() >= nextTick) {
                nextTick = NowMs() + 10;
                tick();
            }
        }
    }
    // Runs until done() or ms pass; returns done().
    bool runUntil(const std::function<bool()>& done, int64_t ms, const std::function<void()>& tick = {})
    {
        const int64_t end = NowMs() + ms;
        while (!done() && NowMs() < end)
            run(5, tick);
        return done();
    }

    std::vector<std::unique_ptr<Peer>>& peers() { return peers_; }

private:
    void flush(Peer& p)
    {
        while (!p.closed && p.sent < p.out.size()) {
            const ssize_t n = ::send(p.fd, p.out.data() + p.sent, p.out.size() - p.sent, MSG_NOSIGNAL);
            if (n > 0) {
                p.sent += std::size_t(n);
                p.written += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            lost(p);
            return;
        }
        if (p.sent >= p.out.size()) {
            p.out.clear();
            p.sent = 0;
            if (p.onDrained)
                p.onDrained(p);
        } else if (p.sent > (1 << 20)) {
            p.out.erase(0, p.sent);
            p.sent = 0;
        }
        watch(p);
    }

    void watch(Peer& p)
    {
        if (p.closed)
            return;
        epoll_event ev{};
        ev.events = (p.reads ? uint32_t(EPOLLIN | EPOLLRDHUP) : 0u) |
                    (p.out.size() > p.sent || !p.connected ? uint32_t(EPOLLOUT) : 0u);
        ev.data.ptr = &p;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, p.fd, &ev);
    }

    void lost(Peer& p)
    {
        close(p);
        p.closedByServer = true;
    }

    void handle(Peer& p, uint32_t ev)
    {
        if (p.closed)
            return;
        if (!p.connected && (ev & (EPOLLOUT | EPOLLERR | EPOLLHUP))) {
            int error = 0;
            socklen_t len = sizeof error;
            getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &len);
            if (error != 0) {
                lost(p);
                return;
            }
            p.connected = true;
            if (p.onConnected)
                p.onConnected(p);
            if (p.closed)
                return;
        }
        if (ev & EPOLLOUT)
            flush(p);
        if (p.closed)
            return;
        if (p.reads && (ev & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))) {
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    p.in.append(buffer, std::size_t(n));
                    p.received += n;
                    if (p.onData)
                        p.onData(p);
                    if (p.closed)
                        return;
                    if (std::size_t(n) < sizeof buffer)
                        break;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    break;
                lost(p);
                return;
            }
        } else if (!p.reads && (ev & (EPOLLHUP | EPOLLERR))) {
            lost(p);
        }
    }

    int epoll_;
    std::vector<std::unique_ptr<Peer>> peers_;
};

// Round trips of well-behaved clients: the worst, the median, and how many of
// them the server dropped.
struct RoundTrips {
    std::vector<double> ms;
    double pendingSinceUs = 0; // a probe waiting for its answer, 0 for none
    void sent() { pendingSinceUs = NowUs(); }
    void answered()
    {
        if (pendingSinceUs > 0)
            ms.push_back((NowUs() - pendingSinceUs) / 1000.0);
        pendingSinceUs = 0;
    }
    // A probe still unanswered counts with its age so far.
    double worst() const
    {
        double w = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
        if (pendingSinceUs > 0)
            w = std::max(w, (NowUs() - pendingSinceUs) / 1000.0);
        return w;
    }
    double median() const
    {
        if (ms.empty())
            return -1;
        std::vector<double> s = ms;
        std::nth_element(s.begin(), s.begin() + std::ptrdiff_t(s.size() / 2), s.end());
        return s[s.size() / 2];
    }
};

// What one scenario found, printed as "scenario-figure: value" lines.
struct Report {
    explicit Report(std::string name) : scenario(std::move(name)) {}
    std::string scenario;
    long peakKb = 0;
    double worstMs = 0, medianMs = -1;
    int dropped = 0, wellBehaved = 0;
    std::vector<std::pair<std::string, std::string>> extra;

    void print() const
    {
        std::printf("%s-peak-memory-mb: %.1f\n", scenario.c_str(), double(peakKb) / 1024.0);
        std::printf("%s-worst-round-trip-ms: %.1f\n", scenario.c_str(), worstMs);
        std::printf("%s-median-round-trip-ms: %.2f\n", scenario.c_str(), medianMs);
        std::printf("%s-well-behaved-dropped: %d\n", scenario.c_str(), dropped);
        std::printf("%s-well-behaved-clients: %d\n", scenario.c_str(), wellBehaved);
        for (const auto& [k, v] : extra)
            std::printf("%s-%s: %s\n", scenario.c_str(), k.c_str(), v.c_str());
        std::fflush(stdout);
    }
};

using Scenario = std::pair<std::string, std::function<Report()>>;

// The main of a benchmark: `program` is the server to attack, found beside this
// benchmark as `besideMe`; an argument with a "/" names another, the others name
// the scenarios to run (all of them when none is named).
inline int RunScenarios(int argc, char** argv, std::string& program, const std::string& besideMe,
                        const std::vector<Scenario>& scenarios)
{
    signal(SIGPIPE, SIG_IGN);
    RaiseDescriptorLimit();
    const std::string self = argv[0];
    program = self.substr(0, self.rfind('/') + 1) + besideMe;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.find('/') != std::string::npos)
            program = a;
        else
            only.push_back(a);
    }
    std::printf("note: attacking %s\n", program.c_str());
    for (const auto& [name, run] : scenarios)
        if (only.empty() || std::find(only.begin(), only.end(), name) != only.end())
            run().print();
    return 0;
}

// The loopback address of the k-th pretend machine: 127.<base>.<k / 250>.<1 + k % 250>.
inline std::string MachineAddress(int base, int k)
{
    return "127." + std::to_string(base) + "." + std::to_string(k / 250) + "." + std::to_string(1 + k % 250);
}

// Keeps the last few bytes of a received buffer, so that a token split between
// two reads is still found.
inline void KeepTail(std::string& in, std::size_t keep = 8)
{
    if (in.size() > keep)
        in.erase(0, in.size() - keep);
}

} // namespace abuse
