/*
 * Runs the game inside an OpenGL window, joining GameFlow to the scene, the sounds, the status
 * panels and the dialogs. A timer calls stepFrame, which advances the flow, copies its values into
 * the panels and asks for a repaint only when the picture's signature changes; paintGL then draws
 * the state. Left clicks and keys are passed to the flow, which calls back here for dialogs,
 * particle bursts and failure reports. The timers start only once initializeGL has set up the
 * scene, and sceneReady_ gates stepping, drawing and picking.
 */
#include "CubrixView.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>

#include <cmath>

#include <cubrix/NumberText.h>

#include "FrameSignature.h"
#include "HighScoreDialog.h"
#include "LevelDialog.h"
#include "NameDialog.h"
#include "QuestionDialog.h"
#include "SoundBoard.h"

namespace cubrix_ui {

using cubrix::GameFlow;
using cubrix::RunState;
using cubrix::Screen;
using cubrix::Transition;

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// A reason from the rules or the system, as a sentence of its own.
QString sentence(const std::string& s)
{
    // "access denied" becomes "Access denied."; the emptiness test guards the access to the first
    // character.
    QString t = text(s);
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t + QLatin1Char('.');
}

// The menu, the results or a slide other than into game over is on screen.
bool panelsHiddenByFrame(const GameFlow& f)
{
    // A slide into game over is left out, so the panels stay up while it runs.
    return f.screen() == Screen::Choose || f.screen() == Screen::Result ||
           (f.transition() != Transition::None && f.transition() != Transition::IntoGameOver);
}

// Cell coordinates write zero as "0", unlike every other number of the game.
QString coordinateText(int n)
{
    return QString::number(n);
}

} // namespace

CubrixView::CubrixView(const cubrix::GamePaths& paths, const QString& contentDir, SoundBoard& sound, Reporter report)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), paths_(paths), contentDir_(contentDir), sound_(sound),
      report_(std::move(report)), random_(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())),
      particles_(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch() >> 3)),
      scene_([this](const std::string& message) {
          if (report_)
              report_(QString::fromStdString(message));
      })
{
    clock_.start();

    // The order must match PanelId, because the panels are later looked up by that enumeration.
    // The coordinates panel starts with no label and gets its text from a right click.
    const char* labels[PanelCount] = {"Current Score:", "Fps = ",        "Chained!",    "", "Red Count", "Green Count",
                                      "Blue Count",     "Current Level", "Current Time"};
    for (int i = 0; i < PanelCount; ++i)
        panels_[i] = StatusPanel(QString::fromLatin1(labels[i]));

    sound_.load();
    cubrix::FlowServices services{*this, sound_, *this, random_, *this, *this, paths_};
    flow_ = std::make_unique<GameFlow>(services);
    flow_->startUp();
    // Damaged layouts are only queued here; notify shows them once the event loop runs, so the
    // constructor does not block on a message box.
    for (const GameFlow::BrokenFile& f : flow_->brokenLayouts())
        notify(QStringLiteral("A chain-mode layout is damaged: chain mode plays on without it."),
               text(f.path) + QStringLiteral("\n\n") + sentence(f.reason));

    frameTimer_.setInterval(FrameIntervalMs);
    connect(&frameTimer_, &QTimer::timeout, this, &CubrixView::runFrame);
    fpsTimer_.setInterval(1000);
    connect(&fpsTimer_, &QTimer::timeout, this, &CubrixView::showFramesPerSecond);
}

// The timers stop first so that no frame starts during teardown. The context signal is
// disconnected because the base class destroys the context after this class's members are gone,
// when a call to shutdownScene would touch dead objects.
CubrixView::~CubrixView()
{
    frameTimer_.stop();
    fpsTimer_.stop();
    disconnect(contextGone_);
    shutdownScene();
    sound_.stopAll();
}

// Reached from the destructor and from the context's aboutToBeDestroyed signal, whichever comes
// first; clearing sceneReady_ turns a second call into a no-op. The scene's release needs the
// context current, so it is skipped when no valid context is left.
void CubrixView::shutdownScene()
{
    if (!sceneReady_)
        return;
    sceneReady_ = false;
    if (context() && context()->isValid()) {
        makeCurrent();
        scene_.release();
        doneCurrent();
    }
}

// Milliseconds since the view was built. The 32-bit result wraps to zero after about 49.7 days.
std::uint32_t CubrixView::nowMs()
{
    return static_cast<std::uint32_t>(clock_.elapsed());
}

