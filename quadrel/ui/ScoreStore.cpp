/*
 * Converts the high-score table to and from numbered name and score entries in a settings file.
 * Both directions build their keys with Key(), so what Save() writes is found again by Load().
 */
#include "ScoreStore.h"

#include <QSettings>

#include "SettingsFile.h"

using quadrel::HighScoreTable;

namespace {

// Rank 3 with "Name" gives "Settings/Name3".
QString Key(const char* name, int rank)
{
    return QStringLiteral("Settings/") + QLatin1String(name) + QString::number(rank);
}

} // namespace

// The temporary QSettings only supplies the platform's path for the user's settings; reading and
// writing go through SettingsFile.
ScoreStore::ScoreStore()
    : fileName_(
          QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quadrel"), QStringLiteral("Quadrel"))
              .fileName())
{}

ScoreStore::ScoreStore(const QString& fileName) : fileName_(fileName) {}

HighScoreTable ScoreStore::Load() const
{
    SettingsFile::RemoveLeftovers(fileName_);
    const SettingsFile::Values stored = SettingsFile::Read(fileName_);
    HighScoreTable table;
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        const QString defaultName = QString::fromStdString(HighScoreTable::DefaultName(rank));
        const QString defaultScore = QString::number(HighScoreTable::DefaultScore(rank));
        // Defaults apply to each key separately, so an entry lacking only its score keeps its
        // stored name.
        const QString name = stored.value(Key("Name", rank), defaultName).toString();
        const QString score = stored.value(Key("Score", rank), defaultScore).toString();
        table.Set(rank, name.toStdString(), HighScoreTable::ParseScore(score.toStdString()));
    }
    // Stored ranks may be out of order, for instance when defaults were mixed in above.
    table.SortByScore();
    return table;
}

bool ScoreStore::Save(const HighScoreTable& table, QString* error) const
{
    SettingsFile::Values entries;
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        entries.insert(Key("Name", rank), QString::fromStdString(table.At(rank).name));
        entries.insert(Key("Score", rank), table.At(rank).score);
    }
    return SettingsFile::Update(fileName_, entries, error);
}
