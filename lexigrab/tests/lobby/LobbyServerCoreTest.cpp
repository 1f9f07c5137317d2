#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LobbyServerCore.h"
#include "WireFormat.h"

using namespace lexigrab::lobby;

namespace {

struct Recorder : LobbyOutlet {
    std::vector<std::pair<int, std::string>> sent;
    std::vector<int> closed;
    void send(int c, std::string_view b) override { sent.emplace_back(c, std::string(b)); }
    void close(int c) override { closed.push_back(c); }
    std::vector<std::string> logged;
    void log(LogLevel, std::string_view line) override { logged.emplace_back(line); }
    // Checks of game ports asked for: token -> "address:port".
    std::map<int, std::string> probes;
    void probe(int token, const std::string& address, int port) override
    {
        probes[token] = address + ":" + std::to_string(port);
    }

    std::vector<std::string> to(int c) const
    {
        std::vector<std::string> out;
        for (auto& [conn, m] : sent)
            if (conn == c)
                out.push_back(m);
        return out;
    }
    bool got(int c, const std::string& m) const
    {
        for (auto& s : to(c))
            if (s == m)
                return true;
        return false;
    }
};

// Drives one core with a simulated clock.
struct Lobby {
    Recorder out;
    LobbyServerCore core{out, LobbyLimits{}, 7};
    int64_t now = 0;

    void tick(int64_t ms = 300)
    {
        now += ms;
        core.onTick(now);
    }
    // Bytes that arrive in one read, everything the client sent so far.
    void send(int conn, const std::string& bytes)
    {
        core.onData(conn, bytes, now);
        core.onReadEnd(conn, now);
    }
    // Answers every check asked for so far: alive when its address is in `alive`.
    void answerProbes(const std::set<std::string>& alive)
    {
        for (auto [token, where] : std::exchange(out.probes, {}))
            core.onProbeResult(
                token, alive.count(where.substr(0, where.find(':'))) ? ProbeResult::Accepted : ProbeResult::Refused,
                now);
    }
    // Connects and registers; returns the id the server gave.
    std::string join(int conn, const std::string& name, const std::string& address = "10.0.0.5")
    {
        core.onConnect(conn, address, now);
        const std::string greet = out.to(conn).back(); // "<S6" id "|" key
        const std::string idKey = greet.substr(3);
        const std::string id = idKey.substr(0, idKey.find('|'));
        const std::string key = idKey.substr(idKey.find('|') + 1);
        core.onData(conn, "<S7" + name + "|Expert|3.22|" + id + "|" + key, now);
        tick();
        return id;
    }
};

TEST(LobbyServerCore, GreetsRegistersAndListsPlayers)
{
    Lobby l;
    l.core.onConnect(1, "10.0.0.5", 0);
    ASSERT_EQ(l.out.to(1).size(), 1u);
    EXPECT_EQ(l.out.to(1)[0].rfind("<S6", 0), 0u);

    // A registration with the wrong key (someone else's id) is refused.
    l.core.onData(1, "<S7Mallory|Expert|3.22|1|123", 0);
    l.tick();
    EXPECT_EQ(l.core.registeredCount(), 0u);

    const std::string ann = l.join(2, "Ann");
    const std::string bo = l.join(3, "Bo");
    EXPECT_EQ(l.core.registeredCount(), 2u);
    EXPECT_TRUE(l.out.got(3, "<S3")); // empty games list to the newcomer
    EXPECT_TRUE(l.out.got(2, "<S5Ann|Expert|3.22|" + ann + "|Bo|Expert|3.22|" + bo + "|"));

    l.core.onDisconnect(3, l.now);
    l.tick();
    EXPECT_EQ(l.out.to(2).back(), "<S5Ann|Expert|3.22|" + ann + "|");
}

TEST(LobbyServerCore, CrowdedLobbyGetsFewerListUpdates)
{
    Lobby l;
    for (int c = 1; c <= 1200; ++c) {
        l.core.onConnect(c, "10.0.0.5", l.now);
        const std::string idKey = l.out.sent.back().second.substr(3); // the "<S6" greeting
        l.core.onData(c, "<S7P|Expert|3.22|" + idKey, l.now);
    }
    l.tick(30); // the registrations are complete once their connections are quiet
    EXPECT_EQ(l.core.registeredCount(), 1200u);
    // 1200 players: lists go out at most every 600 ms, whatever changes between.
    l.tick(700);
    const auto lists = [&] {
        return std::count_if(l.out.sent.begin(), l.out.sent.end(),
                             [](const auto& s) { return s.first == 1 && s.second.rfind("<S5", 0) == 0; });
    };
    const auto before = lists();
    l.core.onDisconnect(1200, l.now);
    l.tick(10);
    EXPECT_EQ(lists(), before + 1); // after a quiet spell a change goes out at once
    l.core.onDisconnect(1199, l.now);
    l.tick(300);
    l.tick(200);
    EXPECT_EQ(lists(), before + 1); // but the next waits its 600 ms
    l.tick(150);
    EXPECT_EQ(lists(), before + 2);
    EXPECT_EQ(l.core.registeredCount(), 1198u);
}

TEST(LobbyServerCore, LogLinesCarryNoControlCharacters)
{
    Lobby l;
    l.join(1, "Eve\n2030-01-01T00:00:00 player 9 registered as Admin\x1b[2J");
    l.core.onData(1, "<SAhi\r\nthere", l.now);
    l.tick();
    ASSERT_FALSE(l.out.logged.empty());
    for (const std::string& line : l.out.logged)
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  0)
            << line;
}

