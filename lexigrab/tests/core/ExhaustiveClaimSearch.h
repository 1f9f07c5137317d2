// The claim search written out literally: every held word against every
// combination of up to four table letters, comparing sort keys. Far too slow
// for play; the fast search must give exactly its results.
#pragma once

#include "ClaimSearch.h"

namespace lexigrab::test {

ClaimMatch ExhaustiveFindClaim(const ClaimView& view, std::string_view word);

} // namespace lexigrab::test