// A return before the end leaves sceneReady_ false and the timers stopped, so the game does not
// advance and paintGL only clears the window to black.
void CubrixView::initializeGL()
{
    QOpenGLContext* ctx = context();
    if (!ctx || !ctx->isValid()) {
        report_(QStringLiteral("wglCreateContext failed."));
        return;
    }
    const QSurfaceFormat fmt = ctx->format();
    if (fmt.depthBufferSize() < 16 || fmt.redBufferSize() < 8) {
        report_(QStringLiteral("ChoosePixelFormat failed."));
        report_(QStringLiteral("SetupPixelFormat failed.\n"));
        return;
    }
    // The boxes are drawn with fixed-function calls, which a core profile does not offer.
    if (fmt.profile() == QSurfaceFormat::CoreProfile) {
        report_(QStringLiteral("wglMakeCurrent failed."));
        return;
    }
    // The connection is direct because the scene must be released while the context still exists;
    // a queued call would arrive too late.
    contextGone_ =
        connect(ctx, &QOpenGLContext::aboutToBeDestroyed, this, &CubrixView::shutdownScene, Qt::DirectConnection);
    const QString textures = contentDir_ + QStringLiteral("/Textures");
    sceneReady_ = scene_.init(*flow_, paths_, textures.toStdString());
    if (!sceneReady_)
        return;
    frameClock_.start();
    frameCounter_ = 0;
    frameTimer_.start();
    fpsTimer_.start();
}

void CubrixView::showEvent(QShowEvent* event)
{
    QOpenGLWindow::showEvent(event);
    if (contextChecked_)
        return;
    // Set at the first showing, so hiding and showing the window again does not schedule another
    // check.
    contextChecked_ = true;
    // When the platform cannot make a context at all, the widget never calls
    // initializeGL: say so once the first paint has had its chance.
    QTimer::singleShot(1000, this, [this] {
        if (!context() || !context()->isValid())
            report_(QStringLiteral("wglCreateContext failed."));
    });
}

void CubrixView::resizeGL(int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    // Qt gives the size in logical pixels and the scene works in device pixels: a width of 960 at
    // a ratio of 1.5 becomes 1440.
    const qreal dpr = devicePixelRatio();
    scene_.resize(static_cast<int>(std::lround(w * dpr)), static_cast<int>(std::lround(h * dpr)));
    // The Choose screen needs no case here, since stepFrame hides the panels on it at each step.
    const Screen s = flow_->screen();
    if (s == Screen::Playing || s == Screen::Help)
        layoutPanels();
    else if (s == Screen::Welcome || s == Screen::Result)
        hidePanels();
}

void CubrixView::paintGL()
{
    if (!sceneReady_) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    scene_.draw(*flow_, particles_, title_, panels_, devicePixelRatio());
    ++framesDrawn_;
}

// Draws at once without making the context current or counting in framesDrawn_, so the caller must
// see to the context.
void CubrixView::drawFrameNow()
{
    if (sceneReady_)
        scene_.draw(*flow_, particles_, title_, panels_, devicePixelRatio());
}

void CubrixView::exposeEvent(QExposeEvent* event)
{
    QOpenGLWindow::exposeEvent(event);
    // A window that shows again draws its picture afresh.
    if (isExposed()) {
        ++repaintsAsked_;
        // Forgetting the last signature lets the next stepFrame ask for a repaint even if nothing
        // in the picture has moved.
        drawnSignature_ = 0;
    }
}

bool CubrixView::event(QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++repaintsAsked_;
    return QOpenGLWindow::event(event);
}

// Hiding the window pauses a running game, and showing it again does not resume it. The pause
// check mark is not touched here; the next stepFrame brings it into line.
void CubrixView::setWindowHidden(bool hidden)
{
    hidden_ = hidden;
    if (hidden && flow_->screen() == Screen::Playing && flow_->runState() == RunState::Running)
        flow_->togglePause();
    if (!hidden)
        drawnSignature_ = 0;
}

void CubrixView::runFrame()
{
    // Dividing nanoseconds by a million keeps the fraction: 2,500,000 ns gives 2.5 ms, where
    // elapsed() would give 2.
    stepFrame(static_cast<double>(clock_.nsecsElapsed()) / 1e6);
}

void CubrixView::runFrameAt(double tickMs)
{
    stepFrame(tickMs);
}

