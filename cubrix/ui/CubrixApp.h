// Program set-up shared by main() and the window tests.
#pragma once

#include <QString>

#include <cubrix/GamePaths.h>

class QApplication;

namespace cubrix_ui {

// An OpenGL 2.1 compatibility context, double-buffered, with depth; call before
// the application object exists.
void setDefaultSurfaceFormat();

// Read-only content beside the executable: <exe dir>/../share/cubrix.
QString contentDirectory();
// Content directory and the player's data directory (created if missing).
cubrix::GamePaths gamePaths(const QString& contentDir);

// Shows a message box with the game's fixed text.
void showMessage(const QString& text);

// Builds the window, shows it and runs the event loop.
int runCubrix(QApplication& app);

} // namespace cubrix_ui
