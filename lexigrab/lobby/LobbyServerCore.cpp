/*
 * Holds the lobby's rules without sockets or a clock of its own: the caller reports connections,
 * bytes, probe results and ticks, each with the time in milliseconds, and replies leave through
 * outlet_. Received bytes pass from onData through the client's framer to feed, then dispatch,
 * then one handler. Changes to players or games mostly just set a dirty flag, and onTick turns the
 * flags into list broadcasts at a limited rate. Games are stored apart from clients, under the
 * host's client id, and a running probe is tied to its game by a token.
 */
#include "LobbyServerCore.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "WireFormat.h"

namespace lexigrab::lobby {

namespace wire = protocol::lobby;

namespace {

const char* const kGameGone = "That game is no longer available.  Please choose another one.";
const char* const kTooManyGames = "Too many games are waiting from your address.  Please try again later.";
// As a check time this is never reached, so a game that carries it is not probed by checkGames.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
constexpr int64_t kSweepMs = 1000; // silent clients
constexpr int64_t kGamesMs = 100;  // game checks and expiry
// Joiners beyond this many waiting on one game get the address at once, unchecked, so the waiting
// list stays bounded.
constexpr std::size_t kMaxJoiners = 256;

// Names and chat come from clients: no control character may start a fake log
// line or move the operator's terminal about.
std::string Printable(std::string line)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
    // control characters, which would spoil UTF-8 names.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return line;
}

} // namespace

// The chat budget's rule given here is only a start; relayChat sets one that fits the number of
// players before each take.
LobbyServerCore::LobbyServerCore(LobbyOutlet& outlet, LobbyLimits limits, uint64_t seed)
    : outlet_(outlet), limits_(limits), rng_(static_cast<std::mt19937::result_type>(seed)),
      chatBudget_({limits.chatDeliveriesPerSecond, limits.chatDeliveriesPerSecond}, 0)
{}

// Starts a new count when the whole second changes: 12999 ms falls in second 12, 13000 ms in
// second 13. onTick calls it too, so the summary of left-out lines appears even when nothing more
// is logged.
void LobbyServerCore::rollLog(int64_t nowMs)
{
    const int64_t second = nowMs / 1000;
    if (second == logSecond_)
        return;
    // Goes straight to outlet_: log() would call rollLog again before logSecond_ has moved on, and
    // the two would recurse without end.
    if (logSuppressed_ > 0)
        outlet_.log(LogLevel::Warning, std::to_string(logSuppressed_) + " log line(s) left out (too many a second)");
    logSecond_ = second;
    logLines_ = 0;
    logSuppressed_ = 0;
}

void LobbyServerCore::log(LogLevel level, const std::string& line, int64_t nowMs)
{
    // Higher level values are the more detailed ones. Lines filtered here do not count as
    // suppressed.
    if (int(level) > int(limits_.logLevel))
        return;
    rollLog(nowMs);
    if (logLines_ >= limits_.maxLogLinesPerSecond) {
        ++logSuppressed_;
        return;
    }
    ++logLines_;
    outlet_.log(level, Printable(line));
}

// The name is added only after registration, since before that the client has none.
void LobbyServerCore::logClient(LogLevel level, const Client& c, const std::string& what, int64_t nowMs)
{
    log(level, "player " + std::to_string(c.id) + (c.registered ? " (" + c.name + ")" : std::string()) + " " + what,
        nowMs);
}

