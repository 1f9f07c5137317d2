#pragma once
// The records a player keeps between runs, in the program's own data folder:
// the puzzle in progress ("puzzle.txt") and the best time for each shape and
// piece count ("best-times.txt"). Reads never trust the files; a damaged file
// is set aside so that it is reported once and never read again.

#include <QString>

#include "PuzzleRecords.h"
#include "RecordFile.h"

class CPlayerRecords {
public:
    enum class ELoad { None, Loaded, Damaged };

    // folder: where the files live; by default the program's data folder.
    explicit CPlayerRecords(QString folder = QString());

    QString ProgressPath() const;
    QString BestTimesPath() const;

    // Damaged: problem says why, and the file was set aside.
    ELoad LoadProgress(mendora::SPuzzleProgress& progress, QString& problem) const;
    bool SaveProgress(const mendora::SPuzzleProgress& progress, QString& error) const;
    // Removes the puzzle in progress (there is none to offer); true when none is left.
    bool ForgetProgress() const;

    ELoad LoadBestTimes(mendora::CBestTimes& times, QString& problem) const;
    bool SaveBestTimes(const mendora::CBestTimes& times, QString& error) const;

    // Tests make chosen steps of every write fail.
    void SetFaultForTesting(RecordFault fault) { m_fault = std::move(fault); }

private:
    QString m_folder;
    RecordFault m_fault;
};
