#include "MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "ContentPaths.h"
#include "LockIndicators.h"
#include "MoreGamesDialog.h"
#include "QuorvaneDoc.h"
#include "QuorvaneView.h"

namespace {

QIcon LoadIcon(const QString& name) {
  QIcon icon;
  for (int size : {24, 48}) icon.addFile(MendoraContentPath(QString("icons/%1-%2.png").arg(name).arg(size)));
  return icon;
}

const char* const kInstructions =
    "Mendora is a shape reconstruction puzzle.\n\nTo play, click on File > Generate.  Then use\nthe left mouse "
    "button to drag-and-drop the\npieces into their correct positions.  The puzzle\nis complete when you decide it is.";

}  // namespace

CMainFrame::CMainFrame(CQuorvaneDoc* doc, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_view(new CQuorvaneView(this)) {
  setWindowTitle(QStringLiteral("Mendora"));
  setWindowIcon(QIcon(MendoraContentPath("icons/mendora.png")));
  setCentralWidget(m_view);
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  qApp->installEventFilter(this);

  FitCanvas();
}

void CMainFrame::FitCanvas() {
  layout()->activate();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize limit = screen ? screen->availableGeometry().size() * 0.95 : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QSize bars(m_view->verticalScrollBar()->sizeHint().width(), m_view->horizontalScrollBar()->sizeHint().height());
  resize(FittedSize(size(), m_view->RoomWithoutScrollBars(), bars, limit));
}

QSize CMainFrame::FittedSize(QSize frame, QSize room, QSize bars, QSize limit) {
  QSize size = frame + QSize(CQuorvaneView::kCanvasWidth, CQuorvaneView::kCanvasHeight) - room;
  const bool tooTall = size.height() > limit.height();
  const bool tooWide = size.width() > limit.width();
  if (tooTall) size.rwidth() += bars.width();
  if (tooWide) size.rheight() += bars.height();
  return size.boundedTo(limit);
}

QAction* CMainFrame::MakeAction(const char* name, const QString& text, const QString& statusTip) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  if (!statusTip.isEmpty()) action->setStatusTip(statusTip);
  return action;
}

QAction* CMainFrame::Command(const char* name) const { return findChild<QAction*>(name); }

void CMainFrame::CreateMenus() {
  QAction* generate = MakeAction("actionGenerate", tr("&Generate"), tr("Generate a new puzzle"));
  connect(generate, &QAction::triggered, m_view, &CQuorvaneView::GeneratePuzzle);
  QAction* exit = MakeAction("actionExit", tr("E&xit"), tr("Quit the application"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(generate);
  file->addSeparator();
  file->addAction(exit);

  QMenu* view = menuBar()->addMenu(tr("&View"));
  m_toolBar = new QToolBar(tr("Toolbar"), this);
  m_toolBar->setObjectName("toolBar");
  QAction* toolbarToggle = m_toolBar->toggleViewAction();
  toolbarToggle->setObjectName("actionToolbar");
  toolbarToggle->setText(tr("&Toolbar"));
  toolbarToggle->setStatusTip(tr("Show or hide the toolbar"));
  view->addAction(toolbarToggle);
  QAction* statusToggle = MakeAction("actionStatusBar", tr("&Status Bar"), tr("Show or hide the status bar"));
  statusToggle->setCheckable(true);
  statusToggle->setChecked(true);
  connect(statusToggle, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  view->addAction(statusToggle);

  QAction* instructions = MakeAction("actionInstructions", tr("&Instructions..."), tr("Display instructions"));
  connect(instructions, &QAction::triggered, this, &CMainFrame::OnHelpInstructions);
  QAction* more = MakeAction("actionMoreGames", tr("&More Games..."), tr("Display website information"));
  connect(more, &QAction::triggered, this, &CMainFrame::OnHelpMoreGames);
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
  for (const auto& k : keys) {
    QAction* action = MakeAction(k.name, QString(), QString());
    action->setShortcut(k.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, k.handler);
    addAction(action);
  }
}

void CMainFrame::CreateToolBar() {
  m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  m_toolBar->setMovable(true);
  m_toolBar->setFloatable(true);
  m_toolBar->setIconSize(QSize(24, 24));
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

void CMainFrame::CreateStatusBar() {
  auto* ready = new QLabel(tr("Ready"), this);
  ready->setObjectName("statusReady");
  statusBar()->addWidget(ready, 1);
  const auto indicator = [this](const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
    label->setEnabled(false);
    statusBar()->addPermanentWidget(label);
    return label;
  };
  m_caps = indicator("indicatorCaps", tr("CAP"));
  m_num = indicator("indicatorNum", tr("NUM"));
  m_scroll = indicator("indicatorScroll", tr("SCRL"));
  RefreshIndicators();
}

void CMainFrame::RefreshIndicators() {
  SLockStates states;
  if (!QueryLockStates(states)) return;
  m_caps->setEnabled(states.caps);
  m_num->setEnabled(states.num);
  m_scroll->setEnabled(states.scroll);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
      // Key events travel from the focus widget up to the window: answer each once.
      if (watched == this || (watched->isWidgetType() && static_cast<QWidget*>(watched) == QApplication::focusWidget()))
        RefreshIndicators();
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnHelpInstructions() {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromLatin1(kInstructions),
                  QMessageBox::Ok, this);
  box.setObjectName("instructionsBox");
  box.exec();
}

void CMainFrame::OnHelpMoreGames() {
  CMoreGamesDialog dialog(this);
  dialog.exec();
}

void CMainFrame::OnFileNew() {
  if (m_doc->OnNewDocument()) m_view->OnInitialUpdate();
}

void CMainFrame::OnFileOpen() {
  const QString path = QFileDialog::getOpenFileName(this, tr("Open"));
  if (path.isEmpty()) return;
  if (m_doc->OnOpenDocument(path)) m_view->OnInitialUpdate();
}

void CMainFrame::OnFilePrint() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintView(printer);
}

void CMainFrame::PrintView(QPrinter& printer) {
  QPainter painter(&printer);
  // The drawing area scaled to the page, keeping its proportions.
  const QRect page = painter.viewport();
  const double scale = qMin(double(page.width()) / CQuorvaneView::kDrawWidth,
                            double(page.height()) / CQuorvaneView::kDrawHeight);
  painter.scale(scale, scale);
  m_view->OnDraw(painter);
}
