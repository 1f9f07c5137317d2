#pragma once
// Won, lost and tied games and the longest word of one side, as kept in the
// per-player key "Software\Lexigrab\<name>" (values "OOwn..") and the
// per-opponent key "Software\Lexigrab\<name>\<opponent>" ("AOwn.." for the
// player, "AOpp.." for the opponent).
#include <QString>

#include <cstdint>

class SettingsStore;

struct SideRecord {
    std::uint32_t won = 0;
    std::uint32_t lost = 0;
    std::uint32_t tied = 0;
    QString longest;

    bool operator==(const SideRecord&) const = default;
};

struct OpponentRecord {
    SideRecord own;
    SideRecord opponent;
};

QString PlayerKey(const QString& name);
QString OpponentKey(const QString& name, const QString& opponent);

// Missing values read as 0 or empty. What is stored is read whether or not the
// store can be written; false when the key neither exists nor can be made.
bool ReadOverall(SettingsStore& store, const QString& name, SideRecord& record);
bool ReadAgainst(SettingsStore& store, const QString& name, const QString& opponent, OpponentRecord& record);
// False when the values could not be saved (SettingsStore::lastError says why).
bool WriteOverall(SettingsStore& store, const QString& name, const SideRecord& record);
bool WriteAgainst(SettingsStore& store, const QString& name, const QString& opponent, const OpponentRecord& record);

// `word` replaces `stored` when it is strictly longer.
void KeepLongest(QString& stored, const QString& word);
