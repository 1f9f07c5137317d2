#pragma once
// A settings file in the INI form QSettings reads ("[Group]" sections and
// "Key=value" lines), read with QSettings and written as a record through
// RecordFile, so that a failed save never damages what the file held.
//
// Keys are QSettings key paths ("Software/Lexigrab/Name"). Values are text
// or whole numbers; a list of texts, an empty value and a byte array are kept
// as QSettings keeps them, and any other value is kept as its text.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace SettingsFile {

using Values = QMap<QString, QVariant>;

// Every key the file holds, with its value; a missing file holds none. False,
// with the reason in *error, when the file is there but cannot be read.
bool Read(const QString& path, Values* values, QString* error = nullptr);

// The text of a file holding `values`, as QSettings reads it back.
QByteArray Text(const Values& values);

// Puts `changes` into the file as it is on the disk now (keys another running
// copy of the program changed since are kept) and writes it as a record, under
// the same lock QSettings takes. On success *written, when given, is what the
// file now holds. False with the reason in *error when the file could not be
// read or written; it is then as it was.
bool Update(const QString& path, const Values& changes, Values* written = nullptr,
            QString* error = nullptr);

// Removes what a save cut short left behind: its temporary file and its lock.
// Does nothing while another running copy holds the lock.
void RemoveLeftovers(const QString& path);

}  // namespace SettingsFile