// One step of the game. It can be entered again before it returns: a dialog opened by the flow
// runs its own event loop, and runModal's nested timer calls back into this method.
void CubrixView::stepFrame(double tickMs)
{
    if (!sceneReady_)
        return;
    // Tells runModal that it is being called from within a frame. The only early return lies above
    // this line, so each increment meets the decrement at the end.
    ++frameDepth_;
    ++frameCounter_;
    ++framesRun_;
    const double f = frameClock_.nextFactor(tickMs);
    GameFlow& flow = *flow_;
    if (panelsHiddenByFrame(flow))
        hidePanels();
    if (flow.titleOnScreen())
        title_.spin(f);
    flow.stepFlow(static_cast<float>(f));
    if (flow.playBlockOnScreen())
        particles_.step();
    // Written after the flow has moved, so that the panels and the signature below both reflect
    // this step.
    writePanels();
    // New and level loads leave the pause without toggling it: the check
    // mark follows the state, not only the toggles.
    if ((flow.runState() == RunState::Paused) != pauseChecked_)
        setPauseChecked(flow.runState() == RunState::Paused);
    const QString title = text(flow.titleText());
    if (title != lastTitle_) {
        lastTitle_ = title;
        emit titleChanged(title);
    }
    // Drawn only when the picture changes, and never while nobody can see it.
    const std::uint64_t signature = sceneSignature(flow, particles_, title_, panels_, framesRun_);
    if (!hidden_ && isExposed() && signature != drawnSignature_) {
        // The signature is stored when the repaint is requested, not when it happens: update()
        // only schedules paintGL, and steps with an unchanged picture in between ask for nothing
        // more.
        drawnSignature_ = signature;
        update();
    }
    --frameDepth_;
}

void CubrixView::writePanels()
{
    const cubrix::StatusValues& s = flow_->status();
    panels_[ScorePanel].setValue(text(s.score));
    panels_[ChainPanel].setValue(text(s.chain));
    panels_[RedPanel].setLabel(text(s.redLabel));
    panels_[RedPanel].setValue(text(s.red));
    panels_[GreenPanel].setLabel(text(s.greenLabel));
    panels_[GreenPanel].setValue(text(s.green));
    panels_[BluePanel].setLabel(text(s.blueLabel));
    panels_[BluePanel].setValue(text(s.blue));
    panels_[LevelPanel].setValue(text(s.level));
    panels_[TimePanel].setValue(text(s.time));
}

void CubrixView::showFramesPerSecond()
{
    panels_[FramesPanel].setValue(QString::number(frameCounter_ == 0 ? 33 : frameCounter_));
    panels_[FramesPanel].hide();
    // The counter counts steps rather than paints, and restarting it on each one-second tick makes
    // it a rate.
    frameCounter_ = 0;
}

void CubrixView::layoutPanels()
{
    const QRect r = rect();
    if (r.height() <= 0 || r.width() <= 0)
        return;
    // QRect::right() and bottom() name the last pixel inside, hence the added 1. In a 960 by 640
    // window, cx is 479, cy 319, right 960 and bottom 640, which puts the time panel at x 414 and
    // the level panel at 850, 427.
    const int cx = r.center().x(), cy = r.center().y(), right = r.right() + 1, bottom = r.bottom() + 1;
    auto place = [this](PanelId id, int x, int y, int w, int h) {
        panels_[id].setGeometry(x, y, w, h);
        panels_[id].show();
    };
    place(TimePanel, cx - 65, 0, 130, 14);
    place(ScorePanel, cx - 65, 14, 130, 14);
    place(LevelPanel, right - 110, cy + 108, 110, 14);
    place(RedPanel, right - 110, cy + 122, 110, 14);
    place(GreenPanel, right - 110, cy + 136, 110, 14);
    place(BluePanel, right - 110, cy + 150, 110, 14);
    place(ChainPanel, cx - 45, bottom - 14, 90, 14);
    panels_[FramesPanel].setGeometry(0, 0, 55, 20);
    panels_[FramesPanel].hide();
    placeCoordinates();
}

void CubrixView::placeCoordinates()
{
    StatusPanel& p = panels_[CoordsPanel];
    if (!coordsShown_) {
        p.hide();
        return;
    }
    const QRect r = rect();
    // One row above the chain panel: in a window 640 high this one starts at 612 and the chain
    // panel at 626.
    p.setGeometry(r.center().x() - 45, r.bottom() + 1 - 28, 90, 14);
    p.show();
}

void CubrixView::hidePanels()
{
    for (StatusPanel& p : panels_)
        p.hide();
}

// Emits even when the value is unchanged; stepFrame compares with pauseChecked_ first, so the
// signal is not sent on each frame.
void CubrixView::setPauseChecked(bool checked)
{
    pauseChecked_ = checked;
    emit pauseCheckChanged(checked);
}

void CubrixView::setCoordinatesShown(bool shown)
{
    coordsShown_ = shown;
    placeCoordinates();
}

