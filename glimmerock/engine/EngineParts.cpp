/*
 * Holds the one table of pointers through which the layers reach the living Engine and Content,
 * and ends the program when a second owner registers over a first.
 */
#include "engine/EngineParts.h"

#include <cstdio>
#include <cstdlib>

namespace glimmerock::engine {

namespace {
// The one pointer table outside the Engine: what it registered.
EngineParts g_parts;
} // namespace

const EngineParts& Parts()
{
    return g_parts;
}

void SetParts(const EngineParts& parts)
{
    if (parts.display && g_parts.display) {
        std::fprintf(stderr, "glimmerock: a second Engine was made while one is alive\n");
        std::abort();
    }
    // Content registers its parts by itself and outlives the Engine's registration, so the content
    // pointers in the argument are ignored.
    const ContentParts content = g_parts.content;
    g_parts = parts;
    g_parts.content = content;
}

void SetContentParts(const ContentParts& parts)
{
    if (parts.runtime && g_parts.content.runtime) {
        std::fprintf(stderr, "glimmerock: a second Content was made while one is alive\n");
        std::abort();
    }
    g_parts.content = parts;
}

void NoEngine(const char* part)
{
    std::fprintf(stderr, "glimmerock: the %s was used with no Engine alive\n", part);
    std::abort();
}

} // namespace glimmerock::engine