bool LobbyServerCore::onConnect(int connection, const std::string& address, int64_t nowMs)
{
    // A connection number already in use is refused as well, so an existing client is never
    // overwritten. False means that nothing was stored for the connection.
    if (clients_.size() >= limits_.maxClients || clients_.count(connection)) {
        if (refused_.drop(nowMs, limits_.dropLogIntervalMs))
            log(LogLevel::Warning,
                "refused " + std::to_string(refused_.take()) + " connection(s): server full (last from " + address +
                    ")",
                nowMs);
        return false;
    }
    auto c = std::make_unique<Client>(limits_.maxMessageBytes);
    c->id = nextId_++;
    if (nextId_ <= 0)
        nextId_ = 1;
    // The mask keeps 31 bits, so the key is between 0 and 2147483647. The client must send it back
    // with its id to register.
    c->key = rng_() & 0x7fffffffu;
    c->address = address;
    c->lastHeardMs = nowMs;
    c->messages = net::TokenBucket(limits_.messageRate, nowMs);
    c->chat = net::TokenBucket(limits_.chatRate, nowMs);
    c->host = net::TokenBucket(limits_.hostRate, nowMs);
    c->join = net::TokenBucket(limits_.joinRate, nowMs);
    c->registration = net::TokenBucket(limits_.registerRate, nowMs);
    c->keepalive = net::TokenBucket(limits_.keepaliveRate, nowMs);
    // Built before the client is moved into the map, because c is empty after that.
    const std::string greeting = wire::kGreeting + std::to_string(c->id) + "|" + std::to_string(c->key);
    log(LogLevel::Info, "player " + std::to_string(c->id) + " connected from " + address, nowMs);
    clients_.emplace(connection, std::move(c));
    outlet_.send(connection, greeting);
    return true;
}

void LobbyServerCore::onData(int connection, std::string_view bytes, int64_t nowMs)
{
    auto it = clients_.find(connection);
    if (it == clients_.end())
        return;
    Client& c = *it->second;
    // Any bytes count as a sign of life, even those dropped below for coming too fast.
    c.lastHeardMs = nowMs;
    // A flooder's bytes beyond what it may send are not even framed.
    std::size_t unread = 0;
    // The framer may cut out only as many messages as the bucket has left now; unread returns how
    // many bytes at the end of the input it did not look at.
    auto messages = c.framer.feed(bytes, std::size_t(c.messages.available(nowMs)), unread);
    feed(connection, std::move(messages), nowMs);
    // feed may have led to the client's removal, so c may be used only while the connection is
    // still in the map.
    if (unread > 0 && clients_.count(connection)) {
        const std::string_view rest = bytes.substr(bytes.size() - unread);
        if (c.dropped.drop(nowMs, limits_.dropLogIntervalMs,
                           uint64_t(std::count(rest.begin(), rest.end(), protocol::kMessageStart))))
            logClient(LogLevel::Warning, c,
                      "sent too fast: " + std::to_string(c.dropped.take()) + " message(s) dropped", nowMs);
        outlet_.pauseReading(connection, limits_.floodPauseMs);
    }
    // A message whose end is not yet certain stays in the framer. Listing the connection lets
    // onReadEnd or a later tick finish it.
    auto again = clients_.find(connection);
    if (again != clients_.end() && again->second->framer.hasPending())
        unsettled_.insert(connection);
}

// Hands on what the framer releases once the input is at rest. If something is still held back,
// the connection stays in unsettled_ and onTick flushes it after a quiet spell.
void LobbyServerCore::onReadEnd(int connection, int64_t nowMs)
{
    auto it = clients_.find(connection);
    if (it == clients_.end())
        return;
    feed(connection, it->second->framer.atRest(), nowMs);
    auto again = clients_.find(connection);
    if (again == clients_.end() || !again->second->framer.hasPending())
        unsettled_.erase(connection);
}

void LobbyServerCore::feed(int connection, std::vector<std::string> messages, int64_t nowMs)
{
    for (std::size_t i = 0; i < messages.size(); ++i) {
        // A handler may have closed and removed this client.
        auto it = clients_.find(connection);
        if (it == clients_.end())
            return;
        Client& c = *it->second;
        // Every message costs one token here, whatever its kind; the handlers' own buckets are
        // charged on top in dispatch.
        if (!c.messages.take(nowMs)) {
            // A flood: the rest goes, and so does what follows for a moment.
            if (c.dropped.drop(nowMs, limits_.dropLogIntervalMs, messages.size() - i))
                logClient(LogLevel::Warning, c,
                          "sent too fast: " + std::to_string(c.dropped.take()) + " message(s) dropped", nowMs);
            // Also throws away a half-received message, so nothing from before the pause is joined
            // to what comes after it.
            c.framer.clear();
            outlet_.pauseReading(connection, limits_.floodPauseMs);
            return;
        }
        dispatch(connection, c, messages[i], nowMs);
    }
}

