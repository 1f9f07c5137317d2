// Fuzzes reading the stored settings: any text in any value must load into
// usable settings (sizes, speeds and colour numbers in their ranges) without
// reading out of bounds. Input: lines "name=value", read as the root key.
#include "PlayerInteraction.h"
#include "Settings.h"
#include "SettingsStore.h"

#include <QDialog>
#include <QHash>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Holds the parsed input as the values of the root key. Reading another key or an unlisted name
// gives nullopt, like a missing entry. Writes report success but are dropped, so nothing written
// during a load can be read back.
class MemoryStore : public SettingsStore {
public:
    QHash<QString, QString> values;
    // Input without a usable line leaves the map empty, and the root key then counts as missing.
    bool keyExists(const QString& key) override { return key == kRootKey && !values.isEmpty(); }
    bool createKey(const QString&) override { return true; }
    std::optional<QString> readString(const QString& key, const QString& name, int max) override
    {
        if (key != kRootKey || !values.contains(name))
            return std::nullopt;
        return values.value(name).left(max);
    }
    std::optional<std::uint32_t> readNumber(const QString& key, const QString& name) override
    {
        if (key != kRootKey || !values.contains(name))
            return std::nullopt;
        bool ok = false;
        const qlonglong n = values.value(name).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        // The cast wraps modulo 2^32: "-1" arrives as 4294967295 and "4294967297" as 1.
        return std::uint32_t(n);
    }
    bool writeString(const QString&, const QString&, const QString&) override { return true; }
    bool writeNumber(const QString&, const QString&, std::uint32_t) override { return true; }
    bool flush() override { return true; }
};

class Silent : public PlayerInteraction {
public:
    void message(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
    int runDialog(QDialog&) override { return 0; }
    bool openUrl(const QUrl&) override { return false; }
};

} // namespace

// A value out of range ends in abort(), which libFuzzer reports as a crash together with the
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryStore store;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : text.split(u'\n')) {
        // The first '=' splits the line, so "a=b=c" stores "b=c" under "a". Lines without '=' (-1)
        // or with an empty name (0) are skipped, and a repeated name keeps its last value.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            store.values.insert(line.left(eq), line.mid(eq + 1));
    }
    Silent ui;
    LexigrabSettings s;
    LoadSettings(store, ui, s);
    const int size20 = s.letterSizeValue();
    const double spacing = s.letterSpacingValue();
    // The spacing test is a negated range so that NaN, which fails both comparisons, aborts too.
    if (size20 < 1 || size20 > 35 || !(spacing >= 1.0 && spacing <= 3.0))
        std::abort();
    if (s.turnSpeedMs < 1 || s.turnMethod < 0 || s.turnMethod > 2)
        std::abort();
    if (s.lettersTidy < 0 || s.lettersTidy > 2 || s.nameColour < 0 || s.nameColour > 2)
        std::abort();
    if (s.penaltyTimeSeconds < 1 || s.penaltyTimeSeconds > 35)
        std::abort();
    (void)TeamColour(s.wordColour);
    (void)BackgroundColour(s.backgroundColour);
    return 0;
}
