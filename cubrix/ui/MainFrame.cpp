/*
 * Joins the menu, the view and the game flow: menu actions reach the view, its flow and the sound
 * board, and signals from the view come back to set the caption and the pause mark and to run
 * shortcuts. Window events tell the view whether it can be seen. The dialogs opened from the menu
 * run through the view's runModal rather than their own exec.
 */
#include "MainFrame.h"

#include <QEvent>
#include <QMenuBar>
#include <QMessageBox>

#include "HelpTextDialog.h"
#include "HighScoreDialog.h"
#include "QuestionDialog.h"
#include "SoundBoard.h"

namespace cubrix_ui {

MainFrame::MainFrame(const cubrix::GamePaths& paths, const QString& contentDir, SoundBoard& sound,
                     CubrixView::Reporter report, QWidget* parent)
    : QMainWindow(parent), sound_(sound), view_(new CubrixView(paths, contentDir, sound, std::move(report))),
      container_(QWidget::createWindowContainer(view_, this))
{
    // The container owns the view's window from here on.
    container_->setFocusPolicy(Qt::StrongFocus);
    container_->setMinimumSize(320, 240);
    view_->setDialogParent(container_);
    setCentralWidget(container_);
    // Must come before the connections below: pauseAction_ is null until buildMenu sets it.
    buildMenu();
    setDocumentTitle(QStringLiteral("Game"));
    connect(view_, &CubrixView::titleChanged, this, &MainFrame::setDocumentTitle);
    connect(view_, &CubrixView::pauseCheckChanged, pauseAction_, &QAction::setChecked);
    connect(view_, &CubrixView::keyNotUsed, this, [this](QKeyCombination key) {
        const QKeySequence typed(key);
        // findChildren is recursive, so it reaches the actions inside the menus. The first match
        // ends the search, so one key runs one command. Pause has P only in its text and no
        // shortcut, so it is not matched here.
        for (QAction* action : findChildren<QAction*>())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == typed) {
                action->trigger();
                return;
            }
    });
    container_->setFocus();
}

void MainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        view_->setWindowHidden(isMinimized() || !isVisible());
}

void MainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown already minimised, so a show event alone does not mean the view is
    // seen.
    view_->setWindowHidden(isMinimized());
}

void MainFrame::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    view_->setWindowHidden(true);
}

void MainFrame::setDocumentTitle(const QString& title)
{
    // "Game" becomes "Game - Cubrix".
    setWindowTitle(title.isEmpty() ? QStringLiteral("Cubrix") : title + QStringLiteral(" - Cubrix"));
}

void MainFrame::buildMenu()
{
    QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
    newAction_ = game->addAction(QStringLiteral("&New\tF2"));
    newAction_->setShortcut(QKeySequence(Qt::Key_F2));
    newAction_->setShortcutContext(Qt::ApplicationShortcut);
    connect(newAction_, &QAction::triggered, this, [this] { view_->flow().newGame(); });
    game->addSeparator();
    pauseAction_ = game->addAction(QStringLiteral("Pause \tP"));
    pauseAction_->setCheckable(true);
    connect(pauseAction_, &QAction::triggered, this, [this] {
        // The flow owns the pause; the check mark follows what it did.
        pauseAction_->setChecked(view_->flow().runState() == cubrix::RunState::Paused);
        view_->flow().togglePause();
    });
    coordsAction_ = game->addAction(QStringLiteral("Right Click Numbers"));
    coordsAction_->setCheckable(true);
    connect(coordsAction_, &QAction::toggled, view_, &CubrixView::setCoordinatesShown);
    QAction* exit = game->addAction(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* scores = menuBar()->addMenu(QStringLiteral("HighScores"));
    viewScoresAction_ = scores->addAction(QStringLiteral("View"));
    connect(viewScoresAction_, &QAction::triggered, this, &MainFrame::viewHighScores);
    resetScoresAction_ = scores->addAction(QStringLiteral("Reset Scores"));
    connect(resetScoresAction_, &QAction::triggered, this, &MainFrame::resetScores);

    QMenu* sounds = menuBar()->addMenu(QStringLiteral("Sounds"));
    soundAction_ = sounds->addAction(QStringLiteral("Play &Sound"));
    soundAction_->setCheckable(true);
    // Checked before the connection is made, so building the menu does not call setSoundOn; the
    // music switch below does the same with setMusicOn.
    soundAction_->setChecked(true);
    connect(soundAction_, &QAction::toggled, this, [this](bool on) { sound_.setSoundOn(on); });
    musicAction_ = sounds->addAction(QStringLiteral("Play &Music"));
    musicAction_->setCheckable(true);
    musicAction_->setChecked(true);
    connect(musicAction_, &QAction::toggled, view_, &CubrixView::setMusicOn);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    helpAction_ = help->addAction(QStringLiteral("Game Help"));
    connect(helpAction_, &QAction::triggered, this, &MainFrame::showHelpText);
    aboutAction_ = help->addAction(QStringLiteral("&About Cubrix..."));
    connect(aboutAction_, &QAction::triggered, this, &MainFrame::showAbout);
}

void MainFrame::viewHighScores()
{
    HighScoreDialog d(view_->flow().highScores(), this);
    view_->runModal(d);
}

void MainFrame::resetScores()
{
    // The unique_ptr deletes the dialog on return instead of leaving it to its parent, the main
    // window. Any result but Accepted keeps the scores.
    std::unique_ptr<QuestionDialog> d(QuestionDialog::resetScores(this));
    if (view_->runModal(*d) == QDialog::Accepted)
        view_->flow().resetHighScores();
}

void MainFrame::showHelpText()
{
    HelpTextDialog d(this);
    view_->runModal(d);
}

void MainFrame::showAbout()
{
    // A box of its own, not the static QMessageBox::about, so that it can be passed to runModal.
    QMessageBox box(this);
    box.setWindowTitle(QStringLiteral("About Cubrix"));
    box.setTextFormat(Qt::RichText);
    box.setText(QStringLiteral("<h3>Cubrix 1.0</h3>"
                               "<p>Drop red, green and blue boxes, merge them into large ones "
                               "and set off chain reactions.</p>"
                               "<p>Made by the Cubrix team.<br>Copyright &copy; 2026</p>"));
    box.setStandardButtons(QMessageBox::Ok);
    view_->runModal(box);
}

} // namespace cubrix_ui