// The client's game is left in games_: a host may leave the lobby to play, and its game then goes
// by a refused probe, by expiry or when the host registers again.
void LobbyServerCore::onDisconnect(int connection, int64_t nowMs)
{
    auto it = clients_.find(connection);
    if (it == clients_.end())
        return;
    log(LogLevel::Info, "player " + std::to_string(it->second->id) + " disconnected", nowMs);
    // registered_ must match the number of registered clients, as it sets the chat rate and the
    // list interval.
    if (it->second->registered) {
        playersDirty_ = true;
        --registered_;
    }
    clients_.erase(it);
    unsettled_.erase(connection);
}

void LobbyServerCore::onTick(int64_t nowMs)
{
    rollLog(nowMs);
    for (auto it = unsettled_.begin(); it != unsettled_.end();) {
        const int conn = *it;
        auto c = clients_.find(conn);
        if (c == clients_.end()) {
            it = unsettled_.erase(it);
            continue;
        }
        if (nowMs - c->second->lastHeardMs < net::MessageFramer::kQuietFlushMs) {
            ++it;
            continue;
        }
        // Taken out before feeding, so the iterator has already moved on when the handlers run.
        it = unsettled_.erase(it);
        feed(conn, c->second->framer.flush(), nowMs);
    }

    if (nowMs - lastSweepMs_ >= kSweepMs) {
        lastSweepMs_ = nowMs;
        // Collected first because onDisconnect erases from clients_, which would break a loop over
        // that map.
        std::vector<int> silent;
        for (auto& [conn, c] : clients_)
            if (nowMs - c->lastHeardMs > limits_.idleTimeoutMs)
                silent.push_back(conn);
        for (int conn : silent) {
            auto it = clients_.find(conn);
            if (it == clients_.end())
                continue;
            log(LogLevel::Info,
                "player " + std::to_string(it->second->id) + " dropped: silent for " +
                    std::to_string(limits_.idleTimeoutMs / 1000) + " seconds",
                nowMs);
            outlet_.close(conn);
            onDisconnect(conn, nowMs);
        }
    }

    if (nowMs - lastGamesMs_ >= kGamesMs) {
        lastGamesMs_ = nowMs;
        checkGames(nowMs);
    }

    // A list of N rows to N players grows with the square of N, so the interval stretches with the
    // crowd: at 2 ms per client, 3000 players would wait at least 6000 ms between lists.
    const int64_t listInterval =
        std::max(limits_.listIntervalMs, int64_t(limits_.listMsPerClient * double(registered_)));
    // Until the interval is over the flags stay set, so many changes merge into one broadcast.
    if ((playersDirty_ || gamesDirty_) && nowMs - lastListMs_ >= listInterval) {
        lastListMs_ = nowMs;
        if (playersDirty_)
            sendToRegistered(playersMessage());
        if (gamesDirty_)
            sendToRegistered(gamesMessage());
        playersDirty_ = gamesDirty_ = false;
    }
}

// Charges the bucket for one kind of message. A refusal drops just this message and, unlike in
// feed, does not pause reading.
bool LobbyServerCore::allow(Client& c, net::TokenBucket& bucket, int64_t nowMs)
{
    if (bucket.take(nowMs))
        return true;
    if (c.dropped.drop(nowMs, limits_.dropLogIntervalMs))
        logClient(LogLevel::Warning, c, "sent too fast: " + std::to_string(c.dropped.take()) + " message(s) dropped",
                  nowMs);
    return false;
}

void LobbyServerCore::dispatch(int connection, Client& c, const std::string& message, int64_t nowMs)
{
    // message[0] is kMessageStart.
    const auto [tag, payload] = protocol::SplitTag(message);
    if (tag == wire::kRegister) {
        if (allow(c, c.registration, nowMs))
            registerClient(connection, c, payload, nowMs);
        return;
    }
    // The answer is only an echo. The idle timer was already reset in onData, so a keepalive over
    // its rate still keeps the client connected.
    if (tag == wire::kKeepalive) {
        if (allow(c, c.keepalive, nowMs))
            outlet_.send(connection, wire::kKeepalive);
        return;
    }
    // Before registration only the two kinds above have an effect; all else is ignored silently.
    if (!c.registered)
        return;
    if (tag == wire::kChat) {
        if (allow(c, c.chat, nowMs))
            relayChat(c, payload, nowMs);
    } else if (tag == wire::kHostGame) {
        if (allow(c, c.host, nowMs))
            hostGame(connection, c, nowMs);
    } else if (tag == wire::kJoinGame) {
        if (allow(c, c.join, nowMs))
            joinGame(connection, c, payload, nowMs);
    }
    // kIdAnswer, kPresence and anything unknown need nothing.
}

