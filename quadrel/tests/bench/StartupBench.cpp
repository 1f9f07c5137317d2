// Start-up figures of the game window: the time from the start of the process
// to the first paint of the window, and the resident memory once it shows.
// Run it on the display to measure (e.g. under xvfb-run); it needs the staged
// pictures (STUDIO_STAGE, or the build's stage next to this program).
//
// Prints: startup_ms, rss_mb.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "Main.h"

namespace {

// Milliseconds since this process started, from /proc (10 ms resolution).
double MsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(19).toDouble(); // field 22: starttime
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return (up - ticks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

class FirstPaint : public QObject {
public:
    double at = -1;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && at < 0) {
            at = MsSinceProcessStart();
            QTimer::singleShot(300, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString stage = qEnvironmentVariable("STUDIO_STAGE");
    if (stage.isEmpty())
        stage = QCoreApplication::applicationDirPath() + QStringLiteral("/../stage");
    Main window(stage + QStringLiteral("/share/quadrel"));
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.show();
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    app.exec();
    std::printf("startup_ms: %.0f\n", probe.at);
    std::printf("rss_mb: %.1f\n", ResidentMb());
    return probe.at < 0 ? 1 : 0;
}
