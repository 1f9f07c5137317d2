#pragma once
// SettingsStore on QSettings, in the player's own configuration file.
//
// A key path "A\B\C" becomes the group "A/B/C". Key parts and value names may
// hold any text (player names included): '/', '\' and '%' are written as %2F,
// %5C and %25, so a name can never reach into another key.
#include "SettingsStore.h"

#include <QSettings>

#include <memory>

class QtSettingsStore : public SettingsStore {
 public:
  // The per-user store of this program.
  QtSettingsStore();
  // A store kept in the given file (ini format); used for tests and tools.
  explicit QtSettingsStore(const QString& fileName);

  bool keyExists(const QString& key) override;
  bool createKey(const QString& key) override;
  std::optional<QString> readString(const QString& key, const QString& name,
                                    int maxChars) override;
  std::optional<std::uint32_t> readNumber(const QString& key, const QString& name) override;
  bool writeString(const QString& key, const QString& name, const QString& value) override;
  bool writeNumber(const QString& key, const QString& name, std::uint32_t value) override;
  bool flush() override;

  // The group path used for a key path; exposed for tests.
  static QString groupFor(const QString& key);
  static QString encodePart(const QString& part);

 private:
  std::unique_ptr<QSettings> settings_;
};