void LobbyServerCore::registerClient(int connection, Client& c, std::string_view payload, int64_t nowMs)
{
    // The fields are name, skill, version, id and key. Id and key must equal those in the
    // greeting, which ties the registration to this connection.
    auto f = net::SplitFields(payload, 5);
    if (f.size() < 5 || net::ParseNumber(f[3]) != c.id || f[4] != std::to_string(c.key)) {
        log(LogLevel::Warning,
            "player " + std::to_string(c.id) + " sent a registration that does not match its connection", nowMs);
        return;
    }
    c.name = net::CleanName(f[0], limits_.maxNameLength);
    c.skill = net::CleanName(f[1], limits_.maxNameLength);
    c.version = net::CleanName(f[2], limits_.maxNameLength);
    if (c.name.empty())
        c.name = "Player " + std::to_string(c.id);
    // A client may register again to change its details; it is then not counted twice and its
    // games stay.
    const bool first = !c.registered;
    c.registered = true;
    registered_ += first ? 1 : 0;
    if (first) {
        // A host that comes back to the lobby has left its game.
        for (auto it = games_.begin(); it != games_.end();) {
            auto next = std::next(it);
            // The id cannot be compared, since a host that reconnects gets a new one. Name and
            // address must both match, so a player with another name behind the same address keeps
            // its game.
            if (it->second.name == c.name && it->second.address == c.address)
                removeGame(it, "its host is back in the lobby", nowMs);
            it = next;
        }
        log(LogLevel::Info,
            "player " + std::to_string(c.id) + " registered as " + c.name + " (" + c.skill + ", version " + c.version +
                ")",
            nowMs);
    }
    playersDirty_ = true;
    // The newcomer gets the games at once, while the player list reaches it with the next
    // broadcast.
    outlet_.send(connection, gamesMessage());
}

void LobbyServerCore::relayChat(Client& c, std::string_view payload, int64_t nowMs)
{
    std::string text(payload);
    const std::string prefix = c.name + ": ";
    // Nobody can speak under another name: from Ann, "hi" becomes "Ann: hi", "Ann: hi" stays as it
    // is, and "Bob: hi" becomes "Ann: Bob: hi".
    if (text.compare(0, prefix.size(), prefix) != 0)
        text = prefix + text;
    // Cut after the prefix is added, so the limit covers the name too.
    text = text.substr(0, limits_.maxChatLength);
    // The whole lobby's chat budget: a line to N players costs N deliveries.
    const double perSecond = std::max(limits_.minChatLinesPerSecond,
                                      limits_.chatDeliveriesPerSecond / double(std::max<std::size_t>(1, registered_)));
    // With 10000 deliveries a second and 500 players this allows 20 lines a second, for all
    // speakers together. The configured minimum keeps a very full lobby from falling silent.
    chatBudget_.setRule({perSecond, perSecond});
    if (!chatBudget_.take(nowMs)) {
        if (c.dropped.drop(nowMs, limits_.dropLogIntervalMs))
            logClient(LogLevel::Warning, c,
                      "chat over the lobby's budget: " + std::to_string(c.dropped.take()) + " message(s) dropped",
                      nowMs);
        return;
    }
    log(LogLevel::Info, "chat " + text, nowMs);
    sendToRegistered(wire::kChat + text);
}

