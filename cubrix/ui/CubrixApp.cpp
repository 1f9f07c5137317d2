/*
 * Sets up the process around the game window. runCubrix derives the content directory from the
 * executable's place, builds the sound board and the main frame on it, and hands both of them
 * showMessage for their reports; it returns when the event loop ends.
 */
#include "CubrixApp.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>
#include <QSurfaceFormat>

#include "MainFrame.h"
#include "SoundBoard.h"

namespace cubrix_ui {

void setDefaultSurfaceFormat()
{
    QSurfaceFormat fmt;
    fmt.setRenderableType(QSurfaceFormat::OpenGL);
    // CubeBatch draws with client-state arrays and quads, which a core profile lacks.
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setVersion(2, 1);
    fmt.setRedBufferSize(8);
    fmt.setGreenBufferSize(8);
    fmt.setBlueBufferSize(8);
    fmt.setDepthBufferSize(24);
    fmt.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    QSurfaceFormat::setDefaultFormat(fmt);
}

QString contentDirectory()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/cubrix"));
}

cubrix::GamePaths gamePaths(const QString& contentDir)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Record files go under Levels/ and Levels/PuzzleData/ of the data directory.
    QDir().mkpath(data + QStringLiteral("/Levels/PuzzleData"));
    cubrix::GamePaths paths;
    paths.contentDir = contentDir.toStdString();
    paths.dataDir = data.toStdString();
    return paths;
}

void showMessage(const QString& text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Cubrix"), text);
}

int runCubrix(QApplication& app)
{
    // The application name comes first because AppDataLocation, read in gamePaths, depends on it;
    // set later, the records would land in another directory.
    QCoreApplication::setApplicationName(QStringLiteral("cubrix"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Cubrix"));
    const QString content = contentDirectory();
    // Declared before the frame that uses it, so that it is destroyed after the frame.
    SoundBoard sound(content + QStringLiteral("/Sounds"), showMessage);
    QApplication::setWindowIcon(QIcon(content + QStringLiteral("/cubrix.png")));
    MainFrame frame(gamePaths(content), content, sound, showMessage);
    frame.resize(960, 640);
    frame.show();
    return app.exec();
}

} // namespace cubrix_ui