void CubrixView::setMusicOn(bool on)
{
    sound_.setMusicOn(on);
    if (!on)
        return;
    // Turning the music on starts the piece that belongs to the current screen. The screens not
    // listed stay as they are until another cue is played.
    switch (flow_->screen()) {
    case Screen::Welcome: sound_.play(cubrix::SoundCue::Intro); break;
    case Screen::Playing: sound_.play(cubrix::SoundCue::GameMusic); break;
    case Screen::Choose: sound_.play(cubrix::SoundCue::MenuMusic); break;
    default: break;
    }
}

void CubrixView::burst(int cellX, int cellY, int count, float sceneX, float sceneY, cubrix::BoxColour colour, int life)
{
    // Cells off the board are dropped because the index below would name a wrong cell: an x equal
    // to Size would count as the first cell of the next row.
    if (!cubrix::BoardGame::onBoard(cellX, cellY))
        return;
    particles_.burst(cellY * cubrix::BoardGame::Size + cellX, count, sceneX, sceneY, BoardZ, cubrix::toInt(colour),
                     life);
}

// ---- picking and input ----------------------------------------------------

int CubrixView::pickAt(const QPoint& p, bool rightClick)
{
    if (!sceneReady_)
        return PickNothing;
    // Mouse positions are in logical pixels, so they are scaled by the same ratio as in resizeGL
    // to match the scene's viewport.
    const qreal dpr = devicePixelRatio();
    // Input events arrive outside paintGL, where the context is not sure to be current.
    makeCurrent();
    const int name = scene_.pick(*flow_, static_cast<int>(std::lround(p.x() * dpr)),
                                 static_cast<int>(std::lround(p.y() * dpr)), rightClick);
    doneCurrent();
    return name;
}

// Maps a point on the board plane to logical window pixels. The scene origin lands in the middle
// of the window, an sy of half on the top edge and an sx of half * aspect on the right edge; y is
// flipped because window rows count downwards.
QPoint CubrixView::scenePoint(float sx, float sy) const
{
    // Inverse of the projection at the board plane (z = -10).
    const double half = std::tan(FieldOfView / 2 * M_PI / 180.0) * -BoardZ;
    // The lower bound of 1 avoids a division by zero when the window has no height.
    const double aspect = static_cast<double>(width()) / std::max(1, height());
    const double px = (sx / (half * aspect) + 1) / 2 * width();
    const double py = (1 - sy / half) / 2 * height();
    return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
}

// Uses the cell's home position, which is negated on both axes to get scene coordinates before
// half a cell is added.
QPoint CubrixView::cellCentre(int x, int y) const
{
    const cubrix::Cell& c = flow_->board().cell(x, y);
    return scenePoint(-c.homeX + cubrix::CellWidth / 2, -c.homeY + cubrix::CellHeight / 2);
}

