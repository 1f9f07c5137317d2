/*
 * Builds the main window's commands once and shares each action object between menus, toolbar and
 * shortcuts, while nearly all the work is passed on to the view. The constructor makes the actions
 * through makeAction, connects them to the view's methods or to its own close and print, and only
 * then places them. makeAction and action rely on one object name scheme, which turns a command id
 * back into its action. Printing asks for a printer first and then has the view draw itself at
 * page size.
 */
#include "CMainFrame.h"

#include "ArtWork.h"
#include "CLexigrabView.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

CMainFrame::CMainFrame(CLexigrabView* view, QWidget* parent) : QMainWindow(parent), view_(view)
{
    setWindowTitle(QStringLiteral("Lexigrab"));
    setWindowIcon(QIcon(ArtWork::programIcon(64)));
    // The window takes ownership of the view here and deletes it with its other children, so the
    // caller must not delete it as well.
    setCentralWidget(view_);

    QAction* disconnect =
        makeAction(kDisconnect, QStringLiteral("&Disconnect From Game"), QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction* review =
        makeAction(kReviewGame, QStringLiteral("&Review Last Game..."), QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* exit = makeAction(kExit, QStringLiteral("E&xit Lexigrab"));
    QAction* options = makeAction(kSetOptions, QStringLiteral("&Options"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* scores = makeAction(kScoreBoard, QStringLiteral("&Score Board"), QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* help = makeAction(kHelp, QStringLiteral("&Help Topics"), QKeySequence(Qt::Key_F1));
    QAction* about = makeAction(kAbout, QStringLiteral("&About Lexigrab..."));
    // Accelerators without a menu entry.
    QAction* newGame = makeAction(kNewGame, QStringLiteral("Start a New Game"), QKeySequence(Qt::CTRL | Qt::Key_N));
    QAction* print = makeAction(kPrint, QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
    // A shortcut works only while its action belongs to a widget. These two are in no menu or
    // toolbar, so without being added to the window itself Ctrl+N and Ctrl+P would do nothing.
    addAction(newGame);
    addAction(print);

    options->setIcon(ArtWork::toolIcon(ArtWork::ToolIcon::Options));
    scores->setIcon(ArtWork::toolIcon(ArtWork::ToolIcon::ScoreBoard));
    about->setIcon(ArtWork::toolIcon(ArtWork::ToolIcon::About));
    help->setIcon(ArtWork::toolIcon(ArtWork::ToolIcon::Help));
    const struct {
        QAction* action;
        const char* tip;
    } tips[] = {{disconnect, "Leave the game you are playing"},
                {review, "Show the moves of the last game and the words that were left to claim"},
                {exit, "Quit Lexigrab"},
                {options, "Change your name, the letter turning, penalties and colours"},
                {scores, "Show the results of this game and your statistics"},
                {help, "Open the Lexigrab help page"},
                {about, "Show the program's version"}};
    for (const auto& t : tips)
        t.action->setStatusTip(QLatin1String(t.tip));
    options->setToolTip(QStringLiteral("Set Options"));
    scores->setToolTip(QStringLiteral("View the Score Board"));
    about->setToolTip(QStringLiteral("About"));
    help->setToolTip(QStringLiteral("Help"));

    connect(disconnect, &QAction::triggered, view_, &CLexigrabView::disconnectFromGame);
    connect(review, &QAction::triggered, view_, &CLexigrabView::showReview);
    // Both ways to quit, this command and the view's exitRequested, end in close, so a close event
    // handler would see either of them.
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(options, &QAction::triggered, view_, &CLexigrabView::showOptions);
    // The signal's checked flag arrives as offerReview. It is false for an action that is not
    // checkable, so from the menu or toolbar the board opens without its review button.
    connect(scores, &QAction::triggered, view_, &CLexigrabView::showScoreBoard);
    connect(help, &QAction::triggered, view_, &CLexigrabView::showHelp);
    connect(about, &QAction::triggered, view_, &CLexigrabView::showAbout);
    connect(newGame, &QAction::triggered, view_, &CLexigrabView::startNewGame);
    connect(print, &QAction::triggered, this, &CMainFrame::print);
    connect(view_, &CLexigrabView::exitRequested, this, &QWidget::close);

    toolbar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setIconSize(QSize(16, 15));
    toolbar_->setMovable(false);
    toolbar_->addAction(options);
    toolbar_->addAction(scores);
    toolbar_->addAction(about);
    toolbar_->addAction(help);
    addToolBar(toolbar_);

    QAction* toggle = toolbar_->toggleViewAction();
    toggle->setText(QStringLiteral("&Toolbar"));
    // The toolbar creates this action itself, so it does not come from makeAction and must be
    // given its command name by hand for action to find it.
    toggle->setObjectName(QStringLiteral("command%1").arg(kToggleToolbar));
    toggle->setStatusTip(QStringLiteral("Show or hide the toolbar"));

    QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
    game->addAction(disconnect);
    game->addAction(review);
    game->addSeparator();
    game->addAction(exit);
    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu->addAction(toggle);
    viewMenu->addAction(options);
    viewMenu->addAction(scores);
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->addAction(help);
    helpMenu->addSeparator();
    helpMenu->addAction(about);

    // Shows the status texts of menu items and toolbar buttons.
    statusBar()->setSizeGripEnabled(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

// The action becomes a child of the window, which owns it and lets findChild reach it. For id
// 32774 the object name is "command32774". An empty key leaves the action without a shortcut.
QAction* CMainFrame::makeAction(Command id, const QString& text, const QKeySequence& key)
{
    auto* a = new QAction(text, this);
    a->setObjectName(QStringLiteral("command%1").arg(int(id)));
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

// Searches all descendants by name, which also reaches the toggle action below the toolbar. The
// result is null when no action carries the id.
QAction* CMainFrame::action(Command id) const
{
    return findChild<QAction*>(QStringLiteral("command%1").arg(int(id)));
}

void CMainFrame::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Lexigrab"));
    QPrintDialog dialog(&printer, this);
    // Cancelling leaves before a painter is opened on the printer, so no print job is started.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Keep the view's proportions on the page.
    QSize size = view_->size();
    // The size grows or shrinks until one side meets the printable area. A view of 1600 by 900 on
    // an area of 3000 by 2000 becomes 3000 by 1687, because the width is the tighter limit.
    size.scale(page.size(), Qt::KeepAspectRatio);
    view_->render(painter, size);
}
