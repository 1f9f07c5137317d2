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
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace glimmerock::engine {

namespace {

// The folder of the running program: the content lies beside it.
std::filesystem::path ProgramDirectory()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path(ec) : self.parent_path();
}

// The thread that loads the start screen while the window is being made,
// as a fork sees it. A library may fork while it runs (the session bus's
// helper is started that way when no bus is known). The C library keeps its
// memory allocator usable in the child, but the sanitizers' allocator is
// not: a child that inherits it locked by the loader hangs before it starts
// its program. In a sanitized build a fork therefore waits until the loader
// is done; once it is, forks pass at once.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool ForksWaitForTheLoader = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool ForksWaitForTheLoader = true;
#else
constexpr bool ForksWaitForTheLoader = false;
#endif
#else
constexpr bool ForksWaitForTheLoader = false;
#endif

struct LoaderState {
    std::mutex lock;
    std::condition_variable finished;
    bool running = false;
};

LoaderState& Loader()
{
    static LoaderState state;
    return state;
}

std::thread StartLoader(std::function<void()> work)
{
    if constexpr (ForksWaitForTheLoader) {
        static const bool registered = [] {
            pthread_atfork(
                [] {
                    std::unique_lock<std::mutex> hold(Loader().lock);
                    Loader().finished.wait(hold, [] { return !Loader().running; });
                },
                nullptr, nullptr);
            return true;
        }();
        (void)registered;
    }
    {
        const std::lock_guard<std::mutex> hold(Loader().lock);
        Loader().running = true;
    }
    return std::thread([work = std::move(work)] {
        work();
        const std::lock_guard<std::mutex> hold(Loader().lock);
        Loader().running = false;
        Loader().finished.notify_all();
    });
}

} // namespace

void RunGlimmerock(int argc, char** argv, const std::function<tmode*()>& constructModes)
{
    // The engine needs no window system: it starts first, and the start
    // screen's pictures load on a thread of their own while this one makes
    // the application object and the window. Until the join below the two
    // share nothing but the log; should a load there fail, Start loads again
    // here, where a fatal stop can be shown.
    QCoreApplication::setApplicationName(QStringLiteral("glimmerock"));
    const QString writable = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(writable);
    RuntimeSetup setup;
    setup.writableDir = writable.toStdString();
    setup.contentDir = (ProgramDirectory() / ".." / "share" / "glimmerock").lexically_normal().string();
    static Engine* engine = new Engine(setup);
    tmode* startMode = constructModes ? constructModes() : nullptr;
    std::error_code ec;
    std::filesystem::remove(WritablePath("Error.rep"), ec);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    std::thread loader = StartLoader([startMode] { engine->LoadAhead(startMode); });

    static QApplication* app = new QApplication(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Glimmerock"));
    if (!QGuiApplication::primaryScreen()) {
        loader.join();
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
    loader.join();

    engine->Start(startMode);
    // Set once the start screen is up: reading and handing over the icon
    // would hold up the first picture.
    if (auto icon = FindReadFile("glimmerock.png"))
        window->setWindowIcon(QIcon(QString::fromStdString(*icon)));
    for (;;) {
        PumpMessages();
        WaitForWork();
    }
    (void)app;
}

} // namespace glimmerock::engine
