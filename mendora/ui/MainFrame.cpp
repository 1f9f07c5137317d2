/*
 * Surrounds the puzzle view with menus, a toolbar and a status bar, and ties them together with
 * signals. The view holds the state of the puzzle; the frame reads it back for its labels and menu
 * checks. A shape or piece count goes to the view first, then to QSettings, and then a new puzzle
 * is cut. A solved puzzle is offered to the best times, while an unfinished one is saved on
 * closing and brought back by LoadRecords. Menu actions are found again by object name, so the
 * building steps must run before the code that looks them up.
 */
#include "MainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <iterator>

#include "ContentPaths.h"
#include "LockIndicators.h"
#include "MoreGamesDialog.h"
#include "QuorvaneDoc.h"
#include "QuorvaneView.h"
#include "ShapeLibrary.h"
#include "SnapSound.h"

namespace {

// Each icon comes as two files, for example icons/generate-24.png and icons/generate-48.png, and
// Qt picks the one that suits the size and the screen's scale.
QIcon LoadIcon(const QString& name)
{
    QIcon icon;
    for (int size : {24, 48})
        icon.addFile(MendoraContentPath(QString("icons/%1-%2.png").arg(name).arg(size)));
    return icon;
}

const char* const kInstructions =
    "Mendora is a shape reconstruction puzzle.\n\nTo play, click on File > Generate.  Then use\nthe left mouse "
    "button to drag-and-drop the\npieces into their correct positions.  The puzzle\nis complete when you decide it is.";

// The shapes the Shape menu offers, in its order.
constexpr int kOfferedShapes[] = {mendora::CShapeLibrary::kHeartSlot, mendora::CShapeLibrary::kEllipseSlot,
                                  mendora::CShapeLibrary::kWheelSlot};

// Settings of the view menu and the shape menu.
const char* const kKeySnap = "Snap To Place";
const char* const kKeyOutline = "Show Outline";
const char* const kKeySound = "Sound";
// Stores the library's name for the slot, not its number; LoadSettings turns it back with
// SlotOfName.
const char* const kKeyShape = "Shape";
const char* const kKeyPieces = "Pieces";

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Only exactly 1 takes the singular, so 0 gives "0 moves". As a free function it borrows
// CMainFrame::tr to keep the texts in the frame's translation context.
QString MovesText(int moves)
{
    return moves == 1 ? CMainFrame::tr("1 move") : CMainFrame::tr("%1 moves").arg(moves);
}

} // namespace

// The order of the steps counts. The sound and the timer come first because the menu handlers and
// UpdateStatus use them; CreateMenus makes the toolbar and the About action that CreateToolBar
// needs; the status bar's labels must exist before UpdateStatus and the event filter touch them.
CMainFrame::CMainFrame(CQuorvaneDoc* doc, QWidget* parent, CPlayerRecords records)
    : QMainWindow(parent), m_doc(doc), m_view(new CQuorvaneView(this)), m_records(std::move(records))
{
    setWindowTitle(QStringLiteral("Mendora"));
    setWindowIcon(QIcon(MendoraContentPath("icons/mendora.png")));
    setCentralWidget(m_view);
    m_sound = new CSnapSound(MendoraContentPath("sounds/snap.wav"), this);
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &CMainFrame::UpdateStatus);
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    // Needs the actions from CreateMenus, since it restores the options by switching their check
    // marks, which in turn calls the view and the sound.
    LoadSettings();
    connect(m_view, &CQuorvaneView::pieceSnapped, m_sound, &CSnapSound::Play);
    connect(m_view, &CQuorvaneView::progressChanged, this, &CMainFrame::UpdateStatus);
    connect(m_view, &CQuorvaneView::puzzleSolved, this, &CMainFrame::OnPuzzleSolved);
    // Installed on the application, not on the frame, so that key events are seen whichever widget
    // has the focus.
    qApp->installEventFilter(this);
    UpdateStatus();

    FitCanvas();
}

