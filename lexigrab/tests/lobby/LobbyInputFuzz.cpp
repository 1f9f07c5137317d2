// Any bytes from any number of lobby clients: the server core must neither crash
// nor lose track of its clients.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LobbyServerCore.h"

namespace {
struct NullOutlet : lexigrab::lobby::LobbyOutlet {
    void send(int, std::string_view) override {}
    void close(int) override {}
    void log(lexigrab::lobby::LogLevel, std::string_view) override {}
    void probe(int token, const std::string&, int) override { tokens.push_back(token); }
    std::vector<int> tokens;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NullOutlet outlet;
    lexigrab::lobby::LobbyLimits limits;
    limits.maxClients = 6;
    lexigrab::lobby::LobbyServerCore core(outlet, limits, 1);
    int64_t now = 0;
    // Each chunk: one control byte (connection, action, time step), then up to 31 bytes of data.
    std::size_t i = 0;
    while (i < size) {
        const uint8_t ctl = data[i++];
        const int conn = ctl & 7;
        const std::size_t len = std::min<std::size_t>((ctl >> 3) & 31, size - i);
        switch ((ctl >> 3) % 5) {
        case 0: core.onConnect(conn, "127.0.0.1", now); break;
        case 1: core.onDisconnect(conn, now); break;
        case 2: core.onReadEnd(conn, now); [[fallthrough]];
        default: core.onData(conn, std::string_view(reinterpret_cast<const char*>(data + i), len), now); break;
        }
        // Checks of game ports come back alive, gone or unanswered.
        for (int token : outlet.tokens)
            core.onProbeResult(token, lexigrab::lobby::ProbeResult(ctl % 3), now);
        outlet.tokens.clear();
        i += len;
        now += ctl * 97;
        core.onTick(now);
        if (core.clientCount() > limits.maxClients)
            __builtin_trap();
    }
    return 0;
}