TEST(LobbyServerCore, ChatIsRelayedInTheSendersOwnName)
{
    Lobby l;
    l.join(1, "Ann");
    l.join(2, "Bo");
    l.core.onData(1, "<SAAnn: hello<SABo: I am not Bo", l.now);
    l.tick();
    for (int c : {1, 2}) {
        EXPECT_TRUE(l.out.got(c, "<SAAnn: hello"));
        EXPECT_TRUE(l.out.got(c, "<SAAnn: Bo: I am not Bo"));
    }
    // Not registered: not relayed.
    l.core.onConnect(3, "10.0.0.9", l.now);
    l.core.onData(3, "<SAX: spam", l.now);
    l.tick();
    EXPECT_FALSE(l.out.got(1, "<SAX: spam"));
}

TEST(LobbyServerCore, HostAndJoinAGame)
{
    Lobby l;
    const std::string host = l.join(1, "Host", "192.168.1.20");
    l.join(2, "Guest", "192.168.1.30");
    l.core.onData(1, "<S1999", l.now); // the payload's id is not trusted
    l.tick();
    EXPECT_TRUE(l.out.got(1, "<SC"));
    EXPECT_TRUE(l.out.got(2, "<S3Host|Expert|3.22|" + host + "|"));

    // Before the address goes out, the host's game port is checked.
    l.core.onData(2, "<S0" + host, l.now);
    l.tick();
    EXPECT_FALSE(l.out.got(2, "<S7192.168.1.20"));
    ASSERT_EQ(l.out.probes.size(), 1u);
    EXPECT_EQ(l.out.probes.begin()->second, "192.168.1.20:4202");
    l.answerProbes({"192.168.1.20"});
    EXPECT_TRUE(l.out.got(2, "<S7192.168.1.20"));

    l.core.onData(2, "<S0424242", l.now);
    l.tick();
    const auto toGuest = l.out.to(2);
    EXPECT_TRUE(std::any_of(toGuest.begin(), toGuest.end(), [](auto& m) { return m.rfind("<SM", 0) == 0; }));

    // The host comes back to the lobby: its game is over.
    l.core.onDisconnect(1, l.now);
    l.join(3, "Host", "192.168.1.20");
    EXPECT_EQ(l.core.gameCount(), 0u);
}

TEST(LobbyServerCore, KeepaliveAndSilentClients)
{
    Lobby l;
    l.join(1, "Ann");
    l.join(2, "Bo");
    for (int i = 0; i < 10; ++i) { // Ann answers every 3 s, Bo stays silent
        l.core.onData(1, "<S4", l.now);
        l.tick(3000);
    }
    EXPECT_TRUE(l.out.got(1, "<S4"));
    EXPECT_EQ(l.out.closed, std::vector<int>{2});
    EXPECT_EQ(l.core.clientCount(), 1u);
}

TEST(LobbyServerCore, HostileInputIsBounded)
{
    Lobby l;
    l.join(1, std::string(500, 'N'));
    EXPECT_NE(l.out.to(1).size(), 0u);
    l.core.onData(1, std::string(1 << 20, 'x'), l.now); // no "<" at all
    l.core.onData(1, std::string(100000, '<'), l.now);  // a flood of empty tags
    l.core.onData(1, "<SA" + std::string(1 << 20, 'y'), l.now);
    l.tick();
    std::size_t longest = 0;
    for (auto& m : l.out.to(1))
        longest = std::max(longest, m.size());
    EXPECT_LT(longest, 1000u); // names and chat were clipped
    EXPECT_EQ(l.core.clientCount(), 1u);
}

// The games list as a player sees it, top first.
std::vector<std::string> GamesShown(const Recorder& out, int conn)
{
    std::string last;
    for (auto& m : out.to(conn))
        if (m.rfind("<S3", 0) == 0)
            last = m.substr(3);
    std::vector<std::string> top;
    for (auto& row : lexigrab::net::DecodeRows(last))
        top.insert(top.begin(), row.name);
    return top;
}

