/*
 * Puts a real main frame around the game view and checks it from outside. Menu texts, shortcuts
 * and tools are read back from the actions, and triggered commands must surface as dialogs,
 * messages or opened pages in the scripted interaction. Each test calls openFrame() first, since
 * it builds the view and then the frame that shows it. TearDown() separates the two again before
 * the base fixture cleans up.
 */
#include "CMainFrame.h"
#include "ScoreBoardDialog.h"
#include "ViewFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

class FrameTest : public ViewFixture {
protected:
    void openFrame()
    {
        welcomeChoice = WelcomeDialog::Exit; // leave the welcome dialog alone
        view = std::make_unique<CLexigrabView>(*store, ui, content, 7u);
        frame = std::make_unique<CMainFrame>(view.get());
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override
    {
        if (frame) {
            // The frame would delete its central widget, but the view belongs to the fixture's
            // unique_ptr. Taking it out first prevents a second delete.
            frame->takeCentralWidget();
            frame.reset();
        }
        ViewFixture::TearDown();
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(FrameTest, MenusCarryTheirTextsAndShortcuts)
{
    openFrame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Lexigrab"));
    QStringList menus;
    // Flattens each menu into one string, with "-" for a separator and a tab before a shortcut, so
    // one comparison covers texts, order and keys.
    for (QAction* menu : frame->menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << (item->isSeparator()
                          ? QStringLiteral("-")
                          : item->text() +
                                (item->shortcut().isEmpty() ? QString() : u'\t' + item->shortcut().toString()));
        menus << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | "));
    }
    EXPECT_EQ(
        menus,
        (QStringList{
            QStringLiteral("&Game: &Disconnect From Game\tCtrl+D | &Review Last Game...\tCtrl+R | - | E&xit Lexigrab"),
            QStringLiteral("&View: &Toolbar | &Options\tCtrl+O | &Score Board\tCtrl+S"),
            QStringLiteral("&Help: &Help Topics\tF1 | - | &About Lexigrab..."),
        }));
    // These two commands appear in none of the menus above, so they are fetched by id to check
    // their keys.
    const struct {
        CMainFrame::Command id;
        const char* key;
    } accelerators[] = {{CMainFrame::kNewGame, "Ctrl+N"}, {CMainFrame::kPrint, "Ctrl+P"}};
    for (const auto& a : accelerators) {
        ASSERT_NE(frame->action(a.id), nullptr);
        EXPECT_EQ(frame->action(a.id)->shortcut().toString(), QLatin1String(a.key));
    }
    QStringList tools;
    for (QAction* a : frame->toolbar()->actions())
        tools << a->objectName();
    EXPECT_EQ(tools, (QStringList{"command32774", "command32779", "command57664", "command57671"}));
}

TEST_F(FrameTest, CommandsReachTheView)
{
    openFrame();
    QStringList titles;
    // Notes the title and answers at once, so no dialog waits for a user.
    ui.onDialog = [&](QDialog& dialog) {
        titles << dialog.windowTitle();
        return int(QDialog::Rejected);
    };
    frame->action(CMainFrame::kScoreBoard)->trigger();
    frame->action(CMainFrame::kSetOptions)->trigger();
    frame->action(CMainFrame::kAbout)->trigger();
    EXPECT_EQ(titles, (QStringList{"Score Board", "Options", "About Lexigrab"}));

    frame->action(CMainFrame::kHelp)->trigger();
    // value(0) gives an empty string when there is no message, where an index would run out of
    // range.
    EXPECT_EQ(ui.messages.value(0), QStringLiteral("The help file could not be found."));
    QDir(content).mkpath(QStringLiteral("help"));
    // An empty file will do, as the command only needs to find the page. The message count below
    // stays at 1, which shows that the second try did not complain.
    QFile page(content + QStringLiteral("/help/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    frame->action(CMainFrame::kHelp)->trigger();
    ASSERT_EQ(ui.opened.size(), 1);
    EXPECT_TRUE(ui.opened[0].isLocalFile());
    EXPECT_EQ(ui.messages.size(), 1);
    // Without a browser the player learns why nothing opened, and where the page is.
    ui.browserInstalled = false;
    frame->action(CMainFrame::kHelp)->trigger();
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_TRUE(ui.messages[1].startsWith(QStringLiteral("Lexigrab could not open its help: no web browser")))
        << ui.messages[1].toStdString();
    EXPECT_TRUE(ui.messages[1].contains(QDir::toNativeSeparators(page.fileName()))) << ui.messages[1].toStdString();

    QAction* toggle = frame->findChild<QAction*>(QStringLiteral("command59392"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    // The toolbar was visible with the shown frame, so one trigger must hide it.
    EXPECT_FALSE(frame->toolbar()->isVisible());
}

} // namespace
