#include "QtSettingsStore.h"

#include <QStringList>

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Lexigrab"),
                                            QStringLiteral("Lexigrab"))) {}

QtSettingsStore::QtSettingsStore(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

QString QtSettingsStore::encodePart(const QString& part) {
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

QString QtSettingsStore::groupFor(const QString& key) {
  QStringList parts;
  for (const QString& part : key.split(u'\\')) parts << encodePart(part);
  return parts.join(u'/');
}

bool QtSettingsStore::keyExists(const QString& key) {
  settings_->beginGroup(groupFor(key));
  const bool exists = !settings_->childKeys().isEmpty() || !settings_->childGroups().isEmpty();
  settings_->endGroup();
  return exists;
}

bool QtSettingsStore::createKey(const QString&) {
  // Groups come into being with their first value; all that can fail is writing.
  return settings_->isWritable();
}

std::optional<QString> QtSettingsStore::readString(const QString& key, const QString& name,
                                                   int maxChars) {
  const QVariant v = settings_->value(groupFor(key) + u'/' + encodePart(name));
  if (!v.isValid() || !v.canConvert<QString>()) return std::nullopt;
  if (v.typeId() == QMetaType::QStringList) return std::nullopt;
  return v.toString().left(maxChars);
}

std::optional<std::uint32_t> QtSettingsStore::readNumber(const QString& key, const QString& name) {
  const QVariant v = settings_->value(groupFor(key) + u'/' + encodePart(name));
  if (!v.isValid()) return std::nullopt;
  bool ok = false;
  const qlonglong n = v.toString().trimmed().toLongLong(&ok);
  if (!ok || n < INT32_MIN || n > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

bool QtSettingsStore::writeString(const QString& key, const QString& name, const QString& value) {
  if (!settings_->isWritable()) return false;
  settings_->setValue(groupFor(key) + u'/' + encodePart(name), value);
  return true;
}

bool QtSettingsStore::writeNumber(const QString& key, const QString& name, std::uint32_t value) {
  if (!settings_->isWritable()) return false;
  // Kept as the signed figure so the file reads naturally; read back as 32 bits.
  settings_->setValue(groupFor(key) + u'/' + encodePart(name), static_cast<qint32>(value));
  return true;
}

bool QtSettingsStore::flush() {
  settings_->sync();
  return settings_->status() == QSettings::NoError;
}
