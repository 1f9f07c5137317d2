/*
 * Keeps the player rows in display order, converts them to and from the list payload, and uses
 * them to choose unique names and the recipients of a message. Rows are matched by their id text;
 * the number is parsed only when a message is sent.
 */
#include "PlayerList.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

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

// The pointer refers into the row vector, so it is valid only until the list next changes.
const PlayerRow* PlayerList::find(std::string_view id) const
{
    for (const auto& r : rows_)
        if (r.id == id)
            return &r;
    return nullptr;
}

std::string PlayerList::encode() const
{
    // Rows A, B, C go out as C, B, A; inserting each at the top gives A, B, C again.
    return EncodeRows({rows_.rbegin(), rows_.rend()});
}

void PlayerList::applyBroadcast(std::string_view payload)
{
    rows_.clear();
    for (auto& r : DecodeRows(payload))
        insertTop(std::move(r));
}

namespace {

std::string Folded(std::string_view name)
{
    std::string out(name);
    // tolower is undefined for negative values, hence the cast for characters above 127.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string UniqueName(const PlayerList& list, std::string_view name, std::string_view ownId, std::size_t maxLength)
{
    std::unordered_set<std::string> taken;
    // The player's own row is left out, so keeping one's present name adds no number.
    for (const PlayerRow& r : list.rows())
        if (r.id != ownId)
            taken.insert(Folded(r.name));
    std::string base(name.substr(0, maxLength));
    if (!taken.count(Folded(base)))
        return base;
    // "Ann (2)" taken too: the next is "Ann (3)", not "Ann (2) (2)".
    const auto open = base.rfind(" (");
    // The size test demands at least one digit: "Ann (2)" loses its suffix, while "Ann ()" and
    // "Ann (2b)" stay whole.
    if (open != std::string::npos && base.size() > open + 3 && base.back() == ')' &&
        base.find_first_not_of("0123456789", open + 2) == base.size() - 1)
        base.erase(open);
    // Each row takes at most one of the candidates, so the search ends.
    for (std::size_t n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        std::string candidate = base.substr(0, maxLength > suffix.size() ? maxLength - suffix.size() : 0);
        // Cutting may leave a space before the suffix. For a candidate of spaces alone, npos + 1
        // wraps to 0 and everything is erased.
        candidate.erase(candidate.find_last_not_of(' ') + 1);
        candidate += suffix;
        if (!taken.count(Folded(candidate)))
            return candidate;
    }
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
        // The callback must not change the list, as the loop is still walking its rows.
        send(ParseNumber(r.id));
    }
}

} // namespace lexigrab::net
