#pragma once
// Splits the byte stream of one game or lobby connection into messages.
//
// Depends on the C++ standard library and Protocol.h only.
//
// Wire framing (shared by the game protocol and the lobby protocol; the whole
// grammar and every tag are in Protocol.h): a message is "<", a tag of one or two
// characters and a payload of single-byte characters that never contains "<".
// There is no length field and no terminator: a message ends where the next "<"
// begins. Bytes before the first "<" of the stream, or after a discarded message,
// are ignored.
//
// TCP may split one message across reads or join several in one, and nothing on
// the wire says where a message ends but the next "<". The framer therefore keeps
// the last message of the data received so far pending, and releases it when
//   - the next "<" arrives (feed), or
//   - the connection's receive queue has been read empty and everything that came
//     since it was last empty is shorter than kWholeWriteBytes (atRest): a peer
//     writes each message whole, and TCP only cuts a write where a segment is
//     full, which no path does below that size; so such data ends where the
//     peer's last write ended, and the pending message is complete, or
//   - the connection has been quiet for kQuietFlushMs (flush; the caller's timer),
//     for longer data that might still go on in the next segment.
// A complete message is thus handed on as soon as its bytes are read, a message
// cut by the reader's own read size is never released in pieces (the caller only
// calls atRest once the queue is empty), and nothing on the wire changes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrab::net {

class MessageFramer {
public:
    // How long a connection stays quiet before its pending message is released.
    static constexpr int kQuietFlushMs = 25;
    // Data shorter than this that arrived since the receive queue was last empty
    // ends with a write of the peer (TCP segments are never cut below it).
    static constexpr std::size_t kWholeWriteBytes = 500;
    // Upper bound on one message; a longer run is cut and released at this length so
    // a peer can never make us buffer without limit.
    static constexpr std::size_t kMaxMessage = 64 * 1024;

    explicit MessageFramer(std::size_t maxMessage = kMaxMessage) : maxMessage_(maxMessage) {}

    // Appends received bytes; returns the messages completed by them, in order.
    std::vector<std::string> feed(std::string_view bytes);
    // The same for a peer that may send only so much: at most maxMessages
    // messages come back; the bytes after the last of them are dropped unread
    // (`dropped` says how many), and framing starts again at the next "<".
    std::vector<std::string> feed(std::string_view bytes, std::size_t maxMessages, std::size_t& dropped);
    // The receive queue was read empty after the last feed(): releases the pending
    // message when the data since the previous empty queue was short enough to be
    // whole writes. Either way the count of data since then starts again.
    std::vector<std::string> atRest();
    // Releases the pending message, if any (call after kQuietFlushMs without data).
    std::vector<std::string> flush();
    bool hasPending() const { return inMessage_; }
    void clear();

private:
    std::size_t maxMessage_;
    std::string pending_;
    std::size_t sinceRest_ = 0;
    bool inMessage_ = false;
};

// The receive rule without reassembly: every "<"-led run of one read is one
// message; bytes before the first "<" are dropped. Used where a whole buffer is
// known to be complete (tests, tools).
std::vector<std::string> SplitMessages(std::string_view read);

} // namespace lexigrab::net
