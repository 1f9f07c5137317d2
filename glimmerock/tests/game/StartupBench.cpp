// glimmerock-startup-bench: how long the player looks at nothing. Starts the
// real program and, in turns, an empty Qt widgets window (a main window with
// a menu bar, the floor) on the X server it runs on, each on a fresh home
// folder, and times from the start of the process to the first frame on the
// screen that is not black (the root window is made black first). Run it
// under xvfb-run. Prints "name: value" lines: the medians of five runs each
// and their ratio. Arguments, if any, are the game programs to time instead
// of the one built beside it (several are timed in turns).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int floorChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Game"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}

class Screen {
public:
    Screen() : c_(xcb_connect(nullptr, nullptr))
    {
        if (!ok())
            return;
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = s->root;
        width_ = s->width_in_pixels;
        height_ = s->height_in_pixels;
    }
    ~Screen() { xcb_disconnect(c_); }
    bool ok() const { return c_ && !xcb_connection_has_error(c_); }

    // A black root window, so that only a program's own pictures count.
    void blackRoot()
    {
        const uint32_t black = 0;
        xcb_change_window_attributes(c_, root_, XCB_CW_BACK_PIXEL, &black);
        xcb_clear_area(c_, 0, root_, 0, 0, 0, 0);
        xcb_flush(c_);
    }

    // True when some pixel of a few full-width rows spread over the screen
    // is not black.
    bool showsSomething()
    {
        xcb_get_image_cookie_t cookies[Rows];
        for (int i = 0; i < Rows; ++i)
            cookies[i] = xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, 0, int16_t(height_ * (i + 1) / (Rows + 1)),
                                       width_, 1, ~0u);
        bool seen = false;
        for (auto cookie : cookies) {
            xcb_get_image_reply_t* r = xcb_get_image_reply(c_, cookie, nullptr);
            if (!r)
                continue;
            const uint8_t* p = xcb_get_image_data(r);
            const int n = xcb_get_image_data_length(r);
            for (int k = 0; k + 3 < n && !seen; k += 4)
                seen = (p[k] | p[k + 1] | p[k + 2]) != 0;
            std::free(r);
        }
        return seen;
    }

private:
    static constexpr int Rows = 7;
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    uint16_t width_ = 0, height_ = 0;
};

// Milliseconds from starting the program to its first non-black frame, or -1.
double firstPicture(Screen& screen, const QString& program, const QStringList& args)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    QDir(home.path()).mkdir(QStringLiteral("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    screen.blackRoot();
    if (screen.showsSomething())
        return -1;
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    double ms = -1;
    while (clock.elapsed() < 10000 && process.state() != QProcess::NotRunning) {
        if (screen.showsSomething()) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::usleep(500);
    }
    process.kill();
    process.waitForFinished(5000);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "floor") == 0)
        return floorChild(argc, argv);
    Screen screen;
    if (!screen.ok()) {
        std::fprintf(stderr, "glimmerock-startup-bench: needs an X server (run it under xvfb-run)\n");
        return 2;
    }
    const QString self = QString::fromLocal8Bit(argv[0]);
    // Other builds of the game named on the command line are timed in the
    // same rounds, in turns with the floor, so that a before and an after
    // see the same load.
    QStringList programs;
    for (int i = 1; i < argc; ++i)
        programs << QString::fromLocal8Bit(argv[i]);
    if (programs.isEmpty())
        programs << QStringLiteral(GLIMMEROCK_PROGRAM);
    std::vector<double> floor;
    std::vector<std::vector<double>> game(size_t(programs.size()));
    // One start of each first, to get the files into the page cache.
    firstPicture(screen, self, {QStringLiteral("floor")});
    for (const QString& program : programs)
        firstPicture(screen, program, {});
    for (int run = 0; run < 5; ++run) {
        floor.push_back(firstPicture(screen, self, {QStringLiteral("floor")}));
        for (size_t k = 0; k < game.size(); ++k)
            game[k].push_back(firstPicture(screen, programs[qsizetype(k)], {}));
    }
    const double f = median(floor);
    std::printf("floor_first_frame_ms: %.1f\n", f);
    for (size_t k = 0; k < game.size(); ++k) {
        // The first program keeps the plain names; the others are numbered.
        char suffix[32] = "";
        if (k > 0)
            std::snprintf(suffix, sizeof suffix, "_%zu", k + 1);
        const double g = median(game[k]);
        if (k > 0)
            std::printf("program%s: %s\n", suffix, programs[qsizetype(k)].toLocal8Bit().constData());
        std::printf("first_picture_ms%s: %.1f\n", suffix, g);
        std::printf("first_picture_ratio%s: %.2f\n", suffix, f > 0 && g > 0 ? g / f : -1.0);
    }
    return 0;
}
