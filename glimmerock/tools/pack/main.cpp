// glimmerock-pack: writes resource packages and lists or extracts any package
// through the engine's own reader.
//
//   glimmerock-pack create OUT.dat [options] FILE... [options] FILE...
//       --scramble            scramble every entry's stored bytes
//       --seed picture|font|N key-stream seed (default: picture)
//       --method M            for the files that follow: stored, lzw (default),
//                             s4, s6, s8 (16-bit samples), w4, w6, w8 (the same
//                             after a wave header)
//       --kind K              for the files that follow: auto (default, from
//                             the extension), bmp, jpg, lay, none
//       --name NAME           entry name of the next file (default: its file name)
//   glimmerock-pack list PACKAGE [--seed ...]
//   glimmerock-pack extract PACKAGE DIR [--seed ...]
//
// Entries are stored in the order given: a package lists each exact name
// before longer names that contain it, since lookups match by containment.
#include "engine/Package.h"
#include "engine/PackageWriter.h"
#include "engine/Runtime.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace package_format;

namespace {

int Usage()
{
    std::cerr << "usage: glimmerock-pack create OUT.dat [--scramble] [--seed picture|font|N] "
                 "[--method stored|lzw|s4|s6|s8|w4|w6|w8] [--kind auto|bmp|jpg|lay|none] [--name NAME] FILE...\n"
                 "       glimmerock-pack list PACKAGE [--seed picture|font|N]\n"
                 "       glimmerock-pack extract PACKAGE DIR [--seed picture|font|N]\n";
    return 2;
}

bool ParseSeed(const std::string& s, uint16_t& seed)
{
    if (s == "picture") { seed = PictureSeed; return true; }
    if (s == "font") { seed = FontSeed; return true; }
    try {
        const unsigned long v = std::stoul(s, nullptr, 0);
        if (v > 0xFFFF)
            return false;
        seed = static_cast<uint16_t>(v);
        return true;
    } catch (...) {
        return false;
    }
}

bool ParseMethod(const std::string& s, uint8_t& m)
{
    static const std::map<std::string, uint8_t> methods = {
        {"stored", MethodStored}, {"lzw", MethodLzw}, {"s4", MethodSamples4}, {"s6", MethodSamples6},
        {"s8", MethodSamples8}, {"w4", MethodWave4}, {"w6", MethodWave6}, {"w8", MethodWave8}};
    auto it = methods.find(s);
    if (it == methods.end())
        return false;
    m = it->second;
    return true;
}

bool ParseKind(const std::string& s, int& k)
{
    static const std::map<std::string, int> kinds = {
        {"auto", -1}, {"bmp", KindBmp}, {"jpg", KindJpeg}, {"lay", KindLayer}, {"none", KindNone}};
    auto it = kinds.find(s);
    if (it == kinds.end())
        return false;
    k = it->second;
    return true;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Opens a package by path through the engine's reader.
bool OpenByPath(const std::string& path, uint16_t seed)
{
    const fs::path p = fs::absolute(path);
    SetBaseDirectories(p.parent_path().string(), "");
    return OpenPackage(p.filename().string(), seed);
}

int Create(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string out = argv[2];
    bool scramble = false;
    uint16_t seed = PictureSeed;
    uint8_t method = MethodLzw;
    int kind = -1;
    std::string nextName;
    std::vector<PackageInput> inputs;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value after " << a << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scramble") scramble = true;
        else if (a == "--seed") { if (!ParseSeed(value(), seed)) return Usage(); }
        else if (a == "--method") { if (!ParseMethod(value(), method)) return Usage(); }
        else if (a == "--kind") { if (!ParseKind(value(), kind)) return Usage(); }
        else if (a == "--name") nextName = value();
        else if (a.rfind("--", 0) == 0) return Usage();
        else {
            PackageInput in;
            if (!ReadFile(a, in.data)) {
                std::cerr << "cannot read " << a << "\n";
                return 1;
            }
            in.name = nextName.empty() ? fs::path(a).filename().string() : nextName;
            nextName.clear();
            in.kind = kind < 0 ? KindForFileName(a) : static_cast<uint8_t>(kind);
            in.method = method;
            inputs.push_back(std::move(in));
        }
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildPackage(inputs, scramble, seed, bytes, error)) {
        std::cerr << "glimmerock-pack: " << error << "\n";
        return 1;
    }
    std::error_code ec;
    if (fs::path(out).has_parent_path())
        fs::create_directories(fs::path(out).parent_path(), ec);
    const std::string tmp = out + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            std::cerr << "cannot write " << out << "\n";
            return 1;
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << "cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

const char* StatusText(ReadStatus s)
{
    switch (s) {
    case ReadStatus::Ok: return "ok";
    case ReadStatus::NotOpen: return "package not open";
    case ReadStatus::BadIndex: return "no such entry";
    case ReadStatus::ReadFailed: return "read error";
    case ReadStatus::StoredChecksum: return "stored checksum mismatch (wrong seed?)";
    case ReadStatus::UnpackFailed: return "cannot unpack";
    case ReadStatus::UnpackedChecksum: return "unpacked checksum mismatch";
    }
    return "?";
}

int ListOrExtract(int argc, char** argv, bool extract)
{
    const int fixed = extract ? 4 : 3;
    if (argc < fixed)
        return Usage();
    uint16_t seed = PictureSeed;
    for (int i = fixed; i < argc; ++i) {
        if (std::string(argv[i]) == "--seed" && i + 1 < argc) {
            if (!ParseSeed(argv[++i], seed))
                return Usage();
        } else {
            return Usage();
        }
    }
    if (!OpenByPath(argv[2], seed)) {
        std::cerr << "glimmerock-pack: " << argv[2] << " is not a package (or its size does not match)\n";
        return 1;
    }
    int failures = 0;
    const std::string dir = extract ? argv[3] : "";
    std::error_code ec;
    if (extract)
        fs::create_directories(dir, ec);
    for (int i = 1; i <= PackageEntryCount(); ++i) {
        const PackageEntry e = PackageEntryAt(i);
        std::vector<uint8_t> data;
        const ReadStatus st = TryReadEntry(i, data);
        if (st != ReadStatus::Ok)
            ++failures;
        if (!extract) {
            std::printf("%3d %-13s kind %3d method %2d stored %8u unpacked %8u  %s\n", i, e.name.c_str(), e.kind,
                        e.method, e.storedSize, e.unpackedSize, StatusText(st));
            continue;
        }
        if (st != ReadStatus::Ok) {
            std::cerr << e.name << ": " << StatusText(st) << "\n";
            continue;
        }
        std::string name = e.name;
        for (char& c : name)
            if (c == '/' || c == '\\' || c == '\0')
                c = '_';
        if (name.empty() || name == "." || name == "..")
            name = "entry" + std::to_string(i);
        std::ofstream f(fs::path(dir) / name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    ClosePackage();
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string cmd = argv[1];
    if (cmd == "create")
        return Create(argc, argv);
    if (cmd == "list")
        return ListOrExtract(argc, argv, false);
    if (cmd == "extract")
        return ListOrExtract(argc, argv, true);
    return Usage();
}
