// glimmerock-pack: writes resource packages, and lists or extracts any package
// through the engine's own reader. See Help below and the engine's README.
#include "PackageNames.h"
#include "ToolCli.h"

#include "engine/Content.h"
#include "engine/Package.h"
#include "engine/PackageWriter.h"
#include "engine/Runtime.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace glimmerock::engine;

namespace fs = std::filesystem;
using namespace package_format;

namespace {

// The limits and word lists here are plain text, repeated in the messages below, while the code
// tests MaxNameLength, Methods() and the kinds table. A change to one has to be carried to the
// others by hand.
const char* const Help =
    "usage: glimmerock-pack create OUT.dat [--scramble] [--seed S] [--method M] [--kind K] [--name NAME] FILE...\n"
    "       glimmerock-pack list PACKAGE [--seed S]\n"
    "       glimmerock-pack extract PACKAGE DIR [--seed S]\n"
    "\n"
    "Makes and reads the game's resource packages (game.dat, Modes/<screen>/graphics.dat,\n"
    "Fonts/RFonts.dat).\n"
    "\n"
    "create writes OUT.dat with one entry per FILE, in the order given.\n"
    "  --scramble    scramble every entry's bytes with the seed's key stream\n"
    "  --seed S      picture (the default; game.dat and every graphics.dat), font\n"
    "                (Fonts/RFonts.dat) or a number 0..65535; only with --scramble\n"
    "  --method M    for the files after it: lzw (the default), stored, or lossy\n"
    "                16-bit sound samples s4, s6, s8 (4, 6 or 8 bits a sample),\n"
    "                w4, w6, w8 (the same after a copied wave header)\n"
    "  --kind K      for the files after it: auto (the default: .bmp, .jpg/.jpeg,\n"
    "                .lay by extension, anything else none), bmp, jpg, lay, none\n"
    "  --name NAME   entry name of the next FILE (default: its file name); at most\n"
    "                13 characters\n"
    "list prints every entry and checks that it reads back; extract writes every\n"
    "entry into DIR under its name. --seed must be the one the package was made with.\n"
    "\n"
    "The game finds an entry by the picture's name without extension: the first entry\n"
    "whose name contains it, ignoring case. List each exact name before longer names\n"
    "that contain it (BUT1.BMP before BUT10.BMP and DEFBUT1.BMP); create warns about\n"
    "an entry that an earlier one hides, and list marks it.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written (or, for list and\n"
    "extract, an entry is damaged), 2 a refused argument.\n";

const ToolCli cli("glimmerock-pack", Help);

uint16_t ParseSeed(const std::string& text)
{
    if (text == "picture")
        return PictureSeed;
    if (text == "font")
        return FontSeed;
    // The first character has to be a digit, so "-1", "+5" and " 7" are refused here with a
    // message that also offers the two words. The range is left to Number, whose upper bound of
    // 0xFFFF makes the narrowing cast below lossless.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        cli.Refuse("--seed " + Quoted(text), "not picture, font or a number from 0 to 65535");
    return static_cast<uint16_t>(cli.Number("--seed", text, 0, 0xFFFF));
}

// One table serves both directions: Create finds the value for a --method word, and MethodName
// searches the values for the word to list. A method added here still needs its name in the
// refusal text of Create and in Help.
const std::map<std::string, uint8_t>& Methods()
{
    static const std::map<std::string, uint8_t> methods = {
        {"stored", MethodStored}, {"lzw", MethodLzw},  {"s4", MethodSamples4}, {"s6", MethodSamples6},
        {"s8", MethodSamples8},   {"w4", MethodWave4}, {"w6", MethodWave6},    {"w8", MethodWave8}};
    return methods;
}

// The method byte of a listed entry comes from the package, so it may match nothing in the table;
// it is then shown by its number instead of stopping the listing.
std::string MethodName(uint8_t m)
{
    for (const auto& [name, value] : Methods())
        if (value == m)
            return name;
    return "method " + std::to_string(m);
}

std::string KindName(uint8_t k)
{
    switch (k) {
    case KindBmp: return "bmp";
    case KindJpeg: return "jpg";
    case KindLayer: return "lay";
    case KindNone: return "none";
    }
    return "kind " + std::to_string(k);
}

// Has to be called straight after the call that failed, because a later library call may overwrite
// errno.
std::string ErrnoText()
{
    return std::strerror(errno);
}

struct Input {
    std::string file; // where the bytes came from, for messages
    PackageInput entry;
};

// Loads one file whole and fills in its entry. An empty name means the file's own name, and a
// negative kind means the kind follows from the entry name. Each check ends the run through Fail
// or Refuse, so an Input that is returned has data and a name that fits.
Input ReadInput(const std::string& file, std::string name, uint8_t method, int kind)
{
    Input in;
    in.file = file;
    // With an error_code these filesystem calls report trouble without throwing. A path that does
    // not exist is simply no directory here, and opening it below gives the message.
    std::error_code ec;
    if (fs::is_directory(file, ec))
        cli.Fail(file, "is a directory; give the files to pack");
    std::ifstream f(file, std::ios::binary);
    if (!f)
        cli.Fail(file, "cannot read (" + ErrnoText() + ")");
    // Looking at the size first refuses a huge file before its bytes are loaded. The size may be
    // unknown, as for a pipe, and then ec is set and the test is left to the one after reading.
    const auto size = fs::file_size(file, ec);
    if (!ec && size > DefaultMaxUnpackedSize)
        cli.Fail(file, "is larger than 64 MB, the most the game reads from one entry");
    in.entry.data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (f.bad())
        cli.Fail(file, "cannot read (" + ErrnoText() + ")");
    if (in.entry.data.empty())
        cli.Fail(file, "is empty; a package entry holds at least one byte");
    // Repeats the limit on the bytes really read, for a file whose size could not be told or that
    // grew in the meantime.
    if (in.entry.data.size() > DefaultMaxUnpackedSize)
        cli.Fail(file, "is larger than 64 MB, the most the game reads from one entry");
    // Remembers where the name came from, so that a name that is too long is blamed on --name or
    // on the file, and the advice to use --name is given only when it was not used.
    const bool named = !name.empty();
    in.entry.name = named ? name : fs::path(file).filename().string();
    if (in.entry.name.size() > MaxNameLength)
        cli.Refuse(named ? "--name " + Quoted(name) : file,
                   "entry name " + Quoted(in.entry.name) + " is longer than 13 characters" +
                       (named ? std::string() : "; give a shorter one with --name before the file"));
    // The kind follows the entry name, not the path: photo.tmp packed with --name A.BMP is judged
    // as A.BMP.
    in.entry.kind = kind < 0 ? KindForFileName(in.entry.name) : static_cast<uint8_t>(kind);
    in.entry.method = method;
    return in;
}

// Warnings where the package will not serve what was asked: an entry the
// game never finds, or a seed the game does not open this package with.
void WarnAboutPackage(const std::string& out, const std::vector<Input>& inputs, bool scramble, uint16_t seed,
                      bool seedGiven)
{
    // Kept in step with inputs, so an index from FindShadowedEntries fits both lists.
    std::vector<std::string> names;
    for (const Input& in : inputs)
        names.push_back(in.entry.name);
    // Entries are numbered from 1 in messages, as list does, so index 0 reads "entry 1". The
    // source file is added only where --name made the entry's name differ from it.
    auto describe = [&](size_t index) {
        const Input& in = inputs[index];
        std::string text = "entry " + std::to_string(index + 1) + " " + Quoted(in.entry.name);
        if (fs::path(in.file).filename().string() != in.entry.name)
            text += " (from " + in.file + ")";
        return text;
    };
    for (const Shadowing& s : FindShadowedEntries(names)) {
        const std::string& name = names[s.entry];
        const std::string request = RequestName(name);
        // One entry can get both warnings. With DEFA.BMP, A.BMP, A.BMP the third has the name of
        // entry 2 and is also hidden by entry 1.
        if (s.sameNameAs != NoEntry)
            cli.Warn(describe(s.entry) + " has the same name as " + describe(s.sameNameAs) +
                     "; names match without regard to case, so the game only ever finds the first");
        if (s.hiddenBy == NoEntry)
            continue;
        const std::string& first = names[s.hiddenBy];
        const std::string text = describe(s.entry) + " is hidden by " + describe(s.hiddenBy) +
                                 ": names match by containment, so a request for " + Quoted(request) + " finds " +
                                 Quoted(first);
        // BUT1.JPG and BUT1.BMP both answer to BUT1, so changing their order would only change
        // which one is hidden, and a new name is needed. BUT1.BMP after BUT10.BMP is cured by
        // order, since BUT1.BMP does not contain BUT10.
        if (UpperAscii(RequestName(first)) == UpperAscii(request))
            cli.Warn(text + " (both answer to " + Quoted(request) + "; rename one)");
        else
            cli.Warn(text + "; list " + Quoted(name) + " before it");
    }
    if (seedGiven && !scramble)
        cli.Warn("--seed has no effect without --scramble; the entries are stored unscrambled");
    // Only the last part of the path is compared, in lower case, so a graphics.dat in whatever
    // directory is checked too.
    const std::string file = LowerFileName(out);
    if (scramble && (file == "game.dat" || file == "graphics.dat") && seed != PictureSeed)
        cli.Warn(out + ": the game opens " + file +
                 " with the picture seed; scrambled with another it will not "
                 "read (leave out --seed)");
    if (scramble && file == "rfonts.dat" && seed != FontSeed)
        cli.Warn(out + ": the game opens RFonts.dat with the font seed; scrambled with another it will not read "
                       "(use --seed font)");
}

// Reads the arguments once from left to right, loading each file as it is met. --method and --kind
// hold for the files after them and --name for the next file, while --scramble and --seed apply to
// the whole package wherever they stand. The output is written last, after every input has been
// read and the package built.
int Create(int argc, char** argv)
{
    // An option in the place of the output, as in "create --scramble a.bmp", is refused instead of
    // becoming the name of the package.
    if (argc < 3 || std::string(argv[2]).rfind("--", 0) == 0)
        cli.Refuse("create", "needs the package to write first, then the files to pack");
    const std::string out = argv[2];
    cli.CheckOutput(out);
    bool scramble = false, seedGiven = false;
    uint16_t seed = PictureSeed;
    uint8_t method = MethodLzw;
    int kind = -1; // by extension
    std::string nextName, nameOption;
    std::vector<Input> inputs;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scramble") {
            scramble = true;
        } else if (a == "--seed") {
            seed = ParseSeed(cli.Value(argc, argv, i, "picture, font or a number"));
            seedGiven = true;
        } else if (a == "--method") {
            const std::string v = cli.Value(argc, argv, i, "a method");
            const auto it = Methods().find(v);
            // Refuse must not return here: the line after it reads through the iterator, which is
            // the end of the map when the word is unknown.
            if (it == Methods().end())
                cli.Refuse("--method " + Quoted(v), "not one of stored, lzw, s4, s6, s8, w4, w6, w8");
            method = it->second;
        } else if (a == "--kind") {
            // The values are int and not uint8_t so that auto can be -1, the mark ReadInput takes
            // to mean "by extension".
            static const std::map<std::string, int> kinds = {
                {"auto", -1}, {"bmp", KindBmp}, {"jpg", KindJpeg}, {"lay", KindLayer}, {"none", KindNone}};
            const std::string v = cli.Value(argc, argv, i, "a kind");
            const auto it = kinds.find(v);
            if (it == kinds.end())
                cli.Refuse("--kind " + Quoted(v), "not one of auto, bmp, jpg, lay, none");
            kind = it->second;
        } else if (a == "--name") {
            nextName = cli.Value(argc, argv, i, "an entry name");
            nameOption = "--name " + Quoted(nextName);
            // An empty nextName means that no name is waiting, so an empty --name would otherwise
            // pass as if it had not been given.
            if (nextName.empty())
                cli.Refuse(nameOption, "an entry needs a name");
            if (nextName.size() > MaxNameLength)
                cli.Refuse(nameOption, "longer than 13 characters, the most an entry name holds");
        } else if (a.size() > 1 && a[0] == '-') {
            cli.Refuse(a, "unknown option");
        } else {
            // Tested before the file is read, so the file over the limit is never loaded. A lone
            // "-" also arrives here, as a file name.
            if (inputs.size() == size_t(MaxEntries))
                cli.Refuse(a, "one file too many: a package holds at most 128 entries");
            inputs.push_back(ReadInput(a, nextName, method, kind));
            // One --name covers one file; without this the next file would get the same entry
            // name.
            nextName.clear();
        }
    }
    // A name still waiting at the end was given after the last file, or with no file at all.
    if (!nextName.empty())
        cli.Refuse(nameOption, "no file follows it");
    if (inputs.empty())
        cli.Refuse("create " + out, "no files to pack");
    // Has to run before the entries are moved out below, because it reads their names from inputs.
    WarnAboutPackage(out, inputs, scramble, seed, seedGiven);

    std::vector<PackageInput> entries;
    for (Input& in : inputs)
        entries.push_back(std::move(in.entry));
    std::vector<uint8_t> bytes;
    std::string error;
    if (!BuildPackage(entries, scramble, seed, bytes, error))
        cli.Fail(out, error);
    cli.WriteOutput(out, bytes);
    return 0;
}

