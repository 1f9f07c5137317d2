#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// A settings file in the INI form QSettings reads ("[Group]" sections and
// "Key=value" lines), read with QSettings and written as a record through
// RecordFile, so that a failed save never damages what the file held.
//
// Keys are QSettings key paths ("Settings/Name1"). Values are text or whole
// numbers; a list of texts, an empty value and a byte array are kept as
// QSettings keeps them, and any other value is kept as its text.
namespace SettingsFile {

using Values = QMap<QString, QVariant>;

// Every key the file holds with its value. A missing or unreadable file holds
// nothing.
Values Read(const QString& path);

// The text of a file holding `values`, as QSettings reads it back.
QByteArray Text(const Values& values);

// Puts `changes` into the file as it is now on the disk (keys changed by
// another running copy of the program since it was read are kept) and writes
// it as a record. Returns false with the reason in *error when it could not
// be written, or when the file is there but cannot be read (it may hold more
// than this program knows); the file is then as it was.
bool Update(const QString& path, const Values& changes, QString* error = nullptr);

// Removes what a save cut short left behind: its temporary file and its
// lock. Does nothing while another running copy holds the lock.
void RemoveLeftovers(const QString& path);

} // namespace SettingsFile
