// lexigrab-host-abuse: a game host attacked on loopback, one scenario after
// another, each against a fresh lexigrab-headless-host process (a real host in
// its team selection, without a window). For every scenario it prints the host's
// peak memory (VmHWM), the worst and median round trip of the well-behaved
// players' chat while it lasted, and how many of them the host dropped; some print
// more. Goals: under 256 MB, under 1 s, none dropped.
//
//   lexigrab-host-abuse [path to lexigrab-headless-host] [scenario...]
#include <cstdio>
#include <regex>

#include "AbuseKit.h"

using namespace abuse;

namespace {

std::string g_host;

// A client of the game. Well-behaved players join at once, read everything, and
// say something in chat every second, timing how long it takes to come back.
struct Player {
    Peer* peer = nullptr;
    std::string name, id;
    bool joined = false;
    bool probing = false;
    RoundTrips rtt;
    int probe = 0;
    int64_t nextProbeMs = 0;
    std::string seen;    // the tail of what arrived
    std::string joinAs;  // what "<30" sends (the name by default)
    bool listed = false; // a "<Z2" with its row arrived
    int64_t connectedMs = 0, listedMs = 0;
};

Player* NewPlayer(Net& net, std::vector<std::unique_ptr<Player>>& list, uint16_t port, const std::string& name,
                  bool probing, const std::string& from)
{
    list.push_back(std::make_unique<Player>());
    Player* p = list.back().get();
    p->name = name;
    p->probing = probing;
    p->connectedMs = NowMs();
    p->peer = &net.connect(port, from.c_str());
    p->peer->onData = [p, &net](Peer& peer) {
        p->seen += peer.in;
        peer.in.clear();
        if (!p->joined) {
            static const std::regex greet("<5(-?[0-9]+)");
            std::smatch m;
            if (!std::regex_search(p->seen, m, greet))
                return;
            p->id = m[1];
            net.send(peer, "<30" + (p->joinAs.empty() ? p->name : p->joinAs) + "|Expert|Spectator|" + p->id);
            p->joined = true;
        }
        if (!p->listed && p->seen.find("|Spectator|" + p->id + "|") != std::string::npos) {
            p->listed = true;
            p->listedMs = NowMs();
        }
        if (p->rtt.pendingSinceUs > 0 && p->seen.find(": probe " + std::to_string(p->probe) + "<") != std::string::npos)
            p->rtt.answered();
        // Keep what a probe's answer may still need.
        if (p->seen.size() > 4096)
            p->seen.erase(0, p->seen.size() - 256);
    };
    return p;
}

void ProbeTick(std::vector<std::unique_ptr<Player>>& players, Net& net)
{
    const int64_t now = NowMs();
    for (auto& p : players) {
        if (!p->probing || !p->listed || p->peer->closed || p->rtt.pendingSinceUs > 0 || now < p->nextProbeMs)
            continue;
        p->nextProbeMs = now + 1000;
        ++p->probe;
        p->rtt.sent();
        // The "<" after it shows where the line ends.
        net.send(*p->peer, "<M0" + p->name + ": probe " + std::to_string(p->probe) + "<Z0");
    }
}

void Collect(Report& r, const std::vector<std::unique_ptr<Player>>& players, const ServerProcess& host)
{
    RoundTrips all;
    for (const auto& p : players) {
        ++r.wellBehaved;
        r.dropped += p->peer->closedByServer || !p->listed ? 1 : 0;
        all.ms.insert(all.ms.end(), p->rtt.ms.begin(), p->rtt.ms.end());
        r.worstMs = std::max(r.worstMs, p->rtt.worst());
    }
    r.medianMs = all.median();
    r.peakKb = host.memoryKb("VmHWM:");
    r.extra.emplace_back("host-alive", host.running() ? "1" : "0");
}

uint16_t StartHost(ServerProcess& host)
{
    return uint16_t(host.start({g_host, "--port", "0", "--name", "Hanna"}, "listening on port ([0-9]+)"));
}

// Five players who joined before the attack.
void Seat(Net& net, std::vector<std::unique_ptr<Player>>& good, uint16_t port)
{
    for (int i = 0; i < 5; ++i) {
        NewPlayer(net, good, port, "Good" + std::to_string(i), true, MachineAddress(1, i));
        net.run(20);
    }
    net.runUntil([&] { return std::all_of(good.begin(), good.end(), [](auto& p) { return p->listed; }); }, 15000,
                 [&] { ProbeTick(good, net); });
}

bool AllJoined(const std::vector<std::unique_ptr<Player>>& players)
{
    return std::all_of(players.begin(), players.end(), [](auto& p) { return p->joined || p->peer->closed; });
}

// 200 clients that join with a 16 KB name, again and again, and never read.
Report BigNames()
{
    Report r("big-names-200");
    ServerProcess host;
    const uint16_t port = StartHost(host);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    Seat(net, good, port);
    const std::string huge(16 * 1024, 'N');
    for (int i = 0; i < 200; ++i) {
        Player* p = NewPlayer(net, bad, port, "Big" + std::to_string(i), false, MachineAddress(3, i));
        p->joinAs = huge;
    }
    net.runUntil([&] { return AllJoined(bad); }, 20000, tick);
    for (auto& p : bad) {
        p->peer->reads = false;
        const std::string again = "<30" + huge + "|Expert|Spectator|" + p->id;
        p->peer->onDrained = [again](Peer& peer) { peer.out = again; };
        net.send(*p->peer, again);
    }
    net.run(15000, tick);
    Collect(r, good, host);
    return r;
}

// 300 clients with ordinary names join at once and never read.
Report Joiners()
{
    Report r("joiners-300");
    ServerProcess host;
    const uint16_t port = StartHost(host);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    Seat(net, good, port);
    for (int i = 0; i < 300; ++i)
        NewPlayer(net, bad, port, "Joiner" + std::to_string(i), false, MachineAddress(3, i));
    net.runUntil([&] { return AllJoined(bad); }, 20000, tick);
    for (auto& p : bad)
        p->peer->reads = false;
    net.run(15000, tick);
    Collect(r, good, host);
    int seated = 0;
    for (auto& p : bad)
        seated += p->joined && !p->peer->closed ? 1 : 0;
    r.extra.emplace_back("joiners-still-connected", std::to_string(seated));
    return r;
}

// 50 MB of "<" from one connection.
Report LessThanFlood()
{
    Report r("lt-flood-50mb");
    ServerProcess host;
    const uint16_t port = StartHost(host);
    Net net;
    std::vector<std::unique_ptr<Player>> good;
    auto tick = [&] { ProbeTick(good, net); };
    Seat(net, good, port);
    std::vector<std::unique_ptr<Player>> bad;
    Player* joined = NewPlayer(net, bad, port, "Flood", false, MachineAddress(4, 0));
    net.runUntil([&] { return joined->listed; }, 10000, tick);
    Peer& flooder = *joined->peer;
    flooder.reads = false;
    const std::string chunk(1 << 20, '<');
    flooder.onDrained = [&](Peer& peer) {
        if (peer.written < 50 * (1 << 20))
            peer.out = chunk;
    };
    const long cpu0 = host.cpuMs();
    const int64_t t0 = NowMs();
    net.send(flooder, chunk);
    net.runUntil([&] { return flooder.written >= 50 * (1 << 20) || flooder.closed; }, 15000, tick);
    const long busy = host.cpuMs() - cpu0;
    const int64_t spent = NowMs() - t0;
    net.run(2000, tick);
    Collect(r, good, host);
    r.extra.emplace_back("flood-mb-taken", std::to_string(flooder.written >> 20));
    r.extra.emplace_back("flood-seconds", std::to_string(spent / 1000));
    r.extra.emplace_back("host-cpu-ms-during-flood", std::to_string(busy));
    r.extra.emplace_back("flooder-still-connected", flooder.closed ? "0" : "1");
    return r;
}

// 1,000 connections that never join, from 63 machines (16 each, the most one
// address may have waiting), while a newcomer keeps trying to join.
Report IdleSeats()
{
    Report r("idle-seats-1000");
    ServerProcess host;
    const uint16_t port = StartHost(host);
    Net net;
    std::vector<std::unique_ptr<Player>> good, newcomers;
    auto tick = [&] { ProbeTick(good, net); };
    Seat(net, good, port);
    std::vector<Peer*> idle;
    for (int i = 0; i < 1000; ++i) {
        idle.push_back(&net.connect(port, MachineAddress(5, i / 16).c_str()));
        if (i % 100 == 99)
            net.run(50, tick);
    }
    // Until every seat is taken.
    net.runUntil([&] { return host.logText().find("The table is full") != std::string::npos; }, 20000, [&] { tick(); });
    const bool fullShown = host.logText().find("The table is full") != std::string::npos;
    // A newcomer tries every half second until it is in the list.
    const int64_t t0 = NowMs();
    int64_t nextTry = t0;
    Player* in = nullptr;
    net.runUntil([&] { return in != nullptr; }, 30000,
                 [&] {
                     tick();
                     for (auto& p : newcomers)
                         if (p->listed)
                             in = p.get();
                     if (in || NowMs() < nextTry)
                         return;
                     nextTry = NowMs() + 500;
                     NewPlayer(net, newcomers, port, "Newcomer", false, MachineAddress(6, int(newcomers.size())));
                 });
    net.run(1000, tick);
    Collect(r, good, host);
    r.extra.emplace_back("newcomer-seated-after-ms", in ? std::to_string(in->listedMs - t0) : "never");
    r.extra.emplace_back("table-full-shown", fullShown ? "1" : "0");
    int open = 0;
    for (Peer* p : idle)
        open += p->closed ? 0 : 1;
    r.extra.emplace_back("idle-still-open", std::to_string(open));
    return r;
}

// One address opens connections and reconnects each as soon as it is closed.
Report ReconnectingAddress()
{
    Report r("idle-reconnecting-one-address");
    ServerProcess host;
    const uint16_t port = StartHost(host);
    Net net;
    std::vector<std::unique_ptr<Player>> good, newcomers;
    auto tick = [&] { ProbeTick(good, net); };
    Seat(net, good, port);
    std::vector<Peer*> idle;
    for (int i = 0; i < 1000; ++i)
        idle.push_back(&net.connect(port, "127.7.0.1"));
    const int64_t t0 = NowMs();
    Player* newcomer = NewPlayer(net, newcomers, port, "Newcomer", false, "127.7.0.2");
    net.run(10000, [&] {
        tick();
        int again = 0;
        for (Peer*& p : idle)
            if (p->closed && again++ < 20)
                p = &net.connect(port, "127.7.0.1");
    });
    Collect(r, good, host);
    r.extra.emplace_back("newcomer-seated-after-ms",
                         newcomer->listed ? std::to_string(newcomer->listedMs - t0) : "never");
    return r;
}

// A client joins under the host's name and speaks as the host.
Report Impostor()
{
    Report r("impostor");
    ServerProcess host;
    const uint16_t port = StartHost(host);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    Seat(net, good, port);
    Player* impostor = NewPlayer(net, bad, port, "Hanna", false, MachineAddress(8, 0));
    net.runUntil([&] { return impostor->joined; }, 5000, tick);
    net.run(1500, tick);
    net.send(*impostor->peer, "<M0Hanna: I am the host, everybody leave<Z0");
    std::string heard;
    good[0]->peer->onData = [&heard, inner = good[0]->peer->onData](Peer& peer) {
        heard += peer.in;
        inner(peer);
    };
    net.run(1500, tick);
    Collect(r, good, host);
    std::smatch m;
    const std::regex said("<M0([^<]*): I am the host");
    r.extra.emplace_back("impostor-speaks-as",
                         std::regex_search(heard, m, said) ? "\"" + m[1].str() + "\"" : std::string("nothing"));
    return r;
}

// One client chats as fast as it can; 50 players read.
Report ChatFlood()
{
    Report r("chat-flood-50-readers");
    ServerProcess host;
    const uint16_t port = StartHost(host);
    Net net;
    std::vector<std::unique_ptr<Player>> good, bad;
    auto tick = [&] { ProbeTick(good, net); };
    for (int i = 0; i < 50; ++i) {
        NewPlayer(net, good, port, "Reader" + std::to_string(i), true, MachineAddress(1, i));
        net.run(20);
    }
    net.runUntil([&] { return std::all_of(good.begin(), good.end(), [](auto& p) { return p->listed; }); }, 20000, tick);
    Player* flooder = NewPlayer(net, bad, port, "Flood", false, MachineAddress(9, 0));
    net.runUntil([&] { return flooder->joined; }, 5000, tick);
    net.run(1000, tick);
    std::string flood;
    for (int i = 0; i < 200; ++i)
        flood += "<M0Flood: " + std::string(300, 'z');
    flooder->peer->onDrained = [&flood](Peer& peer) { peer.out = flood; };
    net.send(*flooder->peer, flood);
    net.run(15000, tick);
    Collect(r, good, host);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Scenario> scenarios = {
        {"big-names", BigNames},
        {"joiners", Joiners},
        {"lt-flood", LessThanFlood},
        {"idle-seats", IdleSeats},
        {"reconnecting", ReconnectingAddress},
        {"impostor", Impostor},
        {"chat-flood", ChatFlood},
    };
    return RunScenarios(argc, argv, g_host, "lexigrab-headless-host", scenarios);
}
