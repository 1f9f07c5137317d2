#pragma once
// SettingsStore in the player's own configuration file, in the form QSettings
// keeps (INI). The file is read once when the store is opened; writes go to
// memory at once and to the file at flush(), through RecordFile, so that a
// failed save leaves the file as it was. Writes that could not be saved stay
// pending and go out with the next flush().
//
// Opening the store removes what a save cut short (a kill, a power cut) left
// behind beside the file.
//
// A key path "A\B\C" becomes the group "A/B/C". Key parts and value names may
// hold any text (player names included): '/', '\' and '%' are written as %2F,
// %5C and %25, so a name can never reach into another key.
#include "SettingsFile.h"
#include "SettingsStore.h"

class QtSettingsStore : public SettingsStore {
public:
    // The per-user store of this program.
    QtSettingsStore();
    // A store kept in the given file; used for tests and tools.
    explicit QtSettingsStore(const QString& fileName);

    bool keyExists(const QString& key) override;
    // False, with lastError() saying why, when the file cannot be written.
    bool createKey(const QString& key) override;
    std::optional<QString> readString(const QString& key, const QString& name, int maxChars) override;
    std::optional<std::uint32_t> readNumber(const QString& key, const QString& name) override;
    bool writeString(const QString& key, const QString& name, const QString& value) override;
    bool writeNumber(const QString& key, const QString& name, std::uint32_t value) override;
    bool flush() override;
    QString lastError() const override { return lastError_; }

    const QString& fileName() const { return file_.path(); }

    // The group path used for a key path; exposed for tests.
    static QString groupFor(const QString& key);
    static QString encodePart(const QString& part);

private:
    void write(const QString& key, const QString& name, const QVariant& value);

    SettingsFile file_;
    SettingsFile::Values values_;  // what reads see: the file as read, with every write since
    SettingsFile::Values pending_; // writes not yet in the file
    QString lastError_;
};
