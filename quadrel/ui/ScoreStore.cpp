#include "ScoreStore.h"

#include <QSettings>

using quadrel::HighScoreTable;

namespace {

QString Key(const char* name, int rank)
{
    return QStringLiteral("Settings/") + QLatin1String(name) + QString::number(rank);
}

} // namespace

HighScoreTable ScoreStore::Load() const
{
    const QSettings settings(QStringLiteral("Quadrel"), QStringLiteral("Quadrel"));
    HighScoreTable table;
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        const QString defaultName = QString::fromStdString(HighScoreTable::DefaultName(rank));
        const QString defaultScore = QString::number(HighScoreTable::DefaultScore(rank));
        const QString name = settings.value(Key("Name", rank), defaultName).toString();
        const QString score = settings.value(Key("Score", rank), defaultScore).toString();
        table.Set(rank, name.toStdString(), HighScoreTable::ParseScore(score.toStdString()));
    }
    return table;
}

bool ScoreStore::Save(const HighScoreTable& table, QString* error) const
{
    QSettings settings(QStringLiteral("Quadrel"), QStringLiteral("Quadrel"));
    for (int rank = 1; rank <= HighScoreTable::kEntries; ++rank) {
        settings.setValue(Key("Name", rank), QString::fromStdString(table.At(rank).name));
        settings.setValue(Key("Score", rank), QString::number(table.At(rank).score));
    }
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    if (error)
        *error = settings.fileName();
    return false;
}
