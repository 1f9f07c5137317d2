/*
 * Sets the system's keepalive and unacknowledged-data options on a connected socket. Each option
 * is tried even after another was refused, and the result is true only when all were accepted.
 */
#include "SocketLiveness.h"

#include <QAbstractSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace lexigrab::net {

bool WatchLiveness(QAbstractSocket& socket, const LivenessTiming& timing)
{
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return false;
    const int on = 1;
    const unsigned unacked = unsigned(timing.unackedMs);
    bool ok = setsockopt(int(fd), SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
    ok = setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &timing.idleSeconds, sizeof(int)) == 0 && ok;
    // With the defaults a silent peer is dropped after about 10 + 4 × 5 = 30 seconds.
    ok = setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &timing.probeSeconds, sizeof(int)) == 0 && ok;
    ok = setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &timing.probes, sizeof(int)) == 0 && ok;
    ok = setsockopt(int(fd), IPPROTO_TCP, TCP_USER_TIMEOUT, &unacked, sizeof unacked) == 0 && ok;
    return ok;
}

} // namespace lexigrab::net