void LobbyServerCore::hostGame(int connection, Client& c, int64_t nowMs)
{
    // Hosting again replaces the host's own earlier game.
    if (auto own = games_.find(c.id); own != games_.end())
        removeGame(own, "replaced by a new one", nowMs);
    // Counted after the host's own game is gone, so replacing a game does not use up another
    // place.
    const auto fromAddress =
        std::count_if(games_.begin(), games_.end(), [&](const auto& g) { return g.second.address == c.address; });
    if (std::size_t(fromAddress) >= limits_.maxGamesPerAddress) {
        logClient(LogLevel::Info, c, "may not host another game from " + c.address, nowMs);
        outlet_.send(connection, std::string(wire::kMessage) + kTooManyGames);
        return;
    }
    Game g;
    // Using the client's id as the key is what limits a client to one game.
    g.id = c.id;
    g.name = c.name;
    g.skill = c.skill;
    g.version = c.version;
    g.address = c.address;
    g.order = nextGameOrder_++;
    g.openedMs = nowMs;
    // The grace period gives the host time to open its port before the first check. Without a game
    // port there is nothing to probe.
    g.checkDueMs = limits_.gamePort > 0 ? nowMs + limits_.probeGraceMs : kNever;
    games_[g.id] = g;
    gamesDirty_ = true;
    log(LogLevel::Info, "player " + std::to_string(c.id) + " (" + c.name + ") hosts a game at " + c.address, nowMs);
    outlet_.send(connection, wire::kHostAccepted);
}

void LobbyServerCore::joinGame(int connection, Client& c, std::string_view payload, int64_t nowMs)
{
    const int32_t gameId = net::ParseNumber(payload);
    auto it = games_.find(gameId);
    if (it == games_.end()) {
        outlet_.send(connection, std::string(wire::kMessage) + kGameGone);
        // The player chose from an outdated list, so a new one is made due.
        gamesDirty_ = true;
        return;
    }
    Game& g = it->second;
    const bool fresh = g.alive && nowMs - g.aliveMs <= limits_.confirmedFreshMs;
    log(LogLevel::Info, "player " + std::to_string(c.id) + " (" + c.name + ") joins the game of " + g.name, nowMs);
    // Answers at once when no check is possible, none is needed or the waiting list is full.
    // Otherwise the reply comes from onProbeResult or removeGame.
    if (limits_.gamePort <= 0 || fresh || g.joiners.size() >= kMaxJoiners) {
        answerJoin(connection, g, nowMs);
        return;
    }
    // Not seen alive lately: look before handing out the address.
    g.joiners.push_back(connection);
    // Makes the check due now, so checkGames starts it on a later pass if all probe slots are
    // taken. If a probe is already running, this joiner shares its result.
    g.checkDueMs = std::min(g.checkDueMs, nowMs);
    if (g.probe == 0 && probes_.size() < limits_.maxProbes) {
        g.probe = nextProbe_++;
        probes_[g.probe] = g.id;
        outlet_.probe(g.probe, g.address, limits_.gamePort);
    }
}

void LobbyServerCore::answerJoin(int connection, const Game& g, int64_t)
{
    // The joiner may have left while the probe ran.
    if (clients_.count(connection))
        outlet_.send(connection, wire::kHostAddress + g.address);
}

// Tells waiting joiners that the game is gone and forgets its probe, so a late result is ignored.
// The iterator is invalid afterwards, and the log line must come before the erase because g refers
// into the map.
void LobbyServerCore::removeGame(std::map<int32_t, Game>::iterator it, const std::string& why, int64_t nowMs)
{
    const Game& g = it->second;
    for (int joiner : g.joiners)
        if (clients_.count(joiner))
            outlet_.send(joiner, std::string(wire::kMessage) + kGameGone);
    if (g.probe != 0)
        probes_.erase(g.probe);
    log(LogLevel::Info, "game " + std::to_string(g.id) + " of " + g.name + " removed: " + why, nowMs);
    games_.erase(it);
    gamesDirty_ = true;
}

