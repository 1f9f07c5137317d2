// glimmerock-artgen <output directory>: draws every picture of the game.
// Pictures that go into packages are written under <out>/pack/<package>;
// the rest under their final relative paths.
// glimmerock-artgen --icon-theme <dir> <sizes>: draws only the desktop icons.

#include "Art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool iconTheme = argc == 4 && std::strcmp(argv[1], "--icon-theme") == 0;
    if (argc != 2 && !iconTheme) {
        std::fprintf(stderr, "usage: glimmerock-artgen <output directory>\n"
                             "       glimmerock-artgen --icon-theme <dir> <sizes>\n");
        return 2;
    }
    // Lettering needs the font database; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (iconTheme) {
        art::makeIconTheme(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    art::makeStones(out);
    art::makeCursors(out);
    art::makeMainScreen(out);
    art::makeStartAndClosing(out);
    art::makeWindows(out);
    art::makeIcon(out);
    return 0;
}
