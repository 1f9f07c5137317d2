#include "engine/EngineParts.h"

#include <cstdio>
#include <cstdlib>

namespace glimmerock::engine {

namespace {
// The one pointer table outside the Engine: what it registered.
EngineParts g_parts;
} // namespace

const EngineParts& Parts() { return g_parts; }

void SetParts(const EngineParts& parts) { g_parts = parts; }

void NoEngine(const char* part)
{
    std::fprintf(stderr, "glimmerock: the %s was used with no Engine alive\n", part);
    std::abort();
}

} // namespace glimmerock::engine
