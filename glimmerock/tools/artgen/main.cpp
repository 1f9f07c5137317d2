// glimmerock-artgen <output directory>: draws every picture of the game.
// Pictures that go into packages are written under <out>/pack/<package>;
// the rest under their final relative paths.

#include "Art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: glimmerock-artgen <output directory>\n");
        return 2;
    }
    // Lettering needs the font database; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