void LobbyServerCore::onProbeResult(int token, ProbeResult result, int64_t nowMs)
{
    auto p = probes_.find(token);
    if (p == probes_.end())
        return;
    auto it = games_.find(p->second);
    probes_.erase(p);
    // A replacement game has the same id as the old one, so the token decides whether the result
    // belongs to it.
    if (it == games_.end() || it->second.probe != token)
        return;
    Game& g = it->second;
    g.probe = 0;
    // Only a refusal removes the game; any other result but an acceptance leaves alive and aliveMs
    // as they were.
    if (result == ProbeResult::Refused) {
        removeGame(it, "its host no longer answers", nowMs);
        return;
    }
    if (result == ProbeResult::Accepted) {
        if (!g.alive)
            gamesDirty_ = true; // it moves up the list
        g.alive = true;
        g.aliveMs = nowMs;
    }
    g.checkDueMs = nowMs + limits_.recheckMs;
    // Alive, or no answer: the joiners try for themselves.
    const std::vector<int> joiners = std::exchange(g.joiners, {});
    // The list was emptied first, so each joiner is answered once and the next probe starts with
    // none waiting.
    for (int joiner : joiners)
        answerJoin(joiner, g, nowMs);
}

void LobbyServerCore::checkGames(int64_t nowMs)
{
    for (auto it = games_.begin(); it != games_.end();) {
        // Fetched before removeGame can erase the current entry; erasing from a std::map leaves
        // other iterators valid.
        auto next = std::next(it);
        Game& g = it->second;
        // Age ends only games that were never seen alive. A confirmed game may run longer and is
        // rechecked by probes instead.
        if (!g.alive && nowMs - g.openedMs > limits_.gameLifetimeMs) {
            removeGame(it, "expired", nowMs);
        } else if (g.probe == 0 && nowMs >= g.checkDueMs && probes_.size() < limits_.maxProbes) {
            // The token is recorded before the probe is requested, so its result can be matched.
            // Games that find no free slot stay due and are tried again on the next pass.
            g.probe = nextProbe_++;
            probes_[g.probe] = g.id;
            outlet_.probe(g.probe, g.address, limits_.gamePort);
        }
        it = next;
    }
}

// Loops over clients_ directly, so outlet_.send must not call back into onDisconnect: erasing the
// current client would invalidate the iterator.
void LobbyServerCore::sendToRegistered(const std::string& message)
{
    for (auto& [conn, c] : clients_)
        if (c->registered)
            outlet_.send(conn, message);
}

std::string LobbyServerCore::playersMessage() const
{
    std::vector<const Client*> rows;
    for (const auto& [conn, c] : clients_)
        if (c->registered)
            rows.push_back(c.get());
    std::sort(rows.begin(), rows.end(), [](const Client* a, const Client* b) { return a->id < b->id; });
    // Over the limit, the lowest ids are left out: with 600 rows and a limit of 500, first is 100
    // and rows 100 to 599 are sent.
    std::size_t first = rows.size() > limits_.maxRowsSent ? rows.size() - limits_.maxRowsSent : 0;
    std::string out = wire::kPlayers;
    for (std::size_t i = first; i < rows.size(); ++i)
        out += net::EncodeRow({rows[i]->name, rows[i]->skill, rows[i]->version, std::to_string(rows[i]->id)}) + "|";
    return out;
}

std::string LobbyServerCore::gamesMessage() const
{
    // As the players see it, top first: the games seen alive, newest first, then
    // the others, newest first.
    std::vector<const Game*> shown;
    shown.reserve(games_.size());
    for (const auto& [id, g] : games_)
        shown.push_back(&g);
    const auto first = [](const Game* a, const Game* b) {
        return a->alive != b->alive ? a->alive : a->order > b->order;
    };
    const std::size_t n = std::min(shown.size(), limits_.maxRowsSent);
    // Only the n rows to be sent need sorting; the order of the rest does not matter.
    std::partial_sort(shown.begin(), shown.begin() + std::ptrdiff_t(n), shown.end(), first);
    // Clients insert every row at the top: the last row sent is shown first.
    std::string out = wire::kGames;
    // Counts down without passing below zero in an unsigned type: n = 3 visits 2, 1, 0, and n = 0
    // visits nothing.
    for (std::size_t i = n; i-- > 0;)
        out += net::EncodeRow({shown[i]->name, shown[i]->skill, shown[i]->version, std::to_string(shown[i]->id)}) + "|";
    return out;
}

} // namespace lexigrab::lobby