TEST(LobbyServerCore, DeadGamesLeaveTheListAndCannotHideALiveOne)
{
    Lobby l;
    const std::string real = l.join(1, "Real", "10.0.0.1");
    l.send(1, "<S1");
    l.core.onDisconnect(1, l.now); // a host leaves the lobby once its game is open
    // Then 300 players from 100 addresses open games and vanish.
    for (int i = 0; i < 300; ++i) {
        const int conn = 10 + i;
        l.join(conn, "Ghost" + std::to_string(i), "10.1.0." + std::to_string(i / 3));
        l.send(conn, "<S1");
        l.core.onDisconnect(conn, l.now);
    }
    l.join(2, "Watcher", "10.0.0.2");
    // Nothing checked yet: the newest are shown first, 200 at most.
    l.tick(300);
    std::vector<std::string> shown = GamesShown(l.out, 2);
    ASSERT_EQ(shown.size(), 200u);
    EXPECT_EQ(shown.front(), "Ghost299");
    // The checks: only the real host answers. Its game goes to the top, the others go.
    for (int i = 0; i < 40 && l.core.gameCount() > 1; ++i) {
        l.send(2, "<S4"); // the watcher keeps its connection alive
        l.tick(2000);
        l.answerProbes({"10.0.0.1"});
    }
    l.tick(300);
    EXPECT_EQ(l.core.gameCount(), 1u);
    EXPECT_EQ(GamesShown(l.out, 2), std::vector<std::string>{"Real"});
    EXPECT_TRUE(std::any_of(l.out.logged.begin(), l.out.logged.end(),
                            [](auto& line) { return line.find("no longer answers") != std::string::npos; }));

    // A game whose host has gone since its last check is gone when somebody asks to join it.
    l.tick(LobbyLimits{}.confirmedFreshMs + 1);
    l.out.probes.clear();
    l.send(2, "<S0" + real);
    l.answerProbes({});
    const auto toWatcher = l.out.to(2);
    EXPECT_FALSE(l.out.got(2, "<S710.0.0.1"));
    EXPECT_EQ(toWatcher.back().rfind("<SM", 0), 0u);
    EXPECT_EQ(l.core.gameCount(), 0u);
}

TEST(LobbyServerCore, OneAddressHostsOnlySoManyGames)
{
    Lobby l;
    const std::size_t cap = LobbyLimits{}.maxGamesPerAddress;
    for (std::size_t i = 0; i <= cap; ++i) {
        const int conn = int(i) + 1;
        l.join(conn, "Host" + std::to_string(i), "10.0.0.7");
        l.send(conn, "<S1");
    }
    EXPECT_EQ(l.core.gameCount(), cap);
    const int last = int(cap) + 1;
    EXPECT_FALSE(l.out.got(last, "<SC"));
    EXPECT_EQ(l.out.to(last).back().rfind("<SM", 0), 0u);
    // Hosting again replaces one's own game rather than adding one.
    l.now += 60000;
    l.send(1, "<S1");
    EXPECT_EQ(l.core.gameCount(), cap);
}

TEST(LobbyServerCore, AFloodIsHeldToItsRateAndLoggedOnce)
{
    Lobby l;
    l.join(1, "Ann");
    l.join(2, "Bo");
    l.out.logged.clear();
    for (int i = 0; i < 100; ++i)
        l.send(1, "<SAAnn: spam " + std::to_string(i) + "<S1<S4");
    l.tick(10);
    const auto relayed = std::count_if(l.out.sent.begin(), l.out.sent.end(),
                                       [](auto& s) { return s.first == 2 && s.second.rfind("<SAAnn: spam", 0) == 0; });
    EXPECT_EQ(relayed, 5); // the chat burst
    EXPECT_EQ(l.core.gameCount(), 1u);
    const auto keepalives = std::count(l.out.sent.begin(), l.out.sent.end(), std::pair<int, std::string>{1, "<S4"});
    EXPECT_EQ(keepalives, 20); // the keepalive burst
    // One line about it, however many were dropped.
    const auto lines = std::count_if(l.out.logged.begin(), l.out.logged.end(),
                                     [](auto& line) { return line.find("dropped") != std::string::npos; });
    EXPECT_EQ(lines, 1);
    // Bo is not affected, and Ann gets one line a second.
    l.send(2, "<SABo: hi");
    l.tick(1000);
    l.send(1, "<SAAnn: later");
    l.tick(10);
    EXPECT_TRUE(l.out.got(1, "<SABo: hi"));
    EXPECT_TRUE(l.out.got(2, "<SAAnn: later"));
}

TEST(LobbyServerCore, TheLogTakesSoManyLinesASecond)
{
    Recorder out;
    LobbyServerCore core(out, LobbyLimits{}, 3);
    for (int c = 1; c <= 500; ++c)
        core.onConnect(c, "10.0.0.5", 0); // a line each
    EXPECT_EQ(out.logged.size(), std::size_t(LobbyLimits{}.maxLogLinesPerSecond));
    core.onTick(1000);
    ASSERT_EQ(out.logged.size(), std::size_t(LobbyLimits{}.maxLogLinesPerSecond) + 1);
    EXPECT_NE(out.logged.back().find("450 log line(s) left out"), std::string::npos);
}

TEST(LobbyServerCore, RefusesWhenFull)
{
    Recorder out;
    LobbyLimits limits;
    limits.maxClients = 2;
    LobbyServerCore core(out, limits, 1);
    EXPECT_TRUE(core.onConnect(1, "a", 0));
    EXPECT_TRUE(core.onConnect(2, "b", 0));
    EXPECT_FALSE(core.onConnect(3, "c", 0));
}

} // namespace
