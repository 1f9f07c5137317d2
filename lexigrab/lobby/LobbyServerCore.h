#pragma once
// The lobby server's rules, free of sockets and timers so that they can be driven
// by tests and fuzzers. Depends on the C++ standard library, Protocol.h and the wire
// codec only.
//
// Lobby protocol, as the server speaks it (the grammar and every tag are in
// Protocol.h, namespace protocol::lobby; list rows are "name|skill|version|id" each
// followed by "|"):
//
//   on connect          server -> kGreeting id "|" key   id: this player's number,
//                                                       key: a random value the
//                                                       client echoes
//   kRegister name|skill|version|id|key   registration; accepted only when id and
//                       key are the ones this connection was given. The server then
//                       sends the games list (kGames) to the newcomer and the players
//                       list (kPlayers) to everybody.
//   kKeepalive          keepalive; answered with kKeepalive.
//   kChat text          lobby chat; relayed as kChat text to every registered player,
//                       the sender included. A text that does not begin with the
//                       sender's registered name and ": " gets that prefix, so no one
//                       can speak in another player's name.
//   kHostGame id        host a game: the sender's row becomes a waiting game, the
//                       server answers kHostAccepted and sends kGames to everybody.
//                       The id is always taken from the connection, never from the
//                       payload. An address that already has maxGamesPerAddress games
//                       listed gets kMessage + a notice instead.
//   kJoinGame gameId    join that game: answered kHostAddress + the host's address as
//                       the server saw it, or kMessage + a notice when the game is gone.
//   anything else       ignored.
//
// Lists are sent at most every listIntervalMs, and at most every listMsPerClient per
// registered player when that is longer (changes are coalesced; every list goes to
// every player, so a crowded lobby gets fewer, not bigger, updates). They carry at
// most maxRowsSent rows, the first shown first (clients insert rows at the top, so
// the server sends them last first).
//
// Games. A host built to the protocol closes its lobby connection as soon as it has
// kHostAccepted and then listens on the game port, so the connection says nothing about
// whether the game is alive; the game port does. The server checks it (a TCP
// connect from here to the host's address, closed at once): probeGraceMs after the
// game opened, every recheckMs after that, and before it hands out the address of
// a game that was not seen alive in the last confirmedFreshMs. A host that refuses
// the connection is gone and its game leaves the list at once; a check that gets no
// answer leaves the game listed (a joiner gets the address anyway). The games list
// shows the games seen alive first, newest first, then the others, newest first,
// so a flood of dead games cannot push a live one off the list. A game never seen
// alive goes after gameLifetimeMs; one that answers stays. A host that registers
// again from the same address under the same name has left its game.
//
// Fairness. Every client has token buckets: for all its messages, chat, hosting,
// joining, registering and keepalives; what goes beyond them is dropped, and the
// drops of one client are logged at most once per dropLogIntervalMs. A client
// beyond its rate for all messages is not read for floodPauseMs, so a flood costs
// the server next to nothing and slows down the flooder alone. Chat relayed to
// everybody also has a budget for the whole lobby that shrinks as the lobby grows
// (chatDeliveriesPerSecond line deliveries a second), so a thousand chatters cannot
// flood everybody. A client that sends nothing for idleTimeoutMs (longer than the
// clients' 21-second keepalive cycle) is dropped. Every client's input is bounded:
// a message is cut at maxMessageBytes, names at maxNameLength and chat at
// maxChatLength. The log takes at most maxLogLinesPerSecond lines a second and says
// how many it left out.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "MessageFramer.h"
#include "Protocol.h"
#include "RateLimit.h"

namespace lexigrab::lobby {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// What a check of a host's game port found.
enum class ProbeResult {
    Accepted, // something listens: the game is alive
    Refused,  // refused, or no route to the host: the game is gone
    Unknown,  // no answer in time, or the check could not be made
};

// What the server core needs from its transport.
class LobbyOutlet {
public:
    virtual ~LobbyOutlet() = default;
    // Queue bytes for one connection.
    virtual void send(int connection, std::string_view bytes) = 0;
    // Close a connection; the transport reports onDisconnect for it (at once or
    // later), and the core may call onDisconnect itself.
    virtual void close(int connection) = 0;
    // One line of the console log.
    virtual void log(LogLevel level, std::string_view line) = 0;
    // Read nothing more from this connection for ms milliseconds (it sends faster
    // than it may: what it sends meanwhile waits in the system, not here).
    virtual void pauseReading(int connection, int64_t ms) { (void)connection, (void)ms; }
    // Try a TCP connection to address:port and report it with onProbeResult(token),
    // later (never from inside probe()). Without a transport that can, games are
    // never seen alive nor gone.
    virtual void probe(int token, const std::string& address, int port) { (void)token, (void)address, (void)port; }
};

struct LobbyLimits {
    std::size_t maxClients = 20000;
    std::size_t maxMessageBytes = 2048;
    std::size_t maxNameLength = 32;
    std::size_t maxChatLength = 400;
    std::size_t maxRowsSent = 200;
    std::size_t maxGamesPerAddress = 4;
    int64_t idleTimeoutMs = 24000;
    int64_t listIntervalMs = 250;
    double listMsPerClient = 0.5;
    int64_t gameLifetimeMs = 30 * 60 * 1000;
    // Checks of the hosts' game ports (0: never check).
    int gamePort = protocol::game::kPort;
    int64_t probeGraceMs = 2000;
    int64_t recheckMs = 30000;
    int64_t confirmedFreshMs = 10000;
    std::size_t maxProbes = 16;
    // Per client: a burst, then so many a second.
    net::RateRule messageRate{100.0, 200.0};
    int64_t floodPauseMs = 250; // reading stops this long when messageRate is used up
    net::RateRule chatRate{1.0, 5.0};
    net::RateRule hostRate{0.1, 2.0};
    net::RateRule joinRate{0.5, 5.0};
    net::RateRule registerRate{0.1, 3.0};
    net::RateRule keepaliveRate{5.0, 20.0};
    // For the whole lobby: chat lines times their recipients, a second.
    double chatDeliveriesPerSecond = 200000;
    double minChatLinesPerSecond = 20;
    int64_t dropLogIntervalMs = 10000;
    LogLevel logLevel = LogLevel::Info;
    int maxLogLinesPerSecond = 50;
};

class LobbyServerCore {
public:
    LobbyServerCore(LobbyOutlet& outlet, LobbyLimits limits, uint64_t seed);