// Sizes the window so that the view has room for the whole canvas, or as much of it as 95% of the
// free screen area allows. A free area of 1920 x 1080 gives a limit of 1824 x 1026.
void CMainFrame::FitCanvas()
{
    // Lays the bars and the view out now; otherwise ViewportRoom would be measured against a
    // layout that is still pending.
    layout()->activate();
    // As narrow as the smallest canvas allows, but never narrower than the
    // status bar's fields.
    setMinimumWidth(0);
    setMinimumWidth(qMax(minimumSizeHint().width(), statusBar()->minimumSizeHint().width()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize limit = screen ? screen->availableGeometry().size() * 0.95 : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(FittedSize(size(), m_view->ViewportRoom(), limit));
}

// Whatever the frame has beyond the view's room is kept and the canvas size put in place of that
// room. A frame of 800 x 600 with room for 780 x 500 has 20 x 100 around it, so the result is the
// canvas plus 20 x 100. Width and height are then cut to the limit separately.
QSize CMainFrame::FittedSize(QSize frame, QSize room, QSize limit)
{
    const QSize size = frame + QSize(CQuorvaneView::kCanvasWidth, CQuorvaneView::kCanvasHeight) - room;
    return size.boundedTo(limit);
}

// The object name is the key by which Command finds the action later, so it must be unique within
// the frame. The frame owns the action.
QAction* CMainFrame::MakeAction(const char* name, const QString& text, const QString& statusTip)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    return action;
}

// Searches all descendants, and gives null for an unknown name. Callers use the result unchecked,
// so their names must match those given to MakeAction.
QAction* CMainFrame::Command(const char* name) const
{
    return findChild<QAction*>(name);
}

// Menus appear in the order they are added here: File, Shape, View, Help. CreateShapeMenu is
// therefore called between the first and the third.
void CMainFrame::CreateMenus()
{
    QAction* generate = MakeAction("actionGenerate", tr("&Generate"), tr("Generate a new puzzle"));
    connect(generate, &QAction::triggered, m_view, &CQuorvaneView::GeneratePuzzle);
    QAction* exit = MakeAction("actionExit", tr("E&xit"), tr("Quit the application"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(generate);
    file->addSeparator();
    file->addAction(exit);

    CreateShapeMenu();

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The toolbar is created here, still empty, because the View menu needs its toggle action;
    // CreateToolBar fills and docks it afterwards.
    m_toolBar = new QToolBar(tr("Toolbar"), this);
    m_toolBar->setObjectName("toolBar");
    QAction* toolbarToggle = m_toolBar->toggleViewAction();
    toolbarToggle->setObjectName("actionToolbar");
    toolbarToggle->setText(tr("&Toolbar"));
    toolbarToggle->setStatusTip(tr("Show or hide the toolbar"));
    view->addAction(toolbarToggle);
    // Unlike the options below, this choice is not written to the settings.
    QAction* statusToggle = MakeAction("actionStatusBar", tr("&Status Bar"), tr("Show or hide the status bar"));
    statusToggle->setCheckable(true);
    statusToggle->setChecked(true);
    connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    view->addAction(statusToggle);
    view->addSeparator();
    // Makes a checkable option that applies a change at once and stores it under its key. It is
    // checked before the signal is connected, so building the menu neither applies nor writes
    // anything. The inner handler copies key and apply because it outlives this call.
    const auto option = [&](const char* name, const QString& text, const QString& tip, const char* key, auto apply) {
        QAction* action = MakeAction(name, text, tip);
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::toggled, this, [key, apply](bool on) {
            apply(on);
            QSettings().setValue(QLatin1String(key), on);
        });
        view->addAction(action);
    };
    option("actionSnap", tr("S&nap to Place"), tr("Let a piece dropped near its place land there"), kKeySnap,
           [this](bool on) { m_view->SetSnapping(on); });
    option("actionOutline", tr("Shape &Outline"), tr("Show where the shape lies"), kKeyOutline,
           [this](bool on) { m_view->SetOutlineShown(on); });
    option("actionSound", tr("So&und"), tr("Click when a piece snaps into place"), kKeySound,
           [this](bool on) { m_sound->SetEnabled(on); });

    QAction* instructions = MakeAction("actionInstructions", tr("&Instructions..."), tr("Display instructions"));
    connect(instructions, &QAction::triggered, this, &CMainFrame::OnHelpInstructions);
    QAction* more = MakeAction("actionMoreGames", tr("&More Games..."), tr("Display website information"));
    connect(more, &QAction::triggered, this, &CMainFrame::OnHelpMoreGames);
    // The frame does not open the About box itself; it passes the click on as its own
    // aboutRequested signal.
    QAction* about =
        MakeAction("actionAbout", tr("&About Mendora..."), tr("Display program information and version number"));
    connect(about, &QAction::triggered, this, &CMainFrame::aboutRequested);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(instructions);
    help->addAction(more);
    help->addSeparator();
    help->addAction(about);

    // Keyboard-only commands of the document framework.
    const struct {
        const char* name;
        QKeySequence keys;
        void (CMainFrame::*handler)();
    } keys[] = {
        {"actionNew", QKeySequence(Qt::CTRL | Qt::Key_N), &CMainFrame::OnFileNew},
        {"actionOpen", QKeySequence(Qt::CTRL | Qt::Key_O), &CMainFrame::OnFileOpen},
        {"actionPrint", QKeySequence(Qt::CTRL | Qt::Key_P), &CMainFrame::OnFilePrint},
    };
    // These actions have no text and sit in no menu. Adding them to the window itself is what
    // makes their shortcuts work while it is active.
    for (const auto& k : keys) {
        QAction* action = MakeAction(k.name, QString(), QString());
        action->setShortcut(k.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, k.handler);
        addAction(action);
    }
}

// Shapes and piece counts form two separate groups, each with one check mark at a time. The
// handlers listen to triggered, which Qt also sends when the checked item is picked again, so that
// cuts another puzzle of the same kind.
void CMainFrame::CreateShapeMenu()
{
    QMenu* shape = menuBar()->addMenu(tr("&Shape"));
    auto* shapes = new QActionGroup(this);
    for (int slot : kOfferedShapes) {
        const QString title = ShapeTitle(slot);
        // The name is made from the translated title, such as actionShapeHeart for "Heart".
        // SyncShapeMenu builds it in the same way, so the two must change together.
        QAction* action = MakeAction(qPrintable(QStringLiteral("actionShape%1").arg(title)), "&" + title,
                                     tr("Cut a new puzzle from the %1").arg(title.toLower()));
        action->setCheckable(true);
        action->setData(slot);
        shapes->addAction(action);
        shape->addAction(action);
        connect(action, &QAction::triggered, this, [this, slot] { ChooseShape(slot); });
    }
    shape->addSeparator();
    auto* counts = new QActionGroup(this);
    for (int pieces : kPieceChoices) {
        QAction* action = MakeAction(qPrintable(QStringLiteral("actionPieces%1").arg(pieces)),
                                     tr("&%1 Pieces").arg(pieces), tr("Cut a new puzzle of %1 pieces").arg(pieces));
        action->setCheckable(true);
        action->setData(pieces);
        counts->addAction(action);
        shape->addAction(action);
        connect(action, &QAction::triggered, this, [this, pieces] { ChoosePieces(pieces); });
    }
    shape->addSeparator();
    QAction* best = MakeAction("actionBestTimes", tr("&Best Times..."), tr("Show your best time for each puzzle"));
    connect(best, &QAction::triggered, this, &CMainFrame::OnBestTimes);
    shape->addAction(best);
}

// Gives the title for menus, status bar and messages, and also part of the shape actions' object
// names. A slot the menu does not offer gets the general word.
QString CMainFrame::ShapeTitle(int slot)
{
    switch (slot) {
    case mendora::CShapeLibrary::kHeartSlot: return tr("Heart");
    case mendora::CShapeLibrary::kEllipseSlot: return tr("Oval");
    case mendora::CShapeLibrary::kWheelSlot: return tr("Wheel");
    default: return tr("Shape");
    }
}

// Whole seconds, rounded down, with hours only when there are any: 65000 ms gives "1:05", and
// 3725000 ms is 3725 s, so "1:02:05". A negative time shows as "0:00".
QString CMainFrame::FormatTime(qint64 ms)
{
    const qint64 seconds = qMax<qint64>(0, ms) / 1000;
    const qint64 h = seconds / 3600, m = seconds / 60 % 60, sec = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(sec, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(sec, 2, 10, QLatin1Char('0'));
}

// Restores the options and the choice for the next puzzle, without generating one. The options
// start checked, so only a stored false sends toggled and reaches its handler; a stored true, or
// no entry, leaves the view and the sound in their starting state.
void CMainFrame::LoadSettings()
{
    const QSettings settings;
    const struct {
        const char* action;
        const char* key;
    } options[] = {{"actionSnap", kKeySnap}, {"actionOutline", kKeyOutline}, {"actionSound", kKeySound}};
    for (const auto& o : options)
        Command(o.action)->setChecked(settings.value(QLatin1String(o.key), true).toBool());
    // A shape or count from an older or edited file that the menu does not
    // offer is ignored.
    const int slot = mendora::CShapeLibrary::SlotOfName(settings.value(kKeyShape).toString().toStdString());
    const int pieces = settings.value(kKeyPieces, m_view->PieceChoice()).toInt();
    // Shape and count are applied one at a time, each with the other's current value, so an
    // unusable entry for one does not cost the user the other.
    if (slot >= 0)
        m_view->ChoosePuzzle(slot, m_view->PieceChoice());
    if (std::find(std::begin(kPieceChoices), std::end(kPieceChoices), pieces) != std::end(kPieceChoices))
        m_view->ChoosePuzzle(m_view->ShapeSlot(), pieces);
    SyncShapeMenu();
}

// Checks the menu items of the shape and piece count the next puzzle is cut to.
void CMainFrame::SyncShapeMenu()
{
    // Setting a check mark from code does not send triggered, so syncing the menu never cuts a
    // puzzle.
    for (int slot : kOfferedShapes)
        Command(qPrintable(QStringLiteral("actionShape%1").arg(ShapeTitle(slot))))
            ->setChecked(slot == m_view->ShapeSlot());
    for (int pieces : kPieceChoices)
        Command(qPrintable(QStringLiteral("actionPieces%1").arg(pieces)))->setChecked(pieces == m_view->PieceChoice());
}

// The view decides first: if it refuses the choice, nothing is stored and the puzzle on the board
// stays. Otherwise the choice is saved and the menu synced before the new puzzle is cut.
void CMainFrame::ChooseShape(int slot)
{
    if (!m_view->ChoosePuzzle(slot, m_view->PieceChoice()))
        return;
    QSettings().setValue(kKeyShape, QString::fromLatin1(mendora::CShapeLibrary::NameOfSlot(slot)));
    SyncShapeMenu();
    m_view->GeneratePuzzle();
}

// Works like ChooseShape, keeping the shape and changing only the number of pieces.
void CMainFrame::ChoosePieces(int pieces)
{
    if (!m_view->ChoosePuzzle(m_view->ShapeSlot(), pieces))
        return;
    QSettings().setValue(kKeyPieces, pieces);
    SyncShapeMenu();
    m_view->GeneratePuzzle();
}

void CMainFrame::CreateToolBar()
{
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBar->setMovable(true);
    m_toolBar->setFloatable(true);
    m_toolBar->setIconSize(QSize(24, 24));
    // Generate gets a second action of its own for the toolbar, so the icon does not go to the
    // menu item. About is shared with the Help menu, so its icon and tool tip are set on that one
    // action.
    QAction* generate = MakeAction("actionGenerateTool", tr("Generate"), tr("Generate a new puzzle"));
    generate->setIcon(LoadIcon("generate"));
    generate->setToolTip(tr("Generate"));
    connect(generate, &QAction::triggered, m_view, &CQuorvaneView::GeneratePuzzle);
    QAction* about = Command("actionAbout");
    about->setIcon(LoadIcon("about"));
    about->setToolTip(tr("About"));
    m_toolBar->addAction(generate);
    m_toolBar->addSeparator();
    m_toolBar->addAction(about);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

// Fills the bar from left to right: the ready text, the three puzzle fields, then the three lock
// indicators. Temporary messages cover only the ready text, as the others are permanent widgets.
void CMainFrame::CreateStatusBar()
{
    auto* ready = new QLabel(tr("Ready"), this);
    ready->setObjectName("statusReady");
    statusBar()->addWidget(ready, 1);
    const auto field = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(label);
        return label;
    };
    m_puzzleLabel = field("statusPuzzle");
    m_movesLabel = field("statusMoves");
    m_timeLabel = field("statusTime");
    // Room for the longest texts, so that the fields never run into each other.
    const auto roomFor = [](QLabel* label, const QString& text) {
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
    };
    roomFor(m_puzzleLabel, tr("%1, %2 pieces").arg(ShapeTitle(mendora::CShapeLibrary::kHeartSlot)).arg(20));
    roomFor(m_movesLabel, tr("Moves: %1").arg(9999));
    roomFor(m_timeLabel, tr("Time: %1").arg("00:00:00"));
    const auto indicator = [this](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // All three are measured by the same text, so they come out equally wide whatever they
        // show.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        // A disabled, greyed label stands for a lock that is off; RefreshIndicators enables it
        // when the lock is on.
        label->setEnabled(false);
        statusBar()->addPermanentWidget(label);
        return label;
    };
    m_caps = indicator("indicatorCaps", tr("CAP"));
    m_num = indicator("indicatorNum", tr("NUM"));
    m_scroll = indicator("indicatorScroll", tr("SCRL"));
    RefreshIndicators();
}

// The puzzle on the board, its moves and its time; the clock ticks only while
// a puzzle is being solved.
void CMainFrame::UpdateStatus()
{
    const bool playing = m_view->HasPuzzle() && !m_view->IsSolved();
    if (!m_view->HasPuzzle()) {
        // With no puzzle on the board the field shows what the next one will be. Once there is
        // one, it shows that puzzle's own slot and real piece count, which may differ from the
        // choice in the menu.
        m_puzzleLabel->setText(tr("%1, %2 pieces").arg(ShapeTitle(m_view->ShapeSlot())).arg(m_view->PieceChoice()));
        m_movesLabel->clear();
        m_timeLabel->clear();
    } else {
        m_puzzleLabel->setText(
            tr("%1, %2 pieces").arg(ShapeTitle(m_view->PuzzleSlot())).arg(m_view->Mesh().PieceCount()));
        m_movesLabel->setText(tr("Moves: %1").arg(m_view->Moves()));
        m_timeLabel->setText(tr("Time: %1").arg(FormatTime(m_view->ElapsedMs())));
    }
    // Starting a running timer would begin its second anew, so frequent progress signals could
    // hold back the tick; hence the check.
    if (playing && !m_clockTimer->isActive())
        m_clockTimer->start();
    if (!playing)
        m_clockTimer->stop();
}

// Compares the finished puzzle with the stored best time, composes the finish text, and saves the
// table only if this result entered it. A first finish gets no remark, a beaten time is called a
// new best, and otherwise the standing best time is shown.
void CMainFrame::OnPuzzleSolved()
{
    const mendora::SBestTime result{mendora::CShapeLibrary::NameOfSlot(m_view->PuzzleSlot()),
                                    m_view->Mesh().PieceCount(), m_view->ElapsedMs(), m_view->Moves()};
    const mendora::SBestTime* previous = m_bestTimes.Find(result.shape, result.pieces);
    // The old time is copied before Offer, which may change the entry that previous points to.
    const qint64 previousMs = previous ? previous->ms : -1;
    const bool best = m_bestTimes.Offer(result);
    QString detail =
        tr("%1 pieces in %2 with %3").arg(result.pieces).arg(FormatTime(result.ms), MovesText(result.moves));
    if (best && previousMs >= 0)
        detail += tr(" \u2014 a new best time!");
    else if (!best)
        detail += tr(" \u2014 best time %1").arg(FormatTime(previousMs));
    m_view->SetFinishText({tr("The %1 is whole!").arg(ShapeTitle(m_view->PuzzleSlot()).toLower()), detail});
    UpdateStatus();
    // A solved puzzle must not come back as unfinished at the next start.
    m_records.ForgetProgress();
    QString error;
    // The warning blocks until it is answered, so it comes last, when the finish text and the
    // status bar are already up to date.
    if (best && !m_records.SaveBestTimes(m_bestTimes, error))
        Warn("bestTimesNotSaved",
             tr("Your best time could not be saved in %1:\n%2.").arg(Native(m_records.BestTimesPath()), error));
}

// Lists the offered shapes and counts in menu order and skips those without a time. A record for a
// combination the menus do not offer is not shown.
void CMainFrame::OnBestTimes()
{
    QStringList lines;
    for (int slot : kOfferedShapes) {
        for (int pieces : kPieceChoices) {
            const mendora::SBestTime* best = m_bestTimes.Find(mendora::CShapeLibrary::NameOfSlot(slot), pieces);
            if (!best)
                continue;
            lines << tr("%1, %2 pieces:  %3  (%4)")
                         .arg(ShapeTitle(slot))
                         .arg(pieces)
                         .arg(FormatTime(best->ms), MovesText(best->moves));
        }
    }
    if (lines.isEmpty())
        lines << tr("No puzzle finished yet.");
    QMessageBox box(QMessageBox::Information, tr("Best Times"), lines.join(QLatin1Char('\n')), QMessageBox::Ok, this);
    box.setObjectName("bestTimesBox");
    box.exec();
}

// Returns only when the box is closed; timers and other events go on running meanwhile. The object
// name lets the open box be found among the widgets.
void CMainFrame::Warn(const QString& objectName, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
    box.setObjectName(objectName);
    box.exec();
}

// What became of a record that could not be used: moved aside, or (on a
// read-only disk) left where it is.
QString CMainFrame::AsideText(const QString& path)
{
    // A file still at its old path is the sign that the move failed, so ask only after it has been
    // tried.
    if (QFile::exists(path))
        return tr("The file could not be moved aside and stays as it is.");
    return tr("The file was set aside as %1.damaged.").arg(Native(path));
}

// Brings back the best times and then the unfinished puzzle; trouble with one does not stop the
// other. It may wait on message boxes, so the caller must expect events to be handled before it
// returns.
void CMainFrame::LoadRecords()
{
    if (!m_sound->Available())
        statusBar()->showMessage(
            tr("The snap sound %1 is missing; pieces snap silently.").arg(Native(m_sound->Path())));
    QString problem;
    const QString bestPath = m_records.BestTimesPath(), progressPath = m_records.ProgressPath();
    // Path, reason and outcome go into one arg call, so a percent sign with a digit in a path is
    // not mistaken for a placeholder.
    if (m_records.LoadBestTimes(m_bestTimes, problem) == CPlayerRecords::ELoad::Damaged)
        Warn("bestTimesDamaged", tr("Your best times in %1 could not be read (%2).\n\n%3 Best times start afresh.")
                                     .arg(Native(bestPath), problem, AsideText(bestPath)));
    mendora::SPuzzleProgress progress;
    switch (m_records.LoadProgress(progress, problem)) {
    case CPlayerRecords::ELoad::None: break;
    case CPlayerRecords::ELoad::Damaged:
        Warn("progressDamaged", tr("Your unfinished puzzle in %1 could not be read (%2).\n\n%3 Choose Generate for a "
                                   "new puzzle.")
                                    .arg(Native(progressPath), problem, AsideText(progressPath)));
        break;
    case CPlayerRecords::ELoad::Loaded:
        // The restored puzzle may bring its own shape and piece count, so the menu's check marks
        // are read from the view again.
        if (m_view->RestoreProgress(progress)) {
            SyncShapeMenu();
            statusBar()->showMessage(tr("Your unfinished puzzle is back as you left it."), 8000);
            break;
        }
        // The file could be read but its pieces do not fit, so it is moved aside here, before
        // AsideText looks whether it is still there.
        SetRecordAside(progressPath);
        Warn("progressDamaged", tr("Your unfinished puzzle in %1 could not be put together again (its pieces do not "
                                   "match).\n\n%2 Choose Generate for a new puzzle.")
                                    .arg(Native(progressPath), AsideText(progressPath)));
        break;
    }
}

// Returns whether the window may close. With no puzzle, or a solved one, older saved progress is
// dropped so that it does not reappear.
bool CMainFrame::SaveOnClose()
{
    if (!m_view->HasPuzzle() || m_view->IsSolved()) {
        m_records.ForgetProgress();
        return true;
    }
    QString error;
    if (m_records.SaveProgress(m_view->Progress(), error))
        return true;
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    tr("Your puzzle in progress could not be saved in %1:\n%2.\n\nClose Mendora anyway and lose it?")
                        .arg(Native(m_records.ProgressPath()), error),
                    QMessageBox::NoButton, this);
    box.setObjectName("saveFailedBox");
    QPushButton* close = box.addButton(tr("Close Anyway"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Enter and Escape both mean Cancel here, so losing the puzzle takes a deliberate click on the
    // other button.
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == close;
}

// File > Exit calls close and so comes through here too; ignoring the event keeps the window open.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!SaveOnClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// If the platform gives no lock states, the labels stay as they are, which is greyed from the
// start.
void CMainFrame::RefreshIndicators()
{
    SLockStates states;
    if (!QueryLockStates(states))
        return;
    m_caps->setEnabled(states.caps);
    m_num->setEnabled(states.num);
    m_scroll->setEnabled(states.scroll);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // A lock switched while another program had the focus sends no key event here, so the states
    // are read again when the window becomes active.
    case QEvent::WindowActivate:
        // Key events travel from the focus widget up to the window: answer each once.
        if (watched == this ||
            (watched->isWidgetType() && static_cast<QWidget*>(watched) == QApplication::focusWidget()))
            RefreshIndicators();
        break;
    default: break;
    }
    // The filter only watches: the event goes on to its receiver.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnHelpInstructions()
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromLatin1(kInstructions),
                    QMessageBox::Ok, this);
    box.setObjectName("instructionsBox");
    box.exec();
}

void CMainFrame::OnHelpMoreGames()
{
    CMoreGamesDialog dialog(this);
    dialog.exec();
}

// The view starts over only if the document agrees to be renewed; OnFileOpen keeps to the same
// rule and also stops when no file is chosen.
void CMainFrame::OnFileNew()
{
    if (m_doc->OnNewDocument())
        m_view->OnInitialUpdate();
}

void CMainFrame::OnFileOpen()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open"));
    if (path.isEmpty())
        return;
    if (m_doc->OnOpenDocument(path))
        m_view->OnInitialUpdate();
}

void CMainFrame::OnFilePrint()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintView(printer);
}

// Prints one page on a printer that is already set up, so it needs no dialog. The page is finished
// when the painter goes out of scope.
void CMainFrame::PrintView(QPrinter& printer)
{
    QPainter painter(&printer);
    // The canvas scaled to the page, keeping its proportions.
    const QRect page = painter.viewport();
    // The smaller ratio wins, so nothing is cut off: if the width allows 3.2 times and the height
    // 4.1, the scale is 3.2. The drawing starts at the page's top left corner, and the spare room
    // stays below or to the right.
    const double scale =
        qMin(double(page.width()) / CQuorvaneView::kCanvasWidth, double(page.height()) / CQuorvaneView::kCanvasHeight);
    painter.scale(scale, scale);
    m_view->OnDraw(painter);
}
