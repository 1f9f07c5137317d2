// Shared set-up of the fuzz targets: a scratch directory as the program's
// base, the content state, the program's end turned into an exception, logging off.
#pragma once

#include "engine/Content.h"
#include "engine/Display.h"
#include "engine/Runtime.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace glimmerock::engine;

struct FuzzEnded {};

inline const std::string& FuzzDirectory()
{
    static const std::string dir = [] {
        // Memory-backed when available: every input writes files.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const auto d = base / ("glimmerock-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        static std::string scratch = d.string();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
        });
        // The package reader, pictures and fonts every input works with.
        static Content content(RuntimeSetup{.writableDir = d.string(),
                                            .contentDir = d.string(),
                                            .logging = false,
                                            .endProgram = [](int, const std::string&) { throw FuzzEnded{}; },
                                            .clock = {}});
        return d.string();
    }();
    return dir;
}

inline void FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::ofstream out(std::filesystem::path(FuzzDirectory()) / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A small 24-bit BMP for scripts and link lists to use as "P".
inline void FuzzWritePicture()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const int w = 6, h = 5, stride = 20;
    std::vector<uint8_t> b(54 + stride * h, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b[at + k] = uint8_t(v >> (8 * k));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    b[26] = 1;
    b[28] = 24;
    for (size_t i = 54; i < b.size(); ++i)
        b[i] = uint8_t(i * 37);
    FuzzWriteFile("P.bmp", b.data(), b.size());
}
