#include "MainFrame.h"

#include <QMenuBar>
#include <QMessageBox>

#include "HelpTextDialog.h"
#include "HighScoreDialog.h"
#include "QuestionDialog.h"
#include "SoundBoard.h"

namespace cubrix_ui {

MainFrame::MainFrame(const cubrix::GamePaths &paths, const QString &contentDir, SoundBoard &sound,
                     CubrixView::Reporter report, QWidget *parent)
    : QMainWindow(parent), sound_(sound), view_(new CubrixView(paths, contentDir, sound, std::move(report), this))
{
    setCentralWidget(view_);
    buildMenu();
    setDocumentTitle(QStringLiteral("Game"));
    connect(view_, &CubrixView::titleChanged, this, &MainFrame::setDocumentTitle);
    connect(view_, &CubrixView::pauseCheckChanged, pauseAction_, &QAction::setChecked);
    view_->setFocus();
}

void MainFrame::setDocumentTitle(const QString &title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Cubrix") : title + QStringLiteral(" - Cubrix"));
}

void MainFrame::buildMenu()
{
    QMenu *game = menuBar()->addMenu(QStringLiteral("&Game"));
    newAction_ = game->addAction(QStringLiteral("&New\tF2"));
    newAction_->setShortcut(QKeySequence(Qt::Key_F2));
    newAction_->setShortcutContext(Qt::ApplicationShortcut);
    connect(newAction_, &QAction::triggered, this, [this] { view_->flow().newGame(); });
    game->addSeparator();
    pauseAction_ = game->addAction(QStringLiteral("Pause \tP"));
    pauseAction_->setCheckable(true);
    connect(pauseAction_, &QAction::triggered, this, [this] {
        // The flow owns the pause; the check mark follows what it did.
        pauseAction_->setChecked(view_->flow().runState == cubrix::RunState::Paused);
        view_->flow().togglePause();
    });
    coordsAction_ = game->addAction(QStringLiteral("Right Click Numbers"));
    coordsAction_->setCheckable(true);
    connect(coordsAction_, &QAction::toggled, view_, &CubrixView::setCoordinatesShown);
    QAction *exit = game->addAction(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *scores = menuBar()->addMenu(QStringLiteral("HighScores"));
    viewScoresAction_ = scores->addAction(QStringLiteral("View"));
    connect(viewScoresAction_, &QAction::triggered, this, &MainFrame::viewHighScores);
    resetScoresAction_ = scores->addAction(QStringLiteral("Reset Scores"));
    connect(resetScoresAction_, &QAction::triggered, this, &MainFrame::resetScores);

    QMenu *sounds = menuBar()->addMenu(QStringLiteral("Sounds"));
    soundAction_ = sounds->addAction(QStringLiteral("Play &Sound"));
    soundAction_->setCheckable(true);
    soundAction_->setChecked(true);
    connect(soundAction_, &QAction::toggled, this, [this](bool on) { sound_.setSoundOn(on); });
    musicAction_ = sounds->addAction(QStringLiteral("Play &Music"));
    musicAction_->setCheckable(true);
    musicAction_->setChecked(true);
    connect(musicAction_, &QAction::toggled, view_, &CubrixView::setMusicOn);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    helpAction_ = help->addAction(QStringLiteral("Game Help"));
    connect(helpAction_, &QAction::triggered, this, &MainFrame::showHelpText);
    aboutAction_ = help->addAction(QStringLiteral("&About Cubrix..."));
    connect(aboutAction_, &QAction::triggered, this, &MainFrame::showAbout);
}

void MainFrame::viewHighScores()
{
    HighScoreDialog d(view_->flow().highScores, this);
    view_->runModal(d);
}

void MainFrame::resetScores()
{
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
