// Start-up figures of lexigrab: the time from the process start to the first
// paint of the main window, and the resident memory once the welcome dialog
// is up. Builds the program exactly as main() does. Run it on a display
// (xvfb-run) with a fresh HOME.
//
// Prints:  first_paint_ms, first_paint_rss_mb, welcome_ms and rss_mb (with the
// word list loaded), one per line.
#include "CLexigrabView.h"
#include "CMainFrame.h"
#include "Program.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since this process was started, from its /proc entry.
double sinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble(); // field 22: starttime
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0) {
            ms = sinceProcessStart();
            rss = residentMb();
        }
        return false;
    }
    double ms = -1;
    double rss = -1;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LexigrabProgram::describeApplication();
    // Benchmarks live beside the stage: use the staged content.
    LexigrabProgram program(
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../stage/share/lexigrab")));
    FirstPaint paint;
    program.view().installEventFilter(&paint);
    double welcomeMs = -1;
    double rss = -1;
    // The welcome dialog runs its own loop; look at it once it is up, then leave.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog && dialog->isVisible() && welcomeMs < 0) {
                welcomeMs = sinceProcessStart();
                // Measured once the word list has had time to load.
                QTimer::singleShot(1500, [&rss, dialog] {
                    rss = residentMb();
                    dialog->done(0);
                });
            }
        }
    });
    poll.start(1);
    QTimer::singleShot(10000, &app, &QApplication::quit);
    program.frame().showMaximized();
    app.exec();
    std::printf("first_paint_ms: %.0f\nfirst_paint_rss_mb: %.1f\nwelcome_ms: %.0f\nrss_mb: %.1f\n", paint.ms, paint.rss,
                welcomeMs, rss);
    return 0;
}