    // A connection was accepted from address (text form). Returns false when the
    // server is full; the caller then closes the connection.
    bool onConnect(int connection, const std::string& address, int64_t nowMs);
    void onData(int connection, std::string_view bytes, int64_t nowMs);
    // Everything the connection sent so far has been read (its receive queue is
    // empty): a last message that is evidently whole is handled now.
    void onReadEnd(int connection, int64_t nowMs);
    void onDisconnect(int connection, int64_t nowMs);
    void onProbeResult(int token, ProbeResult result, int64_t nowMs);
    // Called often (every few milliseconds): releases quiet messages, drops silent
    // clients, checks and expires games and sends changed lists.
    void onTick(int64_t nowMs);
    // A line for the log, through the level and the lines-per-second budget.
    void log(LogLevel level, const std::string& line, int64_t nowMs);

    std::size_t clientCount() const { return clients_.size(); }
    std::size_t registeredCount() const { return registered_; }
    std::size_t gameCount() const { return games_.size(); }
    const LobbyLimits& limits() const { return limits_; }

private:
    struct Client {
        int32_t id = 0;
        uint32_t key = 0;
        std::string address;
        bool registered = false;
        std::string name, skill, version;
        int64_t lastHeardMs = 0;
        net::MessageFramer framer;
        net::TokenBucket messages, chat, host, join, registration, keepalive;
        net::DropCounter dropped;
        explicit Client(std::size_t maxMessage) : framer(maxMessage) {}
    };
    struct Game {
        int32_t id = 0; // its host's player id
        std::string name, skill, version, address;
        uint64_t order = 0; // larger: opened later
        int64_t openedMs = 0;
        bool alive = false; // seen alive by a check
        int64_t aliveMs = 0;
        int64_t checkDueMs = 0;
        int probe = 0;            // token of the check under way, 0 for none
        std::vector<int> joiners; // connections waiting for the check to answer
    };

    void feed(int connection, std::vector<std::string> messages, int64_t nowMs);
    void dispatch(int connection, Client& c, const std::string& message, int64_t nowMs);
    bool allow(Client& c, net::TokenBucket& bucket, int64_t nowMs);
    void registerClient(int connection, Client& c, std::string_view payload, int64_t nowMs);
    void relayChat(Client& c, std::string_view payload, int64_t nowMs);
    void hostGame(int connection, Client& c, int64_t nowMs);
    void joinGame(int connection, Client& c, std::string_view payload, int64_t nowMs);
    void answerJoin(int connection, const Game& g, int64_t nowMs);
    void removeGame(std::map<int32_t, Game>::iterator it, const std::string& why, int64_t nowMs);
    void checkGames(int64_t nowMs);
    void sendToRegistered(const std::string& message);
    std::string playersMessage() const;
    std::string gamesMessage() const;
    void logClient(LogLevel level, const Client& c, const std::string& what, int64_t nowMs);
    void rollLog(int64_t nowMs);

    LobbyOutlet& outlet_;
    LobbyLimits limits_;
    std::mt19937 rng_;
    std::map<int, std::unique_ptr<Client>> clients_;
    std::set<int> unsettled_;       // connections holding a message that may go on
    std::map<int32_t, Game> games_; // by game id (its host's player id)
    std::map<int, int32_t> probes_; // check token -> game id
    int nextProbe_ = 1;
    uint64_t nextGameOrder_ = 1;
    int32_t nextId_ = 1;
    bool playersDirty_ = false;
    bool gamesDirty_ = false;
    int64_t lastListMs_ = -1000000;
    int64_t lastSweepMs_ = -1000000;
    int64_t lastGamesMs_ = -1000000;
    std::size_t registered_ = 0; // how many clients are registered
    net::TokenBucket chatBudget_;
    // The log's budget for the current second.
    int64_t logSecond_ = -1;
    int logLines_ = 0;
    uint64_t logSuppressed_ = 0;
    net::DropCounter refused_;
};

} // namespace lexigrab::lobby
