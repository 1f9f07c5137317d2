#include "Statistics.h"

#include "Settings.h"
#include "SettingsStore.h"

namespace {

constexpr int kWordChars = 30;

void readSide(SettingsStore& store, const QString& key, const QString& prefix, SideRecord& r)
{
    r.won = store.readNumber(key, prefix + QStringLiteral("GW")).value_or(0);
    r.lost = store.readNumber(key, prefix + QStringLiteral("GL")).value_or(0);
    r.tied = store.readNumber(key, prefix + QStringLiteral("GT")).value_or(0);
    r.longest = store.readString(key, prefix + QStringLiteral("LW"), kWordChars).value_or(QString());
}

bool writeSide(SettingsStore& store, const QString& key, const QString& prefix, const SideRecord& r)
{
    bool ok = store.writeNumber(key, prefix + QStringLiteral("GW"), r.won);
    ok = store.writeNumber(key, prefix + QStringLiteral("GL"), r.lost) && ok;
    ok = store.writeNumber(key, prefix + QStringLiteral("GT"), r.tied) && ok;
    ok = store.writeString(key, prefix + QStringLiteral("LW"), r.longest) && ok;
    return ok;
}

// A key opens when it exists or can be made. What it holds is read either way:
// reading never needs write access.
bool opens(SettingsStore& store, const QString& key)
{
    return store.keyExists(key) || store.createKey(key);
}

} // namespace

QString PlayerKey(const QString& name)
{
    return kRootKey + u'\\' + name;
}

QString OpponentKey(const QString& name, const QString& opponent)
{
    return PlayerKey(name) + u'\\' + opponent;
}

bool ReadOverall(SettingsStore& store, const QString& name, SideRecord& record)
{
    record = SideRecord{};
    const QString key = PlayerKey(name);
    readSide(store, key, QStringLiteral("OOwn"), record);
    return opens(store, key);
}

bool ReadAgainst(SettingsStore& store, const QString& name, const QString& opponent, OpponentRecord& record)
{
    record = OpponentRecord{};
    const QString key = OpponentKey(name, opponent);
    readSide(store, key, QStringLiteral("AOwn"), record.own);
    readSide(store, key, QStringLiteral("AOpp"), record.opponent);
    return opens(store, key);
}

// The values go into the store even when it cannot be written now: they are
// read from there for the rest of the run and saved by the next flush that works.
bool WriteOverall(SettingsStore& store, const QString& name, const SideRecord& record)
{
    const QString key = PlayerKey(name);
    const bool ok = writeSide(store, key, QStringLiteral("OOwn"), record);
    return store.flush() && ok;
}

bool WriteAgainst(SettingsStore& store, const QString& name, const QString& opponent, const OpponentRecord& record)
{
    const QString key = OpponentKey(name, opponent);
    bool ok = writeSide(store, key, QStringLiteral("AOwn"), record.own);
    ok = writeSide(store, key, QStringLiteral("AOpp"), record.opponent) && ok;
    return store.flush() && ok;
}

void KeepLongest(QString& stored, const QString& word)
{
    if (word.size() > stored.size())
        stored = word;
}
