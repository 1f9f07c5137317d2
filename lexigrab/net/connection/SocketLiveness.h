#pragma once
// Lets the system notice a game peer that is gone without closing its
// connection (a machine switched off, a network that went away): the socket is
// probed after a quiet spell, and data the peer never acknowledges ends the
// connection, so the usual "connection closed" path runs within about half a
// minute instead of hours. Nothing changes on the wire.
class QAbstractSocket;

namespace lexigrab::net {

struct LivenessTiming {
    int idleSeconds = 10;  // quiet time before the first probe
    int probeSeconds = 5;  // between probes
    int probes = 4;        // unanswered probes before the connection ends
    int unackedMs = 30000; // sent data left unacknowledged this long ends it
};

// Call on a connected socket. Returns false when the system refused an option.
bool WatchLiveness(QAbstractSocket& socket, const LivenessTiming& timing = {});

} // namespace lexigrab::net
