#pragma once
// The player list of a network game: rows of name, skill, team and connection id
// ("-1" for the host's own row), newest at the top. Host and clients each keep one
// (the game view's and the team dialog's copies are kept equal by their owner).
// Depends on the C++ standard library only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol.h"
#include "WireFormat.h"

namespace lexigrab::net {

using protocol::kHostId;
using protocol::kSpectator;
using protocol::kTeam1;
using protocol::kTeam2;

class PlayerList {
public:
    // Rows as the list shows them: index 0 is the top.
    const std::vector<PlayerRow>& rows() const { return rows_; }
    void clear() { rows_.clear(); }
    void insertTop(PlayerRow row) { rows_.insert(rows_.begin(), std::move(row)); }
    // Removes every row with this id; returns how many went.
    int removeId(std::string_view id);
    // Sets the team of the row with this id; false when there is none.
    bool setTeam(std::string_view id, std::string_view team);
    const PlayerRow* find(std::string_view id) const;
    // kPlayerList payload: the rows bottom first, each followed by "|". A receiver
    // inserts each row at the top, so its list comes out in this list's order.
    std::string encode() const;
    // Applies a kPlayerList payload: empties the list, then inserts the rows one by one,
    // each at the top (so they end up in reverse order of the payload).
    void applyBroadcast(std::string_view payload);
    std::size_t size() const { return rows_.size(); }

private:
    std::vector<PlayerRow> rows_;
};

// A name for the row of `ownId` that no other row has: `name` itself, or `name`
// with " (2)", " (3)", ... after it, shortened so that the whole fits maxLength.
// Names are compared without regard to case, so nobody can pass for somebody
// else (the host included) in the list or in chat.
std::string UniqueName(const PlayerList& list, std::string_view name, std::string_view ownId,
                       std::size_t maxLength = kMaxNameLength);

// Whether a team name is one the game knows.
bool IsTeamName(std::string_view team);

// The host's routing of a message over the player list (never to its own row):
// to all, to the rows of the host's team, or to the rows of any other team
// (spectators included). send(id) is called once per row.
enum class Route { All, OwnTeam, OtherTeams };
void ForEachRecipient(const PlayerList& list, Route route, std::string_view hostTeam,
                      const std::function<void(int id)>& send);

} // namespace lexigrab::net
