// quadrel: a timed colour-block game.
#include <QApplication>
#include <QDir>
#include <QScreen>

#include "Main.h"

int main(int argc, char** argv)
{
    // Must exist before applicationDirPath() and any widget are used; declared before the window,
    // it also outlives it.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrel"));
    QApplication::setApplicationVersion(QStringLiteral(QUADREL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quadrel"));

    // Read-only content sits beside the program: <prefix>/share/quadrel.
    const QString content =
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quadrel")).absolutePath();
    Main window(content);
    // Centres the window before it is first shown: with 1920x1040 available at 0,0, an 800x600
    // window moves to 959-399, 519-299, that is 560,220. Without a screen the position is left
    // alone.
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
