/*
 * Lets a socket finish sending before it goes away, and asks the system for bytes still unread.
 */
#include "CloseSocket.h"

#include <QTcpSocket>

#include <sys/ioctl.h>

namespace lexigrab::net {

void CloseAfterSending(QTcpSocket* socket)
{
    socket->flush();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // Already closed, it may emit no further disconnected signal, so deletion is requested here.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

int UnreadInSystem(const QAbstractSocket& socket)
{
    int n = 0;
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0 || ioctl(int(fd), FIONREAD, &n) != 0)
        return 0;
    return n;
}

} // namespace lexigrab::net
