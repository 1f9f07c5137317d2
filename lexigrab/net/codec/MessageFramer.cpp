/*
 * Cuts a received byte stream into messages at each "<", keeping the last one in pending_ because
 * only later bytes or silence can show that it is complete. feed() adds bytes and returns what
 * they completed; atRest() and flush() let the pending message go when the caller knows that the
 * input has paused. inMessage_ tells whether bytes are being collected or skipped up to the next
 * "<".
 */
#include "MessageFramer.h"

#include "Protocol.h"

namespace lexigrab::net {

std::vector<std::string> MessageFramer::feed(std::string_view bytes)
{
    std::size_t dropped = 0;
    // Each byte completes at most one message, so a limit one above the byte count is never
    // reached.
    return feed(bytes, bytes.size() + 1, dropped);
}

std::vector<std::string> MessageFramer::feed(std::string_view bytes, std::size_t maxMessages, std::size_t& dropped)
{
    std::vector<std::string> out;
    dropped = 0;
    sinceRest_ += bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == protocol::kMessageStart) {
            // The limit is tested only when one more message would be released: with a limit of 1,
            // "<A<B" returns "<A" and keeps "<B" pending.
            if (inMessage_ && out.size() == maxMessages) {
                dropped = bytes.size() - i;
                clear();
                return out;
            }
            if (inMessage_)
                out.push_back(std::move(pending_));
            pending_.assign(1, protocol::kMessageStart);
            inMessage_ = true;
        } else if (inMessage_) {
            // With maxMessage_ 4, "<ABCDE" releases "<ABC" and skips "DE"; a message of exactly 4
            // bytes is not cut.
            if (pending_.size() >= maxMessage_) {
                // Cut an oversized run; the rest up to the next "<" is dropped.
                if (out.size() == maxMessages) {
                    dropped = bytes.size() - i;
                    clear();
                    return out;
                }
                out.push_back(std::move(pending_));
                pending_.clear();
                inMessage_ = false;
                continue;
            }
            pending_.push_back(c);
        }
        // else: stray byte outside any message, ignored.
    }
    return out;
}

std::vector<std::string> MessageFramer::atRest()
{
    const bool whole = sinceRest_ < kWholeWriteBytes;
    sinceRest_ = 0;
    if (!whole)
        return {};
    return flush();
}

std::vector<std::string> MessageFramer::flush()
{
    std::vector<std::string> out;
    if (inMessage_)
        out.push_back(std::move(pending_));
    clear();
    return out;
}

void MessageFramer::clear()
{
    pending_.clear();
    sinceRest_ = 0;
    inMessage_ = false;
}

std::vector<std::string> SplitMessages(std::string_view read)
{
    MessageFramer f;
    auto out = f.feed(read);
    auto last = f.flush();
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

} // namespace lexigrab::net
