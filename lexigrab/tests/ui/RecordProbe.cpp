// Saves a player's statistics the way the game does, for tests that need the
// write to happen in a process of its own: one killed in the middle of the
// write, or one run on a small disk of its own.
//
// usage: lexigrab-record-probe <file> save <name> <games won>
//        lexigrab-record-probe <file> kill-at <create|write|sync|close|rename>
// Exits 0 when the statistics were saved, 1 with the reason on stderr when not.
#include "QtSettingsStore.h"
#include "RecordFile.h"
#include "Statistics.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: lexigrab-record-probe <file> save <name> <won> | kill-at <step>\n");
        return 2;
    }
    QtSettingsStore store(QString::fromLocal8Bit(argv[1]));
    QString name = QStringLiteral("Killed");
    SideRecord record{7, 7, 7, QStringLiteral("INTERRUPTED")};
    if (std::strcmp(argv[2], "save") == 0 && argc == 5) {
        name = QString::fromLocal8Bit(argv[3]);
        record.won = std::uint32_t(std::atoi(argv[4]));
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
            if (std::strcmp(argv[3], s.name) != 0)
                continue;
            const RecordFile::Step at = s.step;
            RecordFile::SetFaultHook([at](RecordFile::Step step) {
                if (step == at)
                    std::raise(SIGKILL);
                return 0;
            });
        }
    } else {
        std::fprintf(stderr, "lexigrab-record-probe: unknown command %s\n", argv[2]);
        return 2;
    }
    if (WriteOverall(store, name, record))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
    return 1;
}
