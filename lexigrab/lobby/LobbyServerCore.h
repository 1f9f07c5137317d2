#pragma once
// The lobby server's rules, free of sockets and timers so that they can be driven
// by tests and fuzzers. Depends on the C++ standard library and the wire codec only.
//
// Lobby protocol, as the server speaks it (framing: see MessageFramer.h; fields are
// separated by "|", list rows are "name|skill|version|id" each followed by "|"):
//
//   on connect          server -> "<S6" id "|" key      id: this player's number, key: a
//                                                       random value the client echoes
//   "<S7" name|skill|version|id|key   registration; accepted only when id and key are
//                       the ones this connection was given. The server then sends the
//                       games list ("<S3") to the newcomer and the players list ("<S5")
//                       to everybody.
//   "<S4"               keepalive; answered with "<S4".
//   "<SA" text          lobby chat; relayed as "<SA" text to every registered player,
//                       the sender included. A text that does not begin with the
//                       sender's registered name and ": " gets that prefix, so no one
//                       can speak in another player's name.
//   "<S1" id            host a game: the sender's row becomes a waiting game, the
//                       server answers "<SC" and sends "<S3" to everybody. The id is
//                       always taken from the connection, never from the payload.
//   "<S0" gameId        join that game: answered "<S7" + the host's address as the
//                       server saw it, or "<SM" + a notice when the game is gone.
//   anything else       ignored.
//
// Lists are sent at most every listIntervalMs, and at most every listMsPerClient per
// registered player when that is longer (changes are coalesced; every list goes to
// every player, so a crowded lobby gets fewer, not bigger, updates). They carry at
// most maxRowsSent rows, the newest last (clients insert rows at the top, so the
// newest ends up first). A waiting game stays listed for gameLifetimeMs after it was
// opened, or until its host's name registers again from the same address (the host
// came back to the lobby, so its game is over).
//
// A client that sends nothing for idleTimeoutMs (longer than the clients' 21-second
// keepalive cycle) is dropped. Every client's input is bounded: a message is cut at
// maxMessageBytes, names at maxNameLength and chat at maxChatLength.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "MessageFramer.h"

namespace lexigrab::lobby {

// What the server core needs from its transport.
class LobbyOutlet {
public:
    virtual ~LobbyOutlet() = default;
    // Queue bytes for one connection.
    virtual void send(int connection, std::string_view bytes) = 0;
    // Close a connection; the transport then reports onDisconnect.
    virtual void close(int connection) = 0;
    // One line of the console log.
    virtual void log(std::string_view line) = 0;
};

struct LobbyLimits {
    std::size_t maxClients = 20000;
    std::size_t maxMessageBytes = 2048;
    std::size_t maxNameLength = 32;
    std::size_t maxChatLength = 400;
    std::size_t maxRowsSent = 200;
    int64_t idleTimeoutMs = 24000;
    int64_t listIntervalMs = 250;
    double listMsPerClient = 0.5;
    int64_t gameLifetimeMs = 30 * 60 * 1000;
};

class LobbyServerCore {
public:
    LobbyServerCore(LobbyOutlet& outlet, LobbyLimits limits, uint64_t seed);

    // A connection was accepted from address (text form). Returns false when the
    // server is full; the caller then closes the connection.
    bool onConnect(int connection, const std::string& address, int64_t nowMs);
    void onData(int connection, std::string_view bytes, int64_t nowMs);
    void onDisconnect(int connection, int64_t nowMs);
    // Called often (every few milliseconds): releases quiet messages, drops silent
    // clients, expires games and sends changed lists.
    void onTick(int64_t nowMs);

    std::size_t clientCount() const { return clients_.size(); }
    std::size_t registeredCount() const { return registered_; }
    std::size_t gameCount() const { return games_.size(); }

private:
    struct Client {
        int32_t id = 0;
        uint32_t key = 0;
        std::string address;
        bool registered = false;
        std::string name, skill, version;
        int64_t lastHeardMs = 0;
        net::MessageFramer framer;
        explicit Client(std::size_t maxMessage) : framer(maxMessage) {}
    };
    struct Game {
        int32_t id = 0;
        std::string name, skill, version, address;
        int64_t openedMs = 0;
    };

    void dispatch(int connection, Client& c, const std::string& message, int64_t nowMs);
    void registerClient(int connection, Client& c, std::string_view payload);
    void relayChat(Client& c, std::string_view payload);
    void hostGame(int connection, Client& c, int64_t nowMs);
    void joinGame(int connection, Client& c, std::string_view payload);
    void sendToRegistered(const std::string& message);
    std::string playersMessage() const;
    std::string gamesMessage() const;
    void logLine(const std::string& line);

    LobbyOutlet& outlet_;
    LobbyLimits limits_;
    std::mt19937 rng_;
    std::map<int, std::unique_ptr<Client>> clients_;
    std::map<int32_t, Game> games_;  // by game id (its host's player id)
    int32_t nextId_ = 1;
    bool playersDirty_ = false;
    bool gamesDirty_ = false;
    int64_t lastListMs_ = -1000000;
    std::size_t registered_ = 0;  // how many clients are registered
};

} // namespace lexigrab::lobby
