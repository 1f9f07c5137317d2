#include "PlayerList.h"

#include <algorithm>

namespace lexigrab::net {

int PlayerList::removeId(std::string_view id)
{
    const auto before = rows_.size();
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [&](const PlayerRow& r) { return r.id == id; }),
                rows_.end());
    return int(before - rows_.size());
}

bool PlayerList::setTeam(std::string_view id, std::string_view team)
{
    bool any = false;
    for (auto& r : rows_)
        if (r.id == id) {
            r.third = std::string(team);
            any = true;
        }
    return any;
}

const PlayerRow* PlayerList::find(std::string_view id) const
{
    for (const auto& r : rows_)
        if (r.id == id)
            return &r;
    return nullptr;
}

std::string PlayerList::encode() const
{
    return EncodeRows({rows_.rbegin(), rows_.rend()});
}

void PlayerList::applyBroadcast(std::string_view payload)
{
    rows_.clear();
    for (auto& r : DecodeRows(payload))
        insertTop(std::move(r));
}

bool IsTeamName(std::string_view team)
{
    return team == kSpectator || team == kTeam1 || team == kTeam2;
}

void ForEachRecipient(const PlayerList& list, Route route, std::string_view hostTeam,
                      const std::function<void(int id)>& send)
{
    for (const auto& r : list.rows()) {
        if (r.id == kHostId)
            continue;
        if (route == Route::OwnTeam && r.third != hostTeam)
            continue;
        if (route == Route::OtherTeams && r.third == hostTeam)
            continue;
        send(ParseNumber(r.id));
    }
}

} // namespace lexigrab::net