// The switch has no default; the "?" after it answers for a value that is none of the listed ones.
const char* StatusText(ReadStatus s)
{
    switch (s) {
    case ReadStatus::Ok: return "ok";
    case ReadStatus::NotOpen: return "package not open";
    case ReadStatus::BadIndex: return "no such entry";
    case ReadStatus::ReadFailed: return "damaged: its bytes lie outside the file";
    // The wording names both causes because a wrong --seed and damaged bytes show up alike, as a
    // checksum that differs.
    case ReadStatus::StoredChecksum: return "damaged or another seed: stored checksum differs";
    case ReadStatus::UnpackFailed: return "damaged: cannot unpack";
    case ReadStatus::UnpackedChecksum: return "damaged: unpacked checksum differs";
    }
    return "?";
}

// The file an entry is extracted to: its name made safe as a single file
// name, and made distinct when an earlier entry took the same one.
std::string ExtractName(const std::string& entryName, int index, std::set<std::string>& taken)
{
    std::string name = entryName;
    // Separators become underscores, so a/b.bmp is written as a_b.bmp and not into a subdirectory.
    // A zero byte is replaced too, since it would end the path early when passed on as a C string.
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    // These names stand for no file or for a directory; entry 3 named ".." is written as entry3.
    if (name.empty() || name == "." || name == "..")
        name = "entry" + std::to_string(index);
    // Names are compared in lower case because A.BMP and a.bmp are one file on some file systems,
    // where the second would overwrite the first. If entry 5 repeats A.BMP it becomes 5-A.BMP.
    if (!taken.insert(LowerAscii(name)).second) {
        const std::string distinct = std::to_string(index) + "-" + name;
        cli.Warn("entry " + std::to_string(index) + " " + Quoted(entryName) +
                 " has the name of an earlier entry; "
                 "extracted as " +
                 distinct);
        name = distinct;
        taken.insert(LowerAscii(name));
    }
    return name;
}

