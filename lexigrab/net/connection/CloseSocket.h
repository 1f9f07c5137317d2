#pragma once
// Closing a connection without losing what was sent last (a "<6" goodbye): the
// socket writes out its buffer, closes, and deletes itself once it is closed.
// The caller must not use the socket afterwards.
class QTcpSocket;

namespace lexigrab::net {

void CloseAfterSending(QTcpSocket* socket);

} // namespace lexigrab::net
