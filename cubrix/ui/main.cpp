// Starts the game: one window with the 3D view, its menu and its sounds.
#include <QApplication>

#include "CubrixApp.h"

int main(int argc, char** argv)
{
    cubrix_ui::setDefaultSurfaceFormat();
    QApplication app(argc, argv);
    return cubrix_ui::runCubrix(app);
}