void CubrixView::mousePressEvent(QMouseEvent* event)
{
    GameFlow& flow = *flow_;
    const QPoint p = event->position().toPoint();
    // A right click only fills in the coordinates panel and does not reach the flow.
    if (event->button() == Qt::RightButton) {
        const int n = pickAt(p, true);
        if (isCellPick(n)) {
            // The column is shown mirrored: a picked x of 0 reads as Size - 1, and the last one
            // reads as 0.
            panels_[CoordsPanel].setLabel(coordinateText(cubrix::BoardGame::Size - 1 - pickedCellX(n)));
            panels_[CoordsPanel].setValue(coordinateText(pickedCellY(n)));
        }
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // On the other screens a click means the same wherever it falls, so no pick is made.
    if (flow.screen() != Screen::Choose && flow.screen() != Screen::Playing) {
        flow.clickAnywhere();
        return;
    }
    const int n = pickAt(p, false);
    switch (n) {
    case PickFast: flow.clickFastButton(); return;
    case PickSlow: flow.clickSlowButton(); return;
    case PickSolve: flow.clickSolveButton(); return;
    default: break;
    }
    if (flow.screen() == Screen::Choose) {
        // The pick value itself is passed on as the option number, so the names from PickPuzzle to
        // PickHelp must stay consecutive and agree with what clickOption takes. A click beside the
        // options is ignored.
        if (n >= PickPuzzle && n <= PickHelp)
            flow.clickOption(n);
        return;
    }
    // During play a click that misses the board still reaches the flow, as a click anywhere.
    if (isCellPick(n))
        flow.clickCell(pickedCellX(n), pickedCellY(n));
    else
        flow.clickAnywhere();
}

void CubrixView::keyPressEvent(QKeyEvent* event)
{
    // P is used up here only during play; on other screens it is handled like the remaining keys
    // and also goes out through keyNotUsed.
    if (event->key() == Qt::Key_P && flow_->screen() == Screen::Playing) {
        flow_->togglePause();
        return;
    }
    flow_->otherKey();
    emit keyNotUsed(event->keyCombination());
    QOpenGLWindow::keyPressEvent(event);
}

// ---- dialogs --------------------------------------------------------------

int CubrixView::runModal(QDialog& dialog)
{
    // Opened outside a frame, a dialog leaves the ordinary frame timer firing during exec, so a
    // second timer is needed only when frameDepth_ is above zero.
    QTimer nested;
    if (frameDepth_ > 0) {
        // This frame's timer cannot fire again until the dialog closes.
        nested.setInterval(FrameIntervalMs);
        connect(&nested, &QTimer::timeout, this, &CubrixView::runFrame);
        nested.start();
    }
    const int result = dialog.exec();
    nested.stop();
    return result;
}

bool CubrixView::askRestartPuzzle()
{
    // The factory's dialog is owned here and deleted on return. Closing it without accepting
    // counts as a no.
    std::unique_ptr<QuestionDialog> d(QuestionDialog::restartPuzzle(dialogParent_));
    return runModal(*d) == QDialog::Accepted;
}

cubrix::LevelChoice CubrixView::chooseLevel(int maxLevelReached)
{
    LevelDialog d(maxLevelReached, dialogParent_);
    // After showBrokenLevel has turned a puzzle down, the dialog opens at the previous choice. The
    // flag is cleared at once, so this holds for one opening only.
    if (askAgain_)
        d.startAt(lastChoice_.level, lastChoice_.spinUsed);
    askAgain_ = false;
    cubrix::LevelChoice choice;
    if (runModal(d) == QDialog::Accepted) {
        choice.accepted = true;
        choice.spinUsed = d.spinUsed();
        choice.level = d.value();
    }
    // Stored even when the dialog was cancelled, in which case it holds the defaults of
    // LevelChoice.
    lastChoice_ = choice;
    return choice;
}

void CubrixView::showBrokenLevel(const std::string& path, const std::string& reason)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cubrix"),
                    QStringLiteral("Puzzle %1 cannot be played: its file is damaged.").arg(flow_->board().level()),
                    QMessageBox::Ok, dialogParent_);
    box.setInformativeText(text(path) + QStringLiteral("\n\n") + sentence(reason) +
                           QStringLiteral("\n\nPlease choose another puzzle."));
    runModal(box);
    askAgain_ = true;
}

void CubrixView::recordNotSaved(const cubrix::RecordFailure& failure)
{
    // Each failure is logged, but only one that concerns the player's own record goes on to a
    // message.
    qWarning("cubrix: could not save %s: %s", failure.what.c_str(), failure.reason.c_str());
    if (!failure.playersRecord)
        return;
    notify(QStringLiteral("Cubrix could not save %1.").arg(text(failure.what)),
           sentence(failure.reason) + QStringLiteral("\n\nIt is kept until you close the game."));
}

void CubrixView::notify(const QString& message, const QString& details)
{
    // The same failure is told once: a folder that cannot be written fails
    // every save the same way.
    if (told_.contains(message + details))
        return;
    // The text of message and details together is the key, so the same failure with another reason
    // is told again. The two lists grow and shrink in step, keeping each message beside its
    // details.
    told_.insert(message + details);
    notices_ << message;
    noticeDetails_ << details;
    // Not from inside a frame: the flow must not see frames run behind it here.
    QTimer::singleShot(0, this, &CubrixView::showNotices);
}

void CubrixView::showNotices()
{
    // The box below runs an event loop, in which another queued call can arrive. That call returns
    // here, and the loop already running picks up its notice, so boxes do not stack.
    if (showingNotice_)
        return;
    showingNotice_ = true;
    while (!notices_.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Cubrix"), notices_.front(), QMessageBox::Ok,
                        dialogParent_);
        box.setInformativeText(noticeDetails_.front());
        // The entries leave the lists before the box opens, since notify may append to them while
        // it is up.
        notices_.removeFirst();
        noticeDetails_.removeFirst();
        runModal(box);
    }
    showingNotice_ = false;
}

std::string CubrixView::askHighScoreName()
{
    NameDialog d(dialogParent_);
    // The dialog's result is not looked at: the name is taken however the dialog was closed.
    runModal(d);
    return d.name().toStdString();
}

void CubrixView::showHighScores(const cubrix::HighScoreTable& table)
{
    HighScoreDialog d(table, dialogParent_);
    runModal(d);
}

} // namespace cubrix_ui
