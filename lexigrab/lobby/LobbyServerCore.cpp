#include "LobbyServerCore.h"

#include <algorithm>

#include "WireFormat.h"

namespace lexigrab::lobby {

namespace {

std::string Clip(std::string_view text, std::size_t limit)
{
    return std::string(text.substr(0, limit));
}

const char* const kGameGone = "That game is no longer available.  Please choose another one.";

} // namespace

LobbyServerCore::LobbyServerCore(LobbyOutlet& outlet, LobbyLimits limits, uint64_t seed)
    : outlet_(outlet), limits_(limits), rng_(static_cast<std::mt19937::result_type>(seed))
{
}

void LobbyServerCore::logLine(const std::string& line)
{
    // Names and chat come from clients: no control character may start a fake
    // line or move the operator's terminal about.
    std::string clean = line;
    for (char& c : clean)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    outlet_.log(clean);
}

bool LobbyServerCore::onConnect(int connection, const std::string& address, int64_t nowMs)
{
    if (clients_.size() >= limits_.maxClients || clients_.count(connection)) {
        logLine("refused connection from " + address + " (server full)");
        return false;
    }
    auto c = std::make_unique<Client>(limits_.maxMessageBytes);
    c->id = nextId_++;
    if (nextId_ <= 0)
        nextId_ = 1;
    c->key = rng_() & 0x7fffffffu;
    c->address = address;
    c->lastHeardMs = nowMs;
    const std::string greeting = "<S6" + std::to_string(c->id) + "|" + std::to_string(c->key);
    logLine("player " + std::to_string(c->id) + " connected from " + address);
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
    c.lastHeardMs = nowMs;
    for (const auto& m : c.framer.feed(bytes)) {
        dispatch(connection, c, m, nowMs);
        // A handler may have closed and removed this client.
        if (!clients_.count(connection))
            return;
    }
}

void LobbyServerCore::onDisconnect(int connection, int64_t)
{
    auto it = clients_.find(connection);
    if (it == clients_.end())
        return;
    logLine("player " + std::to_string(it->second->id) + " disconnected");
    if (it->second->registered) {
        playersDirty_ = true;
        --registered_;
    }
    clients_.erase(it);
}

void LobbyServerCore::onTick(int64_t nowMs)
{
    std::vector<int> silent;
    for (auto& [conn, c] : clients_) {
        if (c->framer.hasPending() && nowMs - c->lastHeardMs >= net::MessageFramer::kQuietFlushMs) {
            for (const auto& m : c->framer.flush()) {
                dispatch(conn, *c, m, nowMs);
            }
        }
        if (nowMs - c->lastHeardMs > limits_.idleTimeoutMs)
            silent.push_back(conn);
    }
    for (int conn : silent) {
        auto it = clients_.find(conn);
        if (it == clients_.end())
            continue;
        logLine("player " + std::to_string(it->second->id) + " dropped: silent for "
                + std::to_string(limits_.idleTimeoutMs / 1000) + " seconds");
        outlet_.close(conn);
        onDisconnect(conn, nowMs);
    }
    for (auto it = games_.begin(); it != games_.end();) {
        if (nowMs - it->second.openedMs > limits_.gameLifetimeMs) {
            logLine("game " + std::to_string(it->first) + " of " + it->second.name + " expired");
            it = games_.erase(it);
            gamesDirty_ = true;
        } else {
            ++it;
        }
    }
    const int64_t listInterval =
        std::max(limits_.listIntervalMs, int64_t(limits_.listMsPerClient * double(registered_)));
    if ((playersDirty_ || gamesDirty_) && nowMs - lastListMs_ >= listInterval) {
        lastListMs_ = nowMs;
        if (playersDirty_)
            sendToRegistered(playersMessage());
        if (gamesDirty_)
            sendToRegistered(gamesMessage());
        playersDirty_ = gamesDirty_ = false;
    }
}

void LobbyServerCore::dispatch(int connection, Client& c, const std::string& message, int64_t nowMs)
{
    // message[0] is '<'.
    if (message.size() < 3 || message[1] != 'S')
        return;
    const char member = message[2];
    const std::string_view payload = std::string_view(message).substr(3);
    if (member == '7') {
        registerClient(connection, c, payload);
        return;
    }
    if (member == '4') {
        outlet_.send(connection, "<S4");
        return;
    }
    if (!c.registered)
        return;
    switch (member) {
    case 'A': relayChat(c, payload); break;
    case '1': hostGame(connection, c, nowMs); break;
    case '0': joinGame(connection, c, payload); break;
    default: break;  // "<S3", "<SR" answers and unknown members need nothing.
    }
}

void LobbyServerCore::registerClient(int connection, Client& c, std::string_view payload)
{
    auto f = net::SplitFields(payload, 5);
    if (f.size() < 5 || net::ParseNumber(f[3]) != c.id || f[4] != std::to_string(c.key)) {
        logLine("player " + std::to_string(c.id) + " sent a registration that does not match its connection");
        return;
    }
    c.name = Clip(f[0], limits_.maxNameLength);
    c.skill = Clip(f[1], limits_.maxNameLength);
    c.version = Clip(f[2], limits_.maxNameLength);
    if (c.name.empty())
        c.name = "Player " + std::to_string(c.id);
    const bool first = !c.registered;
    c.registered = true;
    registered_ += first ? 1 : 0;
    if (first) {
        // A host that comes back to the lobby has left its game.
        for (auto it = games_.begin(); it != games_.end();) {
            if (it->second.name == c.name && it->second.address == c.address) {
                it = games_.erase(it);
                gamesDirty_ = true;
            } else {
                ++it;
            }
        }
        logLine("player " + std::to_string(c.id) + " registered as " + c.name + " (" + c.skill + ", version "
                + c.version + ")");
    }
    playersDirty_ = true;
    outlet_.send(connection, gamesMessage());
}

void LobbyServerCore::relayChat(Client& c, std::string_view payload)
{
    std::string text(payload);
    const std::string prefix = c.name + ": ";
    if (text.compare(0, prefix.size(), prefix) != 0)
        text = prefix + text;
    text = Clip(text, limits_.maxChatLength);
    logLine("chat " + text);
    sendToRegistered("<SA" + text);
}

void LobbyServerCore::hostGame(int connection, Client& c, int64_t nowMs)
{
    Game g;
    g.id = c.id;
    g.name = c.name;
    g.skill = c.skill;
    g.version = c.version;
    g.address = c.address;
    g.openedMs = nowMs;
    games_[g.id] = g;
    gamesDirty_ = true;
    logLine("player " + std::to_string(c.id) + " (" + c.name + ") hosts a game at " + c.address);
    outlet_.send(connection, "<SC");
}

void LobbyServerCore::joinGame(int connection, Client& c, std::string_view payload)
{
    const int32_t gameId = net::ParseNumber(payload);
    auto it = games_.find(gameId);
    if (it == games_.end()) {
        outlet_.send(connection, std::string("<SM") + kGameGone);
        gamesDirty_ = true;
        return;
    }
    logLine("player " + std::to_string(c.id) + " (" + c.name + ") joins the game of " + it->second.name);
    outlet_.send(connection, "<S7" + it->second.address);
}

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
    std::size_t first = rows.size() > limits_.maxRowsSent ? rows.size() - limits_.maxRowsSent : 0;
    std::string out = "<S5";
    for (std::size_t i = first; i < rows.size(); ++i)
        out += net::EncodeRow({rows[i]->name, rows[i]->skill, rows[i]->version, std::to_string(rows[i]->id)}) + "|";
    return out;
}

std::string LobbyServerCore::gamesMessage() const
{
    std::string out = "<S3";
    std::size_t skip = games_.size() > limits_.maxRowsSent ? games_.size() - limits_.maxRowsSent : 0;
    for (const auto& [id, g] : games_) {
        if (skip) {
            --skip;
            continue;
        }
        out += net::EncodeRow({g.name, g.skill, g.version, std::to_string(g.id)}) + "|";
    }
    return out;
}

} // namespace lexigrab::lobby
