// lexigrab-lobby-abuse: the lobby server attacked on loopback, one scenario after
// another, each against a fresh lexigrab-lobby process limited to 1024 descriptors.
// For every scenario it prints the server's peak memory (VmHWM), the worst and
// median round trip of the well-behaved players' keepalives while it lasted, and
// how many well-behaved players the server dropped; some print more. Goals: under
// 256 MB, under 1 s, none dropped, accepting again within 1 s.
//
//   lexigrab-lobby-abuse [path to lexigrab-lobby] [scenario...]
#include <cstdio>
#include <map>
#include <regex>

#include "AbuseKit.h"

using namespace abuse;

namespace {

std::string g_server;
constexpr int kDescriptors = 1024;

// A registered lobby client. Well-behaved ones read everything and send a
// keepalive every 250 ms, timing the answer.
struct Player {
    Peer* peer = nullptr;
    std::string name, id;
    bool registered = false;
    bool probing = false;
    RoundTrips rtt;
    int64_t nextProbeMs = 0;
    std::string lastGames; // payload of the last "<S3"
    std::function<void(Player&)> onRegistered;
    std::function<void(Player&, const std::string&)> onMessage; // whole messages after registration
    std::string pending;                                        // the message still growing at the end of the stream
};

void Dispatch(Player& p, const std::string& m)
{
    if (m.rfind("<S4", 0) == 0)
        p.rtt.answered();
    else if (m.rfind("<S3", 0) == 0)
        p.lastGames = m.substr(3);
    if (p.onMessage)
        p.onMessage(p, m);
}

Player* NewPlayer(Net& net, std::vector<std::unique_ptr<Player>>& list, uint16_t port, const std::string& name,
                  bool probing, const std::string& from = "127.0.0.1")
{
    list.push_back(std::make_unique<Player>());
    Player* p = list.back().get();
    p->name = name;
    p->probing = probing;
    p->peer = &net.connect(port, from.c_str());
    p->peer->onData = [p, &net](Peer& peer) {
        if (!p->registered) {
            static const std::regex greet("<S6(-?[0-9]+)\\|([0-9]+)");
            std::smatch m;
            if (!std::regex_search(peer.in, m, greet))
                return;
            p->id = m[1];
            net.send(peer, "<S7" + p->name + "|Expert|3.22|" + p->id + "|" + m[2].str());
            p->registered = true;
            peer.in.erase(0, std::size_t(m.position(0) + m.length(0)));
            if (p->onRegistered)
                p->onRegistered(*p);
        }
        // Whole messages: each ends where the next "<" begins.
        std::string& in = peer.in;
        if (!in.empty() && in[0] == '<' && !p->pending.empty()) {
            Dispatch(*p, p->pending);
            p->pending.clear();
        }
        std::size_t start = 0;
        for (;;) {
            const std::size_t next = in.find('<', start + 1);
            if (next == std::string::npos)
                break;
            p->pending += in.substr(start, next - start);
            if (!p->pending.empty() && p->pending[0] == '<')
                Dispatch(*p, p->pending);
            p->pending.clear();
            start = next;
        }
        p->pending += in.substr(start);
        in.clear();
        // A short last message came in one piece: the server writes each whole.
        if (!p->pending.empty() && p->pending.size() < 500) {
            Dispatch(*p, p->pending);
            p->pending.clear();
        }
        if (p->pending.size() > (1 << 20))
            p->pending.clear();
    };
    return p;
}

void ProbeTick(std::vector<std::unique_ptr<Player>>& players, Net& net)
{
    const int64_t now = NowMs();
    for (auto& p : players) {
        if (!p->probing || !p->registered || p->peer->closed || p->rtt.pendingSinceUs > 0 || now < p->nextProbeMs)
            continue;
        p->nextProbeMs = now + 250;
        p->rtt.sent();
        net.send(*p->peer, "<S4");
    }
}

void Collect(Report& r, const std::vector<std::unique_ptr<Player>>& players, const ServerProcess& server)
{
    RoundTrips all;
    for (const auto& p : players) {
        if (!p->probing)
            continue;
        ++r.wellBehaved;
        r.dropped += p->peer->closedByServer ? 1 : 0;
        all.ms.insert(all.ms.end(), p->rtt.ms.begin(), p->rtt.ms.end());
        r.worstMs = std::max(r.worstMs, p->rtt.worst());
    }
    r.medianMs = all.median();
    r.peakKb = server.memoryKb("VmHWM:");
    r.extra.emplace_back("log-kb", std::to_string(server.logBytes() / 1024));
    r.extra.emplace_back("server-alive", server.running() ? "1" : "0");
}

uint16_t StartLobby(ServerProcess& server, std::vector<std::string> extra = {})
{
    std::vector<std::string> argv = {g_server, "--port", "0", "--listen", "127.0.0.1", "--idle-timeout", "600"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return uint16_t(server.start(argv, "listening on [0-9.]+:([0-9]+)", kDescriptors));
}

bool AllRegistered(const std::vector<std::unique_ptr<Player>>& players)
{
    return std::all_of(players.begin(), players.end(), [](auto& p) { return p->registered || p->peer->closed; });
}

// Connects n players in waves of 100, as players arrive.
void Crowd(Net& net, std::vector<std::unique_ptr<Player>>& players, uint16_t port, int n, const std::string& prefix,
           bool probing, const std::function<void()>& tick)
{
    for (int i = 0; i < n; ++i) {
        NewPlayer(net, players, port, prefix + std::to_string(i), probing);
        if (i % 100 == 99)
            net.runUntil([&] { return AllRegistered(players); }, 5000, tick);
    }
    net.runUntil([&] { return AllRegistered(players); }, 10000, tick);
}

// 1,000 registered clients that keep sending keepalives and never read.
Report KeepaliveNonReaders()
{
    Report r("keepalive-nonreaders");
    ServerProcess server;
    const uint16_t port = StartLobby(server);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    for (int i = 0; i < 5; ++i)
        NewPlayer(net, good, port, "Good" + std::to_string(i), true);
    Crowd(net, bad, port, 1000, "Mute", false, tick);
    const std::string keepalives = [] {
        std::string s;
        for (int i = 0; i < 4096; ++i)
            s += "<S4";
        return s;
    }();
    for (auto& p : bad) {
        p->peer->reads = false;
        p->peer->onDrained = [&net, &keepalives](Peer& peer) { peer.out = keepalives; };
        net.send(*p->peer, keepalives);
    }
    net.run(20000, tick);
    Collect(r, good, server);
    return r;
}

// 500 clients chatting five lines a second each.
Report Chatters()
{
    Report r("chatters-500");
    ServerProcess server;
    const uint16_t port = StartLobby(server);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    for (int i = 0; i < 5; ++i)
        NewPlayer(net, good, port, "Good" + std::to_string(i), true);
    Crowd(net, bad, port, 500, "Chat", false, tick);
    int64_t nextLine = NowMs();
    int line = 0;
    net.run(20000, [&] {
        tick();
        if (NowMs() < nextLine)
            return;
        nextLine += 200;
        ++line;
        for (auto& p : bad)
            net.send(*p->peer, "<SA" + p->name + ": line " + std::to_string(line) + " of my chatter");
    });
    Collect(r, good, server);
    return r;
}

// One client sends chat as fast as it can; 200 players read and are timed.
Report ChatFlood()
{
    Report r("chat-flood-200-readers");
    ServerProcess server;
    const uint16_t port = StartLobby(server);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    Crowd(net, good, port, 200, "Reader", true, tick);
    NewPlayer(net, bad, port, "Flood", false);
    net.runUntil([&] { return AllRegistered(bad); }, 5000, tick);
    std::string flood;
    for (int i = 0; i < 200; ++i)
        flood += "<SAFlood: " + std::string(300, 'z');
    bad[0]->peer->onDrained = [&flood](Peer& peer) { peer.out = flood; };
    net.send(*bad[0]->peer, flood);
    net.run(15000, tick);
    Collect(r, good, server);
    return r;
}

// 50 clients that open games nonstop.
Report HostFlood()
{
    Report r("host-flood-50");
    ServerProcess server;
    const uint16_t port = StartLobby(server);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    for (int i = 0; i < 5; ++i)
        NewPlayer(net, good, port, "Good" + std::to_string(i), true);
    Crowd(net, bad, port, 50, "Host", false, tick);
    for (auto& p : bad) {
        std::string s;
        for (int i = 0; i < 1024; ++i)
            s += "<S1" + p->id;
        p->peer->onDrained = [s](Peer& peer) { peer.out = s; };
        net.send(*p->peer, s);
    }
    net.run(25000, tick);
    Collect(r, good, server);
    return r;
}

// More connections than descriptors, opened and closed, five times over.
Report Descriptors()
{
    Report r("descriptors-1100");
    ServerProcess server;
    const uint16_t port = StartLobby(server);
    std::vector<std::unique_ptr<Player>> good;
    Net net;
    auto tick = [&] { ProbeTick(good, net); };
    for (int i = 0; i < 5; ++i)
        NewPlayer(net, good, port, "Good" + std::to_string(i), true);
    net.runUntil([&] { return AllRegistered(good); }, 5000, tick);
    double worstResume = 0;
    int stuck = 0, hanging = 0;
    long greetedTotal = 0;
    for (int round = 0; round < 5; ++round) {
        std::vector<Peer*> crowd;
        for (int i = 0; i < 1100; ++i)
            crowd.push_back(&net.connect(port));
        // Each is greeted or turned away; none may be left waiting.
        const auto settled = [&] {
            return std::all_of(crowd.begin(), crowd.end(), [](Peer* p) { return p->closed || p->received > 0; });
        };
        net.runUntil(settled, 5000, tick);
        for (Peer* p : crowd) {
            greetedTotal += p->received > 0 ? 1 : 0;
            hanging += !p->closed && p->received == 0 ? 1 : 0;
        }
        for (Peer* p : crowd)
            net.close(*p);
        // Descriptors are free again: how soon is the next player greeted?
        const double t0 = NowUs();
        Peer& next = net.connect(port);
        if (net.runUntil([&] { return next.received > 0; }, 5000, tick))
            worstResume = std::max(worstResume, (NowUs() - t0) / 1000.0);
        else
            ++stuck;
        net.close(next);
        net.run(200, tick);
    }
    Collect(r, good, server);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", worstResume);
    r.extra.emplace_back("accept-resumed-worst-ms", text);
    r.extra.emplace_back("rounds-never-resumed", std::to_string(stuck));
    r.extra.emplace_back("greeted-per-round", std::to_string(greetedTotal / 5));
    r.extra.emplace_back("left-waiting", std::to_string(hanging));
    return r;
}

// 300 clients open a game each and vanish; one real host keeps its game port open.
Report AbandonedGames()
{
    Report r("abandoned-games-300");
    // The real host's game port, accepting what comes.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listener, 128);
    socklen_t len = sizeof a;
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const int gamePort = ntohs(a.sin_port);

    ServerProcess server;
    const uint16_t port = StartLobby(server, {"--game-port", std::to_string(gamePort)});
    Net net;
    std::vector<std::unique_ptr<Player>> good, hosts, ghosts;
    auto tick = [&] {
        ProbeTick(good, net);
        while (true) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                break;
            ::close(fd);
        }
    };
    for (int i = 0; i < 5; ++i)
        NewPlayer(net, good, port, "Good" + std::to_string(i), true);
    Player* real = NewPlayer(net, hosts, port, "Real", false);
    net.runUntil([&] { return AllRegistered(hosts) && AllRegistered(good); }, 5000, tick);
    net.send(*real->peer, "<S1" + real->id);
    net.run(200, tick);
    net.close(*real->peer); // a host leaves the lobby once its game is open
    for (int i = 0; i < 300; ++i)
        NewPlayer(net, ghosts, port, "Ghost" + std::to_string(i), false, MachineAddress(2, i / 3));
    net.runUntil([&] { return AllRegistered(ghosts); }, 10000, tick);
    for (auto& g : ghosts)
        net.send(*g->peer, "<S1" + g->id);
    net.run(300, tick);
    const double t0 = NowUs();
    for (auto& g : ghosts)
        net.close(*g->peer);
    // Somebody asks to join a dead game at once.
    std::string answer;
    good[0]->onMessage = [&answer](Player&, const std::string& m) {
        if (m.rfind("<S7", 0) == 0 || m.rfind("<SM", 0) == 0)
            answer = m.substr(0, 3);
    };
    net.send(*good[0]->peer, "<S0" + ghosts[150]->id);
    // How long until the list shows the real game alone?
    const auto onlyReal = [&] { return good[1]->lastGames == "Real|Expert|3.22|" + real->id + "|"; };
    double cleanMs = -1;
    if (net.runUntil(onlyReal, 20000, tick))
        cleanMs = (NowUs() - t0) / 1000.0;
    bool realAlwaysShown = true;
    good[1]->onMessage = [&](Player&, const std::string& m) {
        if (m.rfind("<S3", 0) == 0 && m.find("Real|") == std::string::npos)
            realAlwaysShown = false;
    };
    net.run(3000, tick);
    Collect(r, good, server);
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", cleanMs);
    r.extra.emplace_back("dead-games-gone-ms", text);
    r.extra.emplace_back("real-game-listed", onlyReal() && realAlwaysShown ? "1" : "0");
    r.extra.emplace_back("join-dead-game-answer", answer.empty() ? "none" : answer == "<SM" ? "gone" : "address");
    ::close(listener);
    return r;
}

// Round trips on an idle lobby of 1,000, and a chat line relayed to all of them.
Report Latency()
{
    Report r("latency-1000");
    ServerProcess server;
    const uint16_t port = StartLobby(server);
    Net net;
    std::vector<std::unique_ptr<Player>> good, crowd;
    auto tick = [&] { ProbeTick(good, net); };
    NewPlayer(net, good, port, "Good", true);
    Crowd(net, crowd, port, 1000, "P", false, tick);
    net.run(2000, tick); // the lists settle
    int line = -1;
    int reached = 0;
    RoundTrips relay;
    const std::string token = "<SAP0: ping ";
    for (auto& p : crowd)
        p->onMessage = [&](Player&, const std::string& m) {
            if (m.rfind(token, 0) == 0 && std::atoi(m.c_str() + token.size()) == line && ++reached == 1000)
                relay.answered(); // the last one has it
        };
    for (int k = 0; k < 5; ++k) {
        net.run(1100, tick); // one line a second is the chat rate
        line = k;
        reached = 0;
        relay.sent();
        net.send(*crowd[0]->peer, token + std::to_string(k));
        net.runUntil([&] { return reached == int(crowd.size()); }, 5000, tick);
    }
    net.run(3000, tick);
    Collect(r, good, server);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", relay.median());
    r.extra.emplace_back("chat-relay-median-ms", text);
    std::snprintf(text, sizeof text, "%.2f", relay.worst());
    r.extra.emplace_back("chat-relay-worst-ms", text);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Scenario> scenarios = {
        {"latency", Latency},
        {"keepalive-nonreaders", KeepaliveNonReaders},
        {"chatters", Chatters},
        {"chat-flood", ChatFlood},
        {"host-flood", HostFlood},
        {"descriptors", Descriptors},
        {"abandoned-games", AbandonedGames},
    };
    return RunScenarios(argc, argv, g_server, "../stage/bin/lexigrab-lobby", scenarios);
}
