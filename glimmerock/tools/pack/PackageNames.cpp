/*
 * Replays the game's lookup for each entry against the entries before it, so one that cannot be
 * reached is reported with the index that takes its place.
 */
#include "PackageNames.h"

#include "engine/Runtime.h"

using namespace glimmerock::engine;

std::string RequestName(const std::string& entryName)
{
    const size_t n = entryName.size();
    // A.JPEG stays whole, as its dot is not fourth from the end; a bare .BMP becomes empty, which
    // every earlier name contains.
    if (n >= 4 && entryName[n - 4] == '.')
        return entryName.substr(0, n - 4);
    return entryName;
}

std::vector<Shadowing> FindShadowedEntries(const std::vector<std::string>& names)
{
    std::vector<std::string> upper;
    for (const auto& n : names)
        upper.push_back(UpperAscii(n));
    std::vector<Shadowing> result;
    for (size_t j = 1; j < names.size(); ++j) {
        const std::string request = UpperAscii(RequestName(names[j]));
        Shadowing s{j, NoEntry, NoEntry};
        for (size_t i = 0; i < j; ++i) {
            if (s.sameNameAs == NoEntry && upper[i] == upper[j])
                s.sameNameAs = i;
            if (s.hiddenBy == NoEntry && upper[i].find(request) != std::string::npos)
                s.hiddenBy = i;
        }
        // Two entries A.BMP set both fields to 0, and only sameNameAs is kept; two unset fields
        // also compare equal and stay unset.
        if (s.hiddenBy == s.sameNameAs)
            s.hiddenBy = NoEntry; // said by the same name
        if (s.sameNameAs != NoEntry || s.hiddenBy != NoEntry)
            result.push_back(s);
    }
    return result;
}
