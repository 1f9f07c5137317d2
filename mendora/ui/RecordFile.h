#pragma once
// The player's record files on disk. A record is replaced whole or not at
// all: the bytes go to a new file in the same folder, every write and the
// close are checked, the file is flushed to the disk and renamed over the old
// one, and the folder is flushed. On any failure before the rename the old
// file stays exactly as it was and the new one is removed; error then holds a
// readable reason.

#include <QByteArray>
#include <QString>
#include <functional>

enum class ERecordStep { CreateFolder, Open, Write, Sync, Close, Rename, SyncFolder };

// Tests pass a hook that makes a chosen step fail as if the disk had refused
// it (the step is not carried out).
using RecordFault = std::function<bool(ERecordStep)>;

bool WriteRecordFile(const QString& path, const QByteArray& bytes, QString& error, const RecordFault& fault = {});

enum class ERecordRead { Missing, Read, Failed };

// Reads a whole record of at most maxBytes; a longer file fails.
ERecordRead ReadRecordFile(const QString& path, qint64 maxBytes, QByteArray& bytes, QString& error);

// Moves a damaged record out of the way (to path + ".damaged"), so that it is
// neither read again nor lost; false when it could not be moved.
bool SetRecordAside(const QString& path);
