#include "cubrix/NumberText.h"

#include <cmath>
#include <cstdio>

namespace cubrix {

std::string numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    const double whole = std::fabs(std::round(value));
    if (whole == 0)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", std::min(whole, 1e18));
    return text;
}

} // namespace cubrix
