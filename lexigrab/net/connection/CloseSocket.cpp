#include "CloseSocket.h"

#include <QTcpSocket>

namespace lexigrab::net {

void CloseAfterSending(QTcpSocket* socket)
{
    socket->flush();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

} // namespace lexigrab::net
