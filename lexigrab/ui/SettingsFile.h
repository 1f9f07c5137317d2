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

class SettingsFile {
public:
    using Values = QMap<QString, QVariant>;

    explicit SettingsFile(const QString& path) : path_(path) {}
    const QString& path() const { return path_; }

    // Every key the file holds, with its value; a missing file holds none.
    // False, with the reason in *error, when the file is there but cannot be read.
    bool read(Values* values, QString* error = nullptr);

    // Puts `changes` into the file as it is on the disk now (keys another running
    // copy of the program changed since are kept) and writes it as a record,
    // under the same lock QSettings takes. On success *written, when given, is
    // what the file now holds. False with the reason in *error when the file
    // could not be read or written; it is then as it was.
    bool update(const Values& changes, Values* written = nullptr, QString* error = nullptr);

    // Removes what a save cut short left behind: its temporary file and its
    // lock. Does nothing while another running copy holds the lock.
    void removeLeftovers() const;

    // The text of a file holding `values`, as QSettings reads it back.
    static QByteArray text(const Values& values);

private:
    // Which file was there: a file written anew has a new inode.
    struct Stamp {
        bool exists = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampNow() const;

    QString path_;
    // The file as this object last read or wrote it. QSettings keeps what it
    // read by name, size and time to the millisecond, which a quick second save
    // can share; a file known here by its inode is never read again.
    bool knownValid_ = false;
    Stamp known_;
    Values knownValues_;
};
