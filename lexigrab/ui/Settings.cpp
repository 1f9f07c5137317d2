/*
 * Moves the player's settings between LexigrabSettings and the store, and turns stored names,
 * numbers and texts into levels, colours and sizes. LoadSettings creates the root key if needed,
 * reads the root values, works out the computer level and last reads the player's own key, which
 * depends on the name read before. SaveSettings writes the other way, flushes once and reloads the
 * overall record. Failed saves are reported to the player or, for the server list, in the log.
 */
#include "Settings.h"

#include "PlayerInteraction.h"
#include "SettingsStore.h"

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Lexigrab");

// Ties a stored number to its field and to the lowest and highest value accepted, both included.
// readRoot loops over the table, but SaveSettings names each value itself, so a new entry needs a
// line there too.
struct NumberValue {
    const char* name;
    int LexigrabSettings::*field;
    int low;
    int high;
};

struct FlagValue {
    const char* name;
    bool LexigrabSettings::*field;
};

// Numbers outside the range a dialog could have written keep their default.
const NumberValue kNumbers[] = {
    {"PenaltyTimeSeconds", &LexigrabSettings::penaltyTimeSeconds, 1, 35},
    {"Turn Speed", &LexigrabSettings::turnSpeedMs, 1, 999000},
    {"Turn Method", &LexigrabSettings::turnMethod, 0, 2},
    {"Letters Tidy", &LexigrabSettings::lettersTidy, 0, 2},
    {"Background Colour", &LexigrabSettings::backgroundColour, 0, 1},
    {"Name Colour", &LexigrabSettings::nameColour, 0, 2},
    {"Word Colour", &LexigrabSettings::wordColour, 0, 2},
};

const FlagValue kFlags[] = {
    {"Show Total", &LexigrabSettings::showTotal},    {"Show Individual", &LexigrabSettings::showIndividual},
    {"Show Clock", &LexigrabSettings::showClock},    {"PenaltyTime", &LexigrabSettings::penaltyTime},
    {"PenaltyWord", &LexigrabSettings::penaltyWord},
};

// Written only when LoadSettings creates the root key, so a text the player changes later is not
// put back while that key exists.
const char* const kFirstRunKeys[][2] = {
    {"F3", "Slow Down the Game Please!"},
    {"F4", "Speed the Game Up Please!"},
    {"F5", "Nice Word!"},
    {"F6", "How'd ya like that one?"},
    {"F7", "Good game."},
};

QString fKeyName(int i)
{
    return QStringLiteral("F%1").arg(i);
}

// A field keeps what it held when the store gives no value for it. The two lists, ownNames and
// serverAddresses, are rebuilt from the store instead.
void readRoot(SettingsStore& store, LexigrabSettings& s)
{
    const QString& key = kRootKey;
    if (auto v = store.readString(key, QStringLiteral("Name"), 250))
        s.name = *v;
    s.ownNames.clear();
    for (int i = 0;; ++i) {
        auto v = store.readString(key, QStringLiteral("OwnName%1").arg(i), 50);
        // The first missing or empty entry ends the list: with only OwnName0 and OwnName2 stored,
        // just OwnName0 is read.
        if (!v || v->isEmpty())
            break;
        s.ownNames << *v;
    }
    for (const FlagValue& f : kFlags)
        if (auto v = store.readNumber(key, QString::fromLatin1(f.name)))
            s.*f.field = *v != 0;
    for (const NumberValue& n : kNumbers) {
        if (auto v = store.readNumber(key, QString::fromLatin1(n.name))) {
            // A negative int is saved as a large unsigned number; the cast turns it back, so
            // 4294967295 is tested as -1 and fails every low bound in the table.
            const int value = static_cast<std::int32_t>(*v);
            if (value >= n.low && value <= n.high)
                s.*n.field = value;
        }
    }
    // The texts are taken as stored. letterSizeValue and letterSpacingValue apply the limits on
    // use, and CpuLevelNumber deals with an unknown level.
    if (auto v = store.readString(key, QStringLiteral("Letter Spacing"), 20))
        s.letterSpacing = *v;
    if (auto v = store.readString(key, QStringLiteral("Letter Size"), 20))
        s.letterSize = *v;
    if (auto v = store.readString(key, QStringLiteral("Cpu Level"), 20))
        s.cpuLevel = *v;
    for (int i = 3; i <= 14; ++i)
        if (auto v = store.readString(key, fKeyName(i), 250))
            s.fKeys[size_t(i)] = *v;
    s.serverAddresses = ReadServerAddresses(store);
}

