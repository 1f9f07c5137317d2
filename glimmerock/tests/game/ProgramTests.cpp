// The real program under the X server: a damaged file is shown to the player
// in a plain window before the program ends, and the program ends when
// another client destroys its window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A connection of our own to the X server the program runs on.
class X {
public:
    X() : c_(xcb_connect(nullptr, nullptr)) {}
    ~X() { xcb_disconnect(c_); }
    bool ok() const { return c_ && !xcb_connection_has_error(c_); }

    xcb_atom_t atom(const char* name)
    {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        std::free(r);
        return a;
    }

    struct Window {
        xcb_window_t id;
        int width;
        bool viewable;
    };
    // The top-level windows of a process.
    std::vector<Window> windowsOf(qint64 pid)
    {
        std::vector<Window> found;
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto* prop =
                xcb_get_property_reply(c_, xcb_get_property(c_, 0, kids[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool mine = prop && xcb_get_property_value_length(prop) == 4 &&
                              *static_cast<uint32_t*>(xcb_get_property_value(prop)) == uint32_t(pid);
            std::free(prop);
            if (!mine)
                continue;
            auto* attr = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, kids[i]), nullptr);
            auto* geo = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, kids[i]), nullptr);
            found.push_back({kids[i], geo ? geo->width : 0, attr && attr->map_state == XCB_MAP_STATE_VIEWABLE});
            std::free(attr);
            std::free(geo);
        }
        std::free(tree);
        return found;
    }

    // Gives the keyboard focus to the window, as a click on it would: other
    // programs on the same display may have taken it, and the game waits
    // while its window is inactive.
    void focus(xcb_window_t w)
    {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }

    void destroy(xcb_window_t w)
    {
        xcb_destroy_window(c_, w);
        xcb_flush(c_);
    }

    // What the window manager sends when the player closes a window.
    void askToClose(xcb_window_t w)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atom("WM_PROTOCOLS");
        e.data.data32[0] = atom("WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || !x.ok())
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.remove("QT_QPA_PLATFORM");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void TearDown() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    QString dataFile(const QString& name) const { return home.filePath("data/glimmerock/" + name); }
    void writeData(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(dataFile(name)).path());
        QFile f(dataFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readData(const QString& name) const
    {
        QFile f(dataFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The game's full-screen window, 0 while there is none.
    xcb_window_t gameWindow()
    {
        for (const X::Window& w : x.windowsOf(process.processId()))
            if (w.viewable && w.width >= 800)
                return w.id;
        return 0;
    }

    // Waits up to 60 s (a sanitizer build starts slowly on a busy machine),
    // keeping the game's window active.
    template <typename F>
    bool waitFor(F&& done)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            if (done())
                return true;
            if (process.state() == QProcess::NotRunning)
                return done();
            if (const xcb_window_t w = gameWindow())
                x.focus(w);
            QThread::msleep(50);
        }
        return false;
    }

    X x;
    QTemporaryDir home;
    QProcess process;
};

TEST_F(Program, EndsWhenAnotherClientDestroysItsWindow)
{
    process.start(GLIMMEROCK_PROGRAM, {});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return readData("Log.txt").contains("Screens checked"); })) << "the start screen came up";
    const xcb_window_t game = gameWindow();
    ASSERT_NE(game, 0u);
    x.destroy(game);
    ASSERT_TRUE(process.waitForFinished(20000)) << "still running without its window";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(dataFile("Error.rep")));
}

TEST_F(Program, ShowsADamagedFileInAPlainWindowBeforeItEnds)
{
    writeData("Modes/NewName/size.inf", "wide tall\n");
    process.start(GLIMMEROCK_PROGRAM, {});
    ASSERT_TRUE(process.waitForStarted());
    const QByteArray message = "Invalid numeric value in Modes\\NewName\\size.inf: \"wide tall\"\n";
    ASSERT_TRUE(waitFor([&] { return readData("Error.rep") == message; }));
    // The game's full-screen window makes way for a small one with the message.
    X::Window box{};
    ASSERT_TRUE(waitFor([&] {
        for (const X::Window& w : x.windowsOf(process.processId()))
            if (w.viewable && w.width < 800)
                box = w;
        return box.id != 0;
    }));
    QThread::msleep(300);
    EXPECT_EQ(process.state(), QProcess::Running) << "the program waits until the player has read it";
    x.askToClose(box.id);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(readData("Log.txt").contains("DxClose launched"));
}

} // namespace