// Both commands share the argument checks, the opening and the loop that reads every entry. A
// damaged entry does not stop the loop; it is counted, and the count decides the exit status.
int ListOrExtract(int argc, char** argv, bool extract)
{
    const std::string command = argv[1];
    std::vector<std::string> positional;
    uint16_t seed = PictureSeed;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seed")
            seed = ParseSeed(cli.Value(argc, argv, i, "picture, font or a number"));
        else if (a.size() > 1 && a[0] == '-')
            cli.Refuse(a, "unknown option");
        else
            positional.push_back(a);
    }
    const size_t wanted = extract ? 2 : 1;
    if (positional.size() < wanted)
        cli.Refuse(command, extract ? "needs the package and the directory to extract into" : "needs the package");
    if (positional.size() > wanted)
        cli.Refuse(positional[wanted], "unexpected argument");
    const std::string package = positional[0];
    // The three tests before OpenPackageFile tell a directory, a missing file and an unreadable
    // one apart; its own failure is reported with a single message about the contents.
    std::error_code ec;
    if (fs::is_directory(package, ec))
        cli.Fail(package, "is a directory; give the package file");
    if (!fs::exists(package, ec))
        cli.Fail(package, "no such file");
    if (!std::ifstream(package, std::ios::binary))
        cli.Fail(package, "cannot read (" + ErrnoText() + ")");
    // The calls below name no package: they work on the one opened here, until ClosePackage.
    if (!OpenPackageFile(package, seed))
        cli.Fail(package, "is not a package (no package signature, or the size it records is not the file's size)");
    const std::string dir = extract ? positional[1] : "";
    if (extract) {
        // The result and ec are not looked at, as the test that follows covers both cases: a
        // directory that was already there is fine, and one that could not be made is not.
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec))
            cli.Fail(dir, "cannot make this directory");
    }
    // PackageEntryAt counts from 1, while names and the indices in Shadowing count from 0. That is
    // why the note prints by + 1 and the loop looks up i - 1.
    std::vector<std::string> names;
    for (int i = 1; i <= PackageEntryCount(); ++i)
        names.push_back(PackageEntryAt(i).name);
    std::map<size_t, std::string> notes;
    for (const Shadowing& s : FindShadowedEntries(names)) {
        // An entry gets one note, and an equal name goes before being hidden.
        const size_t by = s.sameNameAs != NoEntry ? s.sameNameAs : s.hiddenBy;
        notes[s.entry] = std::string(s.sameNameAs != NoEntry ? "  (same name as" : "  (hidden by") + " entry " +
                         std::to_string(by + 1) + " " + Quoted(names[by]) + ")";
    }

    int failures = 0;
    std::set<std::string> taken;
    for (int i = 1; i <= PackageEntryCount(); ++i) {
        const PackageEntry e = PackageEntryAt(i);
        std::vector<uint8_t> data;
        // list unpacks every entry as well, though it prints no data, because its status column
        // comes from this read.
        const ReadStatus st = TryReadEntry(i, data);
        if (st != ReadStatus::Ok)
            ++failures;
        if (!extract) {
            const auto note = notes.find(size_t(i - 1));
            std::printf("%3d %-13s %-4s %-6s stored %8u unpacked %8u  %s%s\n", i, e.name.c_str(),
                        KindName(e.kind).c_str(), MethodName(e.method).c_str(), e.storedSize, e.unpackedSize,
                        StatusText(st), note == notes.end() ? "" : note->second.c_str());
            continue;
        }
        // A damaged entry is reported and gets no file. It does not reach ExtractName either, so a
        // good entry of the same name later on can still have the plain name.
        if (st != ReadStatus::Ok) {
            std::cerr << cli.Program() << ": " << package << ": entry " << i << " " << Quoted(e.name) << ": "
                      << StatusText(st) << "\n";
            continue;
        }
        const std::string path = (fs::path(dir) / ExtractName(e.name, i, taken)).string();
        cli.WriteOutput(path, data);
    }
    ClosePackage();
    // The status is 1 however many entries failed, as Help promises.
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const Content content; // the package reader and fonts this tool works with
    cli.HelpIfAsked(argc, argv);
    if (argc < 2)
        cli.Refuse("command", "missing; give create, list or extract");
    const std::string command = argv[1];
    if (command == "create")
        return Create(argc, argv);
    if (command == "list")
        return ListOrExtract(argc, argv, false);
    if (command == "extract")
        return ListOrExtract(argc, argv, true);
    // No return follows, so this relies on Refuse to end the program; falling off the end of main
    // would give status 0, which means done.
    cli.Refuse(Quoted(command), "unknown command; give create, list or extract");
}