// Reading needs no write access: a store that cannot be written still gives
// the player's skill and statistics.
void readPlayer(SettingsStore& store, PlayerInteraction& ui, LexigrabSettings& s)
{
    const QString key = PlayerKey(s.name);
    if (!store.keyExists(key) && !store.createKey(key))
        ui.message(ConfigurationMessage(kErrorCreating, store, QString()), kTitle);
    // A missing skill becomes the default instead of keeping the previous one, which may belong to
    // another name.
    s.skill = store.readString(key, QStringLiteral("Skill"), 30).value_or(kDefaultSkill);
    ReadOverall(store, s.name, s.overall);
}

} // namespace

// Joins the message, a blank line, notSaved if given, the reason and the closing lines. When the
// store has no reason to give, the message stands alone and notSaved is dropped.
QString ConfigurationMessage(const QString& text, const SettingsStore& store, const QString& notSaved)
{
    const QString why = store.lastError();
    if (why.isEmpty())
        return text;
    QString out = text + QStringLiteral("\n\n");
    if (!notSaved.isEmpty())
        out += notSaved + u'\n';
    return out + why +
           QStringLiteral("\nThe file keeps what it held before. "
                          "Lexigrab tries again at its next save.");
}

// Number 2 and any number outside the range give black.
QColor TeamColour(int number)
{
    switch (number) {
    case 0: return QColor(0, 0, 255);
    case 1: return QColor(11, 132, 62);
    default: return QColor(0, 0, 0);
    }
}

QColor BackgroundColour(int number)
{
    return number == 1 ? QColor(190, 255, 255) : QColor(255, 255, 255);
}

const QStringList& CpuLevelNames()
{
    static const QStringList names = {QStringLiteral("None"),   QStringLiteral("Beginner"),
                                      QStringLiteral("Novice"), QStringLiteral("Intermediate"),
                                      QStringLiteral("Expert"), QStringLiteral("Master")};
    return names;
}

const QStringList& PlayerSkillNames()
{
    static const QStringList names = {QStringLiteral("Beginner"), QStringLiteral("Novice"),
                                      QStringLiteral("Intermediate"), QStringLiteral("Expert")};
    return names;
}

// The result is not the position in CpuLevelNames: "Beginner" is entry 1 there but level 4 here.
// The comparison is exact, so "expert" in lower case counts as unknown.
int CpuLevelNumber(const QString& name, int previous)
{
    static const struct {
        const char* name;
        int level;
    } levels[] = {{"Master", 0}, {"Expert", 1}, {"Intermediate", 2}, {"Novice", 3}, {"Beginner", 4}, {"None", 1000}};
    for (const auto& l : levels)
        if (name == QLatin1String(l.name))
            return l.level;
    return previous;
}

// Text that is not a whole number gives 20; a number out of range moves to the nearest limit, so
// "40" becomes 35 and "0" becomes 1.
int LexigrabSettings::letterSizeValue() const
{
    bool ok = false;
    const int v = letterSize.trimmed().toInt(&ok);
    return ok ? std::clamp(v, 1, 35) : 20;
}

double LexigrabSettings::letterSpacingValue() const
{
    bool ok = false;
    const double v = letterSpacing.trimmed().toDouble(&ok);
    return ok && v == v ? std::clamp(v, 1.0, 3.0) : 1.3;
}

void LoadSettings(SettingsStore& store, PlayerInteraction& ui, LexigrabSettings& s)
{
    if (!store.keyExists(kRootKey)) {
        if (!store.createKey(kRootKey)) {
            ui.message(ConfigurationMessage(kErrorCreating, store, QString()), kTitle);
            return;
        }
        // Stored before readRoot runs, so the first-run values reach the settings through the same
        // reads as on later starts.
        bool ok = store.writeString(kRootKey, QStringLiteral("ServerIP0"), kBuiltInLobbyAddress);
        for (const auto& [name, text] : kFirstRunKeys)
            ok = store.writeString(kRootKey, QString::fromLatin1(name), QString::fromLatin1(text)) && ok;
        // flush stands first in the condition so that it runs even when one of the writes failed.
        if (!store.flush() || !ok)
            ui.message(ConfigurationMessage(kErrorCreating, store, QString()), kTitle);
    }
    readRoot(store, s);
    // Has to follow readRoot, which sets cpuLevel; an unknown name leaves the number as it was.
    s.cpuLevelNumber = CpuLevelNumber(s.cpuLevel, s.cpuLevelNumber);
    readPlayer(store, ui, s);
}

