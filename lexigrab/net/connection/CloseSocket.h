#pragma once
// Closing a connection without losing what was sent last (a kGoodbye): the
// socket writes out its buffer, closes, and deletes itself once it is closed.
// The caller must not use the socket afterwards.
class QAbstractSocket;
class QTcpSocket;

namespace lexigrab::net {

void CloseAfterSending(QTcpSocket* socket);

// Bytes the system has received for this socket that Qt has not read yet (0 for
// a socket without a descriptor): 0 means everything the peer sent so far is read.
int UnreadInSystem(const QAbstractSocket& socket);

} // namespace lexigrab::net
