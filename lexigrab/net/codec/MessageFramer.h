#pragma once
// Splits the byte stream of one game or lobby connection into messages.
//
// Depends on the C++ standard library only.
//
// Wire framing (shared by the game protocol and the lobby protocol):
//   a message is "<", a tag of one or two characters and a payload of single-byte
//   characters that never contains "<". There is no length field and no terminator:
//   a message ends where the next "<" begins. Bytes before the first "<" of the
//   stream, or after a discarded message, are ignored.
//
// TCP may split one message across reads or join several in one. A message is only
// known to be complete once the next "<" arrives, so the framer keeps the last,
// possibly partial, message of a read pending; it is released by the next "<", or
// by flush() when the connection has been quiet for a moment (the caller's timer;
// see kQuietFlushMs). Nothing on the wire changes: a peer that sends one message per
// write and never splits is understood exactly as before, just after the quiet delay.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexigrab::net {

class MessageFramer {
public:
    // How long a connection stays quiet before its pending message is released.
    static constexpr int kQuietFlushMs = 25;
    // Upper bound on one message; a longer run is cut and released at this length so
    // a peer can never make us buffer without limit.
    static constexpr std::size_t kMaxMessage = 64 * 1024;

    explicit MessageFramer(std::size_t maxMessage = kMaxMessage) : maxMessage_(maxMessage) {}

    // Appends received bytes; returns the messages completed by them, in order.
    std::vector<std::string> feed(std::string_view bytes);
    // Releases the pending message, if any (call after kQuietFlushMs without data).
    std::vector<std::string> flush();
    bool hasPending() const { return inMessage_; }
    void clear();

private:
    std::size_t maxMessage_;
    std::string pending_;
    bool inMessage_ = false;
};

// The receive rule without reassembly: every "<"-led run of one read is one
// message; bytes before the first "<" are dropped. Used where a whole buffer is
// known to be complete (tests, tools).
std::vector<std::string> SplitMessages(std::string_view read);

} // namespace lexigrab::net