// Values go into the store even when it cannot be written now: the next flush
// that works saves them.
void SaveSettings(SettingsStore& store, PlayerInteraction& ui, LexigrabSettings& s)
{
    const QString& key = kRootKey;
    bool ok = true;
    auto num = [&](const char* name, int value) {
        // The write stands before `&& ok`, so one failure does not keep the later values out of
        // the store, yet ok stays false to the end.
        ok = store.writeNumber(key, QString::fromLatin1(name), std::uint32_t(value)) && ok;
    };
    auto str = [&](const char* name, const QString& value) {
        ok = store.writeString(key, QString::fromLatin1(name), value) && ok;
    };
    str("Name", s.name);
    num("Show Total", s.showTotal);
    num("Show Individual", s.showIndividual);
    num("Show Clock", s.showClock);
    num("PenaltyTime", s.penaltyTime);
    num("PenaltyTimeSeconds", s.penaltyTimeSeconds);
    num("PenaltyWord", s.penaltyWord);
    num("Turn Speed", s.turnSpeedMs);
    num("Turn Method", s.turnMethod);
    str("Letter Spacing", s.letterSpacing);
    str("Letter Size", s.letterSize);
    str("Cpu Level", s.cpuLevel);
    num("Letters Tidy", s.lettersTidy);
    num("Background Colour", s.backgroundColour);
    num("Name Colour", s.nameColour);
    num("Word Colour", s.wordColour);
    for (int i = 3; i <= 12; ++i)
        ok = store.writeString(key, fKeyName(i), s.fKeys[size_t(i)]) && ok;
    // The skill belongs to the player, so it goes under the key of the name being saved, not under
    // the root key.
    ok = store.writeString(PlayerKey(s.name), QStringLiteral("Skill"), s.skill) && ok;
    ok = store.flush() && ok;
    if (!ok)
        ui.message(ConfigurationMessage(kErrorCreating, store, QStringLiteral("Your options could not be saved.")),
                   kTitle);
    ReloadOverall(store, ui, s);
}

void ReloadOverall(SettingsStore& store, PlayerInteraction& ui, LexigrabSettings& s)
{
    if (!ReadOverall(store, s.name, s.overall))
        ui.message(ConfigurationMessage(kErrorOpening, store, QString()), kTitle);
}

// Stops at the first failed write and then skips the flush, unlike SaveSettings, which tries
// everything.
void SaveNameList(SettingsStore& store, PlayerInteraction& ui, const LexigrabSettings& s)
{
    bool ok = true;
    for (int i = 0; ok && i < s.ownNames.size(); ++i)
        ok = store.writeString(kRootKey, QStringLiteral("OwnName%1").arg(i), s.ownNames[i]);
    if (!ok || !store.flush())
        ui.message(ConfigurationMessage(kErrorOpening, store, QStringLiteral("Your list of names could not be saved.")),
                   kTitle);
}

QString ReadSkill(SettingsStore& store, const QString& name)
{
    return store.readString(PlayerKey(name), QStringLiteral("Skill"), 30).value_or(kDefaultSkill);
}

QStringList ReadServerAddresses(SettingsStore& store)
{
    QStringList out;
    // There is no upper limit; the first gap or empty entry ends the loop, so addresses must be
    // numbered from 0 without a break.
    for (int i = 0;; ++i) {
        auto v = store.readString(kRootKey, QStringLiteral("ServerIP%1").arg(i), 50);
        if (!v || v->isEmpty())
            break;
        out << *v;
    }
    return out;
}

// Tries every address even after a failure, then flushes; the result is true only if all the
// writes and the flush worked.
bool WriteServerAddresses(SettingsStore& store, const QStringList& addresses)
{
    bool ok = true;
    for (int i = 0; i < addresses.size(); ++i)
        ok = store.writeString(kRootKey, QStringLiteral("ServerIP%1").arg(i), addresses[i]) && ok;
    ok = store.flush() && ok;
    if (!ok)
        qWarning("lexigrab: the lobby server list was not saved: %s", qUtf8Printable(store.lastError()));
    return ok;
}
