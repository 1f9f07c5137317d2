#include "engine/platform/Startup.h"

#include "engine/Engine.h"
#include "engine/Display.h"
#include "engine/DirectText.h"
#include "engine/Modes.h"
#include "engine/Package.h"
#include "engine/Pump.h"
#include "engine/Runtime.h"
#include "engine/Transitions.h"
#include "engine/platform/GameWindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace glimmerock::engine {

void RunGlimmerock(int argc, char** argv, const std::function<tmode*()>& constructModes)
{
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("glimmerock"));
    QApplication::setApplicationDisplayName(QStringLiteral("Glimmerock"));

    const QString writable = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(writable);
    const QString content =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/glimmerock"));

    // Every subsystem, in its start order; lives as long as the program.
    RuntimeSetup setup;
    setup.writableDir = writable.toStdString();
    setup.contentDir = QDir::cleanPath(content).toStdString();
    static Engine* engine = new Engine(setup);
    tmode* startMode = constructModes ? constructModes() : nullptr;

    std::error_code ec;
    std::filesystem::remove(WritablePath("Error.rep"), ec);
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    if (!QGuiApplication::primaryScreen()) {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), QStringLiteral("SetDisplayMode() failed"));
        EndProgram(1, "no screen");
    }
    static GameWindow* window = new GameWindow();
    // A fatal stop shows its message in a plain window before the end.
    SetFatalMessageHandler([](const std::string& message) {
        window->hide();
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Glimmerock"), QString::fromStdString(message),
                        QMessageBox::Ok);
        box.setInformativeText(QStringLiteral("The game has to close. This message is kept in %1.")
                                   .arg(QDir::toNativeSeparators(QString::fromStdString(WritablePath("Error.rep")))));
        box.exec();
    });
    if (auto icon = FindReadFile("glimmerock.png"))
        window->setWindowIcon(QIcon(QString::fromStdString(*icon)));
    SetPumpPlatform(window);
    SetKeyStateHandler([](int key) { return window->Keyboard().State(key); });
    SetPresentHandler([](bool immediate) {
        if (immediate)
            window->repaint();
        else
            window->update();
    });
    window->setCursor(Qt::BlankCursor);
    // Without a window manager full screen is not applied for us.
    window->setGeometry(QGuiApplication::primaryScreen()->geometry());
    window->showFullScreen();
    window->raise();
    window->activateWindow();
    QCoreApplication::processEvents();

    engine->Start(startMode);
    for (;;) {
        PumpMessages();
        WaitForWork();
    }
    (void)app;
}

} // namespace glimmerock::engine
