/*
 * Keeps settings in a sorted map of "group/name" paths. Reads are answered from values_; writes go
 * to both values_ and pending_, and flush() hands the pending ones to the file.
 */
#include "QtSettingsStore.h"

#include "RecordFile.h"

#include <QSettings>
#include <QStringList>

#include <cstdint>

namespace {

// The QSettings object serves only to tell where the platform keeps the file.
QString nativeFileName()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lexigrab"),
                     QStringLiteral("Lexigrab"))
        .fileName();
}

} // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(nativeFileName()) {}

QtSettingsStore::QtSettingsStore(const QString& fileName) : file_(fileName)
{
    file_.removeLeftovers();
    // An unreadable file reads as empty; flush() never writes over it.
    file_.read(&values_, &lastError_);
}

// Escaping '%' as well keeps names distinct: "a/b" becomes "a%2Fb", while a literal "a%2Fb"
// becomes "a%252Fb".
QString QtSettingsStore::encodePart(const QString& part)
{
    QString out;
    out.reserve(part.size());
    for (QChar c : part) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    // QSettings drops empty groups; an empty part still needs a name of its own.
    return out.isEmpty() ? QStringLiteral("%00") : out;
}

QString QtSettingsStore::groupFor(const QString& key)
{
    QStringList parts;
    for (const QString& part : key.split(u'\\'))
        parts << encodePart(part);
    return parts.join(u'/');
}

bool QtSettingsStore::keyExists(const QString& key)
{
    // The closing slash keeps "A/B" from matching "A/BC". The first path not below the prefix
    // settles it, as the map is sorted. A key without values does not exist.
    const QString prefix = groupFor(key) + u'/';
    const auto first = values_.lowerBound(prefix);
    return first != values_.cend() && first.key().startsWith(prefix);
}

bool QtSettingsStore::createKey(const QString&)
{
    // Groups come into being with their first value; all that can fail is writing.
    return RecordFile::CanWrite(file_.path(), &lastError_);
}

std::optional<QString> QtSettingsStore::readString(const QString& key, const QString& name, int maxChars)
{
    const QVariant v = values_.value(groupFor(key) + u'/' + encodePart(name));
    if (!v.isValid() || !v.canConvert<QString>())
        return std::nullopt;
    // A list passes canConvert(), but one with several entries would turn into an empty string.
    if (v.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return v.toString().left(maxChars);
}

std::optional<std::uint32_t> QtSettingsStore::readNumber(const QString& key, const QString& name)
{
    const QVariant v = values_.value(groupFor(key) + u'/' + encodePart(name));
    if (!v.isValid())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    // Accepts signed and unsigned 32-bit figures: "-1" and "4294967295" both read as 4294967295,
    // and "4294967296" is refused.
    if (!ok || n < INT32_MIN || n > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(n);
}

void QtSettingsStore::write(const QString& key, const QString& name, const QVariant& value)
{
    const QString path = groupFor(key) + u'/' + encodePart(name);
    values_.insert(path, value);
    pending_.insert(path, value);
}

bool QtSettingsStore::writeString(const QString& key, const QString& name, const QString& value)
{
    // Success means held in memory; a failed save shows up at flush().
    write(key, name, value);
    return true;
}

bool QtSettingsStore::writeNumber(const QString& key, const QString& name, std::uint32_t value)
{
    // Kept as the signed figure so the file reads naturally; read back as 32 bits.
    write(key, name, static_cast<qint32>(value));
    return true;
}

bool QtSettingsStore::flush()
{
    if (pending_.isEmpty())
        return true;
    SettingsFile::Values written;
    if (!file_.update(pending_, &written, &lastError_))
        return false;
    // Replaced only after a successful update, so after a failure reads still give the unsaved
    // values.
    values_ = std::move(written);
    pending_.clear();
    lastError_.clear();
    return true;
}
