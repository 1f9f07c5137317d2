// Saves the high-score table the way the game does, for tests that need the
// write to happen in a process of its own: one killed in the middle of the
// write, or one run on a small disk of its own.
//
// usage: quadrel-record-probe <file> save <name> <score>
//        quadrel-record-probe <file> kill-at <create|write|sync|close|rename>
// Exits 0 when the table was saved, 1 with the reason on stderr when not.
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "RecordFile.h"
#include "ScoreStore.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: quadrel-record-probe <file> save <name> <score> | kill-at <step>\n");
        return 2;
    }
    const ScoreStore store(QString::fromLocal8Bit(argv[1]));
    quadrel::HighScoreTable table = store.Load();
    if (std::strcmp(argv[2], "save") == 0 && argc == 5) {
        table.Insert(1, argv[3], std::atoi(argv[4]));
    } else if (std::strcmp(argv[2], "kill-at") == 0) {
        const struct {
            const char* name;
            RecordFile::Step step;
        } steps[] = {{"create", RecordFile::Step::Create},
                     {"write", RecordFile::Step::Write},
                     {"sync", RecordFile::Step::Sync},
                     {"close", RecordFile::Step::Close},
                     {"rename", RecordFile::Step::Rename}};
        for (const auto& s : steps) {
            if (std::strcmp(argv[3], s.name) == 0) {
                const RecordFile::Step at = s.step;
                RecordFile::SetFaultHook([at](RecordFile::Step step) {
                    if (step == at)
                        std::raise(SIGKILL);
                    return 0;
                });
            }
        }
        table.Insert(1, "Killed", 99999);
    } else {
        std::fprintf(stderr, "quadrel-record-probe: unknown command %s\n", argv[2]);
        return 2;
    }
    QString error;
    if (store.Save(table, &error))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}
