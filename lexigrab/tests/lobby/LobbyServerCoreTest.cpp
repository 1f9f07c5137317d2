#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyServerCore.h"

using namespace lexigrab::lobby;

namespace {

struct Recorder : LobbyOutlet {
    std::vector<std::pair<int, std::string>> sent;
    std::vector<int> closed;
    void send(int c, std::string_view b) override { sent.emplace_back(c, std::string(b)); }
    void close(int c) override { closed.push_back(c); }
    std::vector<std::string> logged;
    void log(std::string_view line) override { logged.emplace_back(line); }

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

    void tick(int64_t ms = 300) { now += ms; core.onTick(now); }
    // Connects and registers; returns the id the server gave.
    std::string join(int conn, const std::string& name, const std::string& address = "10.0.0.5")
    {
        core.onConnect(conn, address, now);
        const std::string greet = out.to(conn).back();  // "<S6" id "|" key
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
    EXPECT_TRUE(l.out.got(3, "<S3"));  // empty games list to the newcomer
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
        const std::string idKey = l.out.sent.back().second.substr(3);  // the "<S6" greeting
        l.core.onData(c, "<S7P|Expert|3.22|" + idKey, l.now);
    }
    l.tick(30);  // the registrations are complete once their connections are quiet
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
    EXPECT_EQ(lists(), before + 1);  // after a quiet spell a change goes out at once
    l.core.onDisconnect(1199, l.now);
    l.tick(300);
    l.tick(200);
    EXPECT_EQ(lists(), before + 1);  // but the next waits its 600 ms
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
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }), 0)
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
    l.core.onData(1, "<S1999", l.now);  // the payload's id is not trusted
    l.tick();
    EXPECT_TRUE(l.out.got(1, "<SC"));
    EXPECT_TRUE(l.out.got(2, "<S3Host|Expert|3.22|" + host + "|"));

    l.core.onData(2, "<S0" + host, l.now);
    l.tick();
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
    for (int i = 0; i < 10; ++i) {  // Ann answers every 3 s, Bo stays silent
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
    l.core.onData(1, std::string(1 << 20, 'x'), l.now);    // no "<" at all
    l.core.onData(1, std::string(100000, '<'), l.now);     // a flood of empty tags
    l.core.onData(1, "<SA" + std::string(1 << 20, 'y'), l.now);
    l.tick();
    std::size_t longest = 0;
    for (auto& m : l.out.to(1))
        longest = std::max(longest, m.size());
    EXPECT_LT(longest, 1000u);  // names and chat were clipped
    EXPECT_EQ(l.core.clientCount(), 1u);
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
